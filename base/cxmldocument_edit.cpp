// The editing half of CXmlDocument: attributes set, elements added and removed in place,
// every offset after the change moved with it.
#include "base/cxmldocument.h"

#include "base/cfilelogger.h"

#include <string>

void CXmlDocument::replaceText(int offset, int length, const std::wstring &text)
{
    const size_t newSize = m_text.size() - static_cast<size_t>(length) + text.size();
    if (m_text.capacity() < newSize)
        m_text.reserve(newSize + newSize / 2 + 128);
    m_text.replace(static_cast<size_t>(offset), static_cast<size_t>(length), text);
}

// The element after element in document order within root's subtree, or 0.
unsigned CXmlDocument::nextInSubtree(unsigned element, unsigned root) const
{
    if (rec(element).firstChild)
        return rec(element).firstChild;
    while (element != root && rec(element).next == 0)
        element = rec(element).parent;
    return element == root ? 0 : rec(element).next;
}

void CXmlDocument::shiftSubtree(unsigned root, int delta)
{
    for (unsigned n = root; n; n = nextInSubtree(n, root))
        rec(n).start += delta;
}

// After a change of delta characters at an element (inside its start tag for an attribute
// change, else the element itself was inserted or is about to be removed): everything after
// it moves, everything around it grows.
void CXmlDocument::adjustOffsets(unsigned element, int delta, bool attributeChange)
{
    if (attributeChange) {
        for (unsigned c = rec(element).firstChild; c; c = rec(c).next)
            shiftSubtree(c, delta);
    }
    for (unsigned n = element; n != 0; n = rec(n).parent) {
        for (unsigned s = rec(n).next; s; s = rec(s).next)
            shiftSubtree(s, delta);
    }
    for (unsigned n = attributeChange ? element : rec(element).parent;; n = rec(n).parent) {
        rec(n).length += delta;
        if (n == 0)
            break;
    }
}

bool CXmlDocument::setAttribute(unsigned index, const CXmlStrArg &name, const CXmlStrArg &value)
{
    if (index == 0 || m_current == 0 || !isLive(index))
        return false;
    const std::wstring quoted = L"\"" + escapeText(value, EscapeQuotes) + L"\"";
    CXmlToken token;
    int offset;
    int length = 0;
    std::wstring text;
    if (!scanAttribute(index, name, token)) {
        offset = token.next;
        text = L" " + name.toString() + L"=" + quoted;
    } else if (token.attrLength < 0) {
        offset = token.end + 1;
        text = L"=" + quoted;
    } else if (token.flags & CXmlToken::QuotedValue) {
        offset = token.attrStart - 1;
        length = token.attrLength + 2;
        text = quoted;
    } else {
        offset = token.attrStart;
        length = token.attrLength;
        text = quoted;
    }
    replaceText(offset, length, text);
    const int delta = static_cast<int>(text.size()) - length;
    rec(index).startTagLength += delta;
    adjustOffsets(index, delta, true);
    return true;
}

bool CXmlDocument::prepareInsert(unsigned parent, unsigned reference, int flags,
                                 const std::wstring &element, CXmlInsertPos &insert) const
{
    const bool layout = !(flags & AddNoLineBreak);
    const std::wstring lineBreak = layout ? L"\r\n" : L"";
    const CXmlElementPos &p = rec(parent);
    insert.flags = flags;
    insert.replaceLength = 0;
    insert.opensParent = false;
    int point;
    std::wstring prefix;
    if (reference) {
        const CXmlElementPos &r = rec(reference);
        point = flags & AddBefore ? r.start : r.start + r.length;
    } else if (parent == 0) {
        point = static_cast<int>(m_text.size());
    } else if (p.endTagLength == 0) {
        // Written as "<P/>": its "/>" becomes ">", the new element and "</P>".
        const int slash = p.start + p.startTagLength - 2;
        if (slash <= p.start || m_text.compare(static_cast<size_t>(slash), 2, L"/>") != 0)
            return false;
        insert.offset = slash;
        insert.replaceLength = 2;
        insert.text = L">" + lineBreak;
        insert.elementOffset = static_cast<int>(insert.text.size());
        insert.text += element + lineBreak + L"</" +
                       m_text.substr(static_cast<size_t>(p.start + 1),
                                     static_cast<size_t>(tagNameLength(p.start))) + L">";
        insert.opensParent = true;
        return true;
    } else {
        point = p.start + p.length - p.endTagLength;
        if (layout && p.length == p.startTagLength + p.endTagLength)
            prefix = L"\r\n";
    }
    if (layout)
        point = layoutSpaceEnd(point);
    insert.offset = point;
    insert.text = prefix + element + lineBreak;
    insert.elementOffset = static_cast<int>(prefix.size());
    return true;
}

