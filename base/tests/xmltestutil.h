#pragma once

// Shared by the XML tests: a readable dump of a document's element table and a check that
// the table describes the text.

#include "base/cxmldocument.h"
#include "base/formatwidestring.h"

#include <windows.h>

#include <string>

namespace xmltest {

// One of the two large documents helper_xmlsaver alternates between.
inline std::wstring savedDocument(wchar_t filler)
{
    std::wstring text = L"<effects>";
    for (int i = 0; i < 20000; ++i)
        text += L"<effect name='" + std::wstring(40, filler) + L"'/>";
    return text + L"</effects>";
}

inline const CXmlElementPos &at(const CXmlDocument &doc, unsigned index)
{
    return *doc.element(index);
}

// The element after n in document order (0 at the end).
inline unsigned nextInDocument(const CXmlDocument &doc, unsigned n)
{
    if (at(doc, n).firstChild)
        return at(doc, n).firstChild;
    while (n != 0 && at(doc, n).next == 0)
        n = at(doc, n).parent;
    return n ? at(doc, n).next : 0;
}

// One line per element in document order: depth, name, offsets, tag lengths, state flags.
inline std::wstring dumpTree(const CXmlDocument &doc)
{
    const unsigned kept = CXmlElementPos::NotEnded | CXmlElementPos::IllFormedInside;
    std::wstring out;
    for (unsigned n = at(doc, 0).firstChild; n; n = nextInDocument(doc, n)) {
        const CXmlElementPos &e = at(doc, n);
        out += formatWideString(L"%d %s %d+%d [%d,%d] %x\n", e.depth(), doc.tagName(n).c_str(),
                                e.start, e.length, e.startTagLength, e.endTagLength, e.flags & kept);
    }
    return out;
}

// Empty when the table is consistent with the text, else what is wrong.
inline std::wstring checkTable(const CXmlDocument &doc)
{
    const std::wstring &text = doc.text();
    const int size = static_cast<int>(text.size());
    if (at(doc, 0).length != size)
        return formatWideString(L"document length %d, text %d", at(doc, 0).length, size);
    unsigned visited = 0;
    for (unsigned n = 0; n != 0 || visited == 0; n = nextInDocument(doc, n)) {
        ++visited;
        const CXmlElementPos &p = at(doc, n);
        const int lo = n ? p.start + p.startTagLength : 0;
        const int hi = n ? p.start + p.length - p.endTagLength : size;
        int previousEnd = lo;
        unsigned previous = 0;
        for (unsigned c = p.firstChild; c; c = at(doc, c).next) {
            const CXmlElementPos &e = at(doc, c);
            if (e.has(CXmlElementPos::Released) || e.parent != n)
                return formatWideString(L"element %u: bad parent or released", c);
            if (e.has(CXmlElementPos::FirstChild) != (c == p.firstChild))
                return formatWideString(L"element %u: first-child flag", c);
            if (c != p.firstChild && e.prev != previous)
                return formatWideString(L"element %u: previous link", c);
            if (e.start < previousEnd || e.start + e.length > hi || e.startTagLength <= 0 ||
                e.startTagLength > e.length)
                return formatWideString(L"element %u: range %d+%d outside %d..%d", c, e.start, e.length,
                                        previousEnd, hi);
            if (text[e.start] != L'<' || text[e.start + e.startTagLength - 1] != L'>')
                return formatWideString(L"element %u: start tag at %d", c, e.start);
            if (e.endTagLength && text.compare(e.start + e.length - e.endTagLength, 2, L"</") != 0)
                return formatWideString(L"element %u: end tag", c);
            if (e.has(CXmlElementPos::NotEnded) && (e.firstChild || e.endTagLength))
                return formatWideString(L"element %u: not ended with content", c);
            const int depth = p.depth() + 1 > 0xFFFF ? 0xFFFF : p.depth() + 1;
            if (e.depth() != depth)
                return formatWideString(L"element %u: depth %d", c, e.depth());
            previousEnd = e.start + e.length;
            previous = c;
        }
        if (p.firstChild && at(doc, p.firstChild).prev != previous)
            return formatWideString(L"element %u: last-child link", n);
    }
    unsigned live = 0;
    for (unsigned i = 1; i < doc.elementCount(); ++i)
        live += at(doc, i).has(CXmlElementPos::Released) ? 0 : 1;
    if (live + 1 != visited)
        return formatWideString(L"%u live records, %u linked", live, visited - 1);
    return std::wstring();
}

} // namespace xmltest