void CXmlDocument::linkElement(unsigned element, unsigned parent, unsigned reference, bool before)
{
    CXmlElementPos &e = rec(element);
    CXmlElementPos &p = rec(parent);
    e.parent = parent;
    e.setDepth(p.depth() + 1);
    e.flags &= ~static_cast<unsigned>(CXmlElementPos::FirstChild);
    e.next = 0;
    if (!reference) {
        if (!p.firstChild) {
            p.firstChild = element;
            e.flags |= CXmlElementPos::FirstChild;
            e.prev = element;
            return;
        }
        CXmlElementPos &first = rec(p.firstChild);
        rec(first.prev).next = element;
        e.prev = first.prev;
        first.prev = element;
        return;
    }
    CXmlElementPos &r = rec(reference);
    if (!before) {
        e.next = r.next;
        e.prev = reference;
        r.next = element;
        if (e.next)
            rec(e.next).prev = element;
        else
            rec(p.firstChild).prev = element;
    } else if (r.has(CXmlElementPos::FirstChild)) {
        e.flags |= CXmlElementPos::FirstChild;
        r.flags &= ~static_cast<unsigned>(CXmlElementPos::FirstChild);
        e.prev = r.prev;
        e.next = reference;
        r.prev = element;
        p.firstChild = element;
    } else {
        rec(r.prev).next = element;
        e.prev = r.prev;
        e.next = reference;
        r.prev = element;
    }
}

bool CXmlDocument::addElement(const CXmlStrArg &name, const CXmlStrArg &value, int flags)
{
    if ((flags & AddAsChild) && !m_current)
        return false;
    if ((flags & AddStartTagOnly) && !value.isEmpty())
        return false;
    const unsigned reference = flags & AddAsChild ? m_child : m_current;
    if (reference && !isLive(reference))
        return false;
    const unsigned parent = flags & AddAsChild ? m_current : reference ? rec(reference).parent : m_parent;
    if (!isLive(parent))
        return false;
    if (rec(parent).has(CXmlElementPos::NotEnded)) {
        // Its end is unknown: a child written after it would not read back as its child.
        writeLog(L"CXmlDocument::addElement, parent '%s' has no end tag.", tagName(parent).c_str());
        return false;
    }

    const std::wstring tag = name.toString();
    const int nameLength = static_cast<int>(tag.size());
    std::wstring element;
    int startTagLength;
    int endTagLength = 0;
    if (!value.isEmpty()) {
        element = L"<" + tag + L">" + (flags & AddCData ? makeCData(value) : escapeText(value, flags)) +
                  L"</" + tag + L">";
        startTagLength = nameLength + 2;
        endTagLength = nameLength + 3;
    } else {
        element = L"<" + tag + (flags & AddStartTagOnly ? L">" : flags & AddSpaceBeforeSlash ? L" />" : L"/>");
        startTagLength = static_cast<int>(element.size());
    }

    CXmlInsertPos insert;
    if (!prepareInsert(parent, reference, flags, element, insert))
        return false;
    replaceText(insert.offset, insert.replaceLength, insert.text);
    if (insert.opensParent) {
        CXmlElementPos &p = rec(parent);
        p.startTagLength -= 1;
        p.endTagLength = tagNameLength(p.start) + 3;
    }
    const unsigned index = newRecord();
    CXmlElementPos &e = rec(index);
    e.start = insert.offset + insert.elementOffset;
    e.length = static_cast<int>(element.size());
    e.startTagLength = startTagLength;
    e.endTagLength = endTagLength;
    if (flags & AddStartTagOnly)
        e.flags |= CXmlElementPos::NotEnded;
    linkElement(index, parent, reference, (flags & AddBefore) != 0);
    adjustOffsets(index, static_cast<int>(insert.text.size()) - insert.replaceLength, false);

    if (flags & AddAsChild)
        setPosition(m_parent, m_current, index);
    else
        setPosition(parent, index, 0);
    return true;
}

void CXmlDocument::unlinkElement(unsigned element)
{
    CXmlElementPos &e = rec(element);
    CXmlElementPos &p = rec(e.parent);
    if (e.has(CXmlElementPos::FirstChild)) {
        p.firstChild = e.next;
        if (e.next) {
            rec(e.next).flags |= CXmlElementPos::FirstChild;
            rec(e.next).prev = e.prev;
        }
    } else {
        rec(e.prev).next = e.next;
        if (e.next)
            rec(e.next).prev = e.prev;
        else
            rec(p.firstChild).prev = e.prev;
    }
    e.flags &= ~static_cast<unsigned>(CXmlElementPos::FirstChild);
    e.next = e.prev = 0;
}

void CXmlDocument::releaseSubtree(unsigned root)
{
    for (unsigned n = root; n; n = nextInSubtree(n, root))
        rec(n).flags |= CXmlElementPos::Released;
}

void CXmlDocument::removeElementAt(unsigned element)
{
    const CXmlElementPos e = rec(element);
    // The white space after it goes too when only a tag or the end of the text follows.
    const int length = layoutSpaceEnd(e.start + e.length) - e.start;

    adjustOffsets(element, -length, false);
    replaceText(e.start, length, std::wstring());
    unlinkElement(element);
    releaseSubtree(element);
    setPosition(m_parent, e.has(CXmlElementPos::FirstChild) ? 0 : e.prev, 0);
}

bool CXmlDocument::removeElement()
{
    if (!m_current || !isLive(m_current))
        return false;
    removeElementAt(m_current);
    return true;
}
