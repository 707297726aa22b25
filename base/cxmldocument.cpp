#include "base/cxmldocument.h"

#include "base/cfilelogger.h"
#include "base/clocalmemory.h"
#include "base/cxmlutf8.h"
#include "base/fileutils.h"
#include "base/formatwidestring.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace {

bool isSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

// A tag or attribute name ends at white space or at one of < > = \ / ? !
bool endsName(wchar_t c)
{
    return isSpace(c) || c == L'<' || c == L'>' || c == L'=' || c == L'\\' || c == L'/' ||
           c == L'?' || c == L'!';
}

bool endsEndTagName(wchar_t c)
{
    return isSpace(c) || c == L'/' || c == L'>';
}

// A wanted name may carry more after the element's name ("file/x" finds "file").
bool continuesWantedName(wchar_t c)
{
    return c == L' ' || c == L'=' || c == L'/' || c == L'[' || c == L']';
}

bool isAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool isAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

wchar_t foldCase(wchar_t c)
{
    if (c < 0x80)
        return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c;
    CharLowerBuffW(&c, 1);
    return c;
}

// Four characters at a time: attribute values and text runs make up most of a document.
int findChar(const wchar_t *s, int size, int from, wchar_t c)
{
    static_assert(sizeof(wchar_t) == 2, "UTF-16 text");
    constexpr uint64_t ones = 0x0001000100010001ull;
    constexpr uint64_t highs = 0x8000800080008000ull;
    const uint64_t pattern = ones * static_cast<uint16_t>(c);
    int j = from;
    for (; j + 4 <= size; j += 4) {
        uint64_t word;
        std::memcpy(&word, s + j, sizeof word);
        word ^= pattern;
        if ((word - ones) & ~word & highs)
            break;
    }
    for (; j < size; ++j) {
        if (s[j] == c)
            return j;
    }
    return -1;
}

int findText(const wchar_t *s, int size, int from, const wchar_t *what)
{
    if (from >= size)
        return -1;
    const size_t at = std::wstring_view(s, static_cast<size_t>(size)).find(what, static_cast<size_t>(from));
    return at == std::wstring_view::npos ? -1 : static_cast<int>(at);
}

// Past the ">" of a declaration, quotes honoured; -1 when the text ends first.
int skipDeclaration(const wchar_t *s, int size, int from)
{
    for (int j = from; j < size; ++j) {
        if (s[j] == L'>')
            return j + 1;
        if (s[j] == L'"' || s[j] == L'\'') {
            j = findChar(s, size, j + 1, s[j]);
            if (j < 0)
                return -1;
        }
    }
    return -1;
}

// Past the ">" that ends a document type declaration; nested declarations, comments and
// processing instructions are skipped whole.
int skipDoctype(const wchar_t *s, int size, int from)
{
    int j = from;
    while (j < size) {
        if (s[j] == L'>')
            return j + 1;
        if (s[j] == L'<' && j + 1 < size && s[j + 1] == L'?') {
            const int end = findText(s, size, j + 2, L"?>");
            if (end < 0)
                return -1;
            j = end + 2;
        } else if (s[j] == L'<' && j + 3 < size && s[j + 1] == L'!' && s[j + 2] == L'-' &&
                   s[j + 3] == L'-') {
            const int end = findText(s, size, j + 4, L"-->");
            if (end < 0)
                return -1;
            j = end + 3;
        } else if (s[j] == L'<' && j + 1 < size && s[j + 1] == L'!') {
            j = skipDeclaration(s, size, j + 2);
            if (j < 0)
                return -1;
        } else {
            ++j;
        }
    }
    return -1;
}

// The ">" of a start tag: the first one outside an attribute value; -1 when the text ends first.
int findStartTagEnd(const wchar_t *s, int size, int from, int &tokenFlags)
{
    int j = from;
    while (j < size) {
        if (s[j] == L'>')
            return j;
        if (s[j] != L'=') {
            ++j;
            continue;
        }
        ++j;
        while (j < size && isSpace(s[j]))
            ++j;
        if (j < size && (s[j] == L'"' || s[j] == L'\'')) {
            j = findChar(s, size, j + 1, s[j]);
            if (j < 0)
                return -1;
            ++j;
            tokenFlags |= CXmlToken::QuotedValue;
        } else {
            while (j < size && !isSpace(s[j]) && s[j] != L'>')
                ++j;
            tokenFlags &= ~CXmlToken::QuotedValue;
        }
    }
    return -1;
}

// The ";" that ends the entity or character reference starting at the "&" at i, or -1.
int referenceEnd(const wchar_t *s, int size, int i)
{
    if (i + 1 >= size)
        return -1;
    const wchar_t first = s[i + 1];
    if (!isAsciiLetter(first) && first != L'#' && first != L'_' && first != L':' && first < 0x80)
        return -1;
    for (int j = i + 2; j < size; ++j) {
        const wchar_t c = s[j];
        if (c == L';')
            return j;
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != L'-' && c != L':' && c != L'_' &&
            c != L'.' && c < 0x80)
            return -1;
    }
    return -1;
}

// Value of the character reference "&#...;" whose digits lie in [from, end); 0 when invalid.
unsigned characterReference(const wchar_t *s, int from, int end)
{
    const bool hex = from < end && s[from] == L'x';
    if (hex)
        ++from;
    if (from >= end)
        return 0;
    unsigned value = 0;
    for (int j = from; j < end; ++j) {
        const wchar_t c = s[j];
        unsigned digit;
        if (isAsciiDigit(c))
            digit = c - L'0';
        else if (hex && c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (hex && c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else
            return 0;
        value = value * (hex ? 16 : 10) + digit;
    }
    return value;
}

std::wstring errnoText(int error)
{
    const wchar_t *text = _wcserror(error);
    std::wstring result = text ? text : L"";
    const size_t end = result.find_first_of(L"\r\n");
    if (end != std::wstring::npos)
        result.resize(end);
    return result;
}

std::wstring systemErrorText(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    const CLocalMemory<wchar_t> owned(text);
    std::wstring result = n ? std::wstring(text, n) : formatWideString(L"Error %lu", error);
    const size_t end = result.find_first_of(L"\r\n");
    if (end != std::wstring::npos)
        result.resize(end);
    return result;
}

struct FileCloser
{
    void operator()(FILE *file) const { fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

constexpr int kMaxReferenceLength = 7;

} // namespace

CXmlDocument::CXmlDocument()
{
    parseDocument();
}

// ---- files

namespace {

std::string toUtf8(const std::wstring &text)
{
    std::string bytes;
    if (!text.empty()) {
        bytes.resize(CXmlUtf8::utf16ToUtf8(text.data(), text.size(), nullptr, 0));
        CXmlUtf8::utf16ToUtf8(text.data(), text.size(), &bytes[0], bytes.size());
    }
    return bytes;
}

} // namespace

bool CXmlDocument::readTextFile(const CXmlStrArg &path, std::wstring &document,
                                std::wstring &result, bool *lossless)
{
    FilePtr file(_wfopen(path.data(), L"rb"));
    if (!file) {
        result = errnoText(errno);
        return false;
    }
    document.clear();
    long long size = -1;
    if (_fseeki64(file.get(), 0, SEEK_END) == 0)
        size = _ftelli64(file.get());
    if (size < 0 || _fseeki64(file.get(), 0, SEEK_SET) != 0) {
        result = errnoText(errno);
        return false;
    }
    if (size > INT_MAX) {
        result = L"File too large";
        return false;
    }
    // Converted as it is read, a piece at a time, straight into the text: a whole copy of
    // the file's bytes would cost as much again in fresh memory as the conversion itself.
    // UTF-16 never needs more units than UTF-8 has bytes: the text is sized once, then trimmed.
    document.resize(static_cast<size_t>(size));
    const std::unique_ptr<char[]> piece(new char[kReadPiece]);
    size_t bytes = 0;
    size_t units = 0;
    size_t carried = 0; // the start of a sequence cut off by the piece's end
    bool exact = true;
    bool ended = false; // a NUL byte ends the text; the rest is only counted
    while (bytes < static_cast<size_t>(size)) {
        const size_t got = fread(piece.get() + carried, 1,
                                 std::min(kReadPiece - carried, static_cast<size_t>(size) - bytes),
                                 file.get());
        if (got == 0)
            break;
        bytes += got;
        if (ended)
            continue;
        const size_t available = carried + got;
        size_t used = 0;
        wchar_t *const out = &document[0] + units;
        units += CXmlUtf8::utf8ToUtf16(piece.get(), available, out, &used, &exact);
        carried = available - used;
        if (carried != 0 && piece[used] == 0) {
            ended = true;
            carried = 0;
        }
        memmove(piece.get(), piece.get() + used, carried);
    }
    if (ferror(file.get())) {
        result = errnoText(errno);
        document.clear();
        return false;
    }
    document.resize(units);
    if (lossless)
        *lossless = exact && !ended && carried == 0;
    result = formatWideString(L"%s%d bytes to %d wide chars", L"", static_cast<int>(bytes),
                              static_cast<int>(units));
    return true;
}

bool CXmlDocument::writeTextFile(const CXmlStrArg &path, const std::wstring &text,
                                 std::wstring &result)
{
    const std::string bytes = toUtf8(text);
    // The user's file is replaced only by a complete copy.
    if (const int error = replaceFileContents(path.data(), bytes)) {
        result = systemErrorText(static_cast<DWORD>(error));
        return false;
    }
    result = formatWideString(L"%d wide chars to %s%d bytes", static_cast<int>(text.size()), L"",
                              static_cast<int>(bytes.size()));
    return true;
}

bool CXmlDocument::loadFile(const CXmlStrArg &path)
{
    // Read aside: a file that fails half-way leaves the document as it was.
    std::wstring text;
    bool lossless = true;
    if (!readTextFile(path, text, m_result, &lossless)) {
        writeLog(L"CXmlDocument::loadFile, cannot read %s: %s.", path.data(), m_result.c_str());
        return false;
    }
    m_text.swap(text);
    m_lossless = lossless;
    if (parseDocument())
        return true;
    writeLog(L"CXmlDocument::loadFile, %s: %s.", path.data(), m_result.c_str());
    return false;
}

bool CXmlDocument::saveFile(const CXmlStrArg &path)
{
    return writeTextFile(path, m_text, m_result);
}

bool CXmlDocument::setDocument(const CXmlStrArg &text)
{
    m_text = text.toString();
    m_result.clear();
    return parseDocument();
}

// ---- parsing

void CXmlDocument::setPosition(unsigned parent, unsigned current, unsigned child)
{
    m_parent = parent;
    m_current = current;
    m_child = child;
    m_nodeType = current ? 1 : 0;
    m_nodeOffset = m_nodeLength = 0;
}

unsigned CXmlDocument::newRecord()
{
    if (m_elements.size() == m_elements.capacity())
        m_elements.reserve(m_elements.size() + m_elements.size() / 2 + 1);
    m_elements.emplace_back();
    return static_cast<unsigned>(m_elements.size() - 1);
}

bool CXmlDocument::isLive(unsigned index) const
{
    return index < m_elements.size() && !rec(index).has(CXmlElementPos::Released);
}

const CXmlElementPos *CXmlDocument::element(unsigned index) const
{
    return index < m_elements.size() ? &m_elements[index] : nullptr;
}

bool CXmlDocument::isWellFormed() const
{
    const CXmlElementPos &document = rec(0);
    return !document.has(CXmlElementPos::IllFormedText) && document.firstChild != 0 &&
           rec(document.firstChild).next == 0;
}

bool CXmlDocument::parseDocument()
{
    const std::wstring loadMessage = m_result;
    setPosition(0, 0, 0);
    m_elements.clear();
    m_elements.reserve(m_text.size() / 64 + 8);
    newRecord();

    std::wstring message;
    if (m_text.empty()) {
        message = L"Empty document";
    } else {
        parseElements(message);
        rec(0).length = static_cast<int>(m_text.size());
        if (rec(0).firstChild == 0)
            message = L"No root element";
        else if (rec(rec(0).firstChild).next != 0)
            message = L"Root element has sibling";
    }
    setPosition(0, 0, 0);
    if (loadMessage.empty())
        m_result = message;
    else if (message.empty())
        m_result = loadMessage;
    else
        m_result = loadMessage + L", " + message;
    return isWellFormed();
}

int CXmlDocument::scanNode(CXmlToken &token, CXmlNodeInfo &node) const
{
    const wchar_t *s = token.text;
    const int size = token.textLength;
    const int i = token.next;
    node.flags = 0;
    node.text.clear();
    node.offset = i;
    token.start = i;
    token.end = i - 1;

    auto finish = [&](int type, int end) {
        node.type = type;
        node.length = end - i;
        token.next = end;
        return type;
    };
    auto incorrect = [&](const wchar_t *kind, int from) {
        node.text = formatWideString(L"Incorrect %s at offset %d", kind, i);
        const int close = findChar(s, size, from, L'>');
        return finish(CXmlNodeInfo::Error, close < 0 ? size : close + 1);
    };
    auto unterminated = [&](const wchar_t *kind) {
        node.text = formatWideString(L"%s at offset %d unterminated", kind, i);
        return finish(CXmlNodeInfo::Error, size);
    };
    auto through = [&](int from, const wchar_t *terminator, int type, const wchar_t *kind) {
        const int at = findText(s, size, from, terminator);
        return at < 0 ? unterminated(kind)
                      : finish(type, at + static_cast<int>(std::wcslen(terminator)));
    };

    if (i >= size) {
        node.type = CXmlNodeInfo::EndOfText;
        node.length = 0;
        return CXmlNodeInfo::EndOfText;
    }
    if (s[i] != L'<') {
        bool space = true;
        int j = i;
        for (; j < size && s[j] != L'<'; ++j) {
            if (s[j] == L'>') {
                space = false;
                ++j;
                break;
            }
            if (!isSpace(s[j]))
                space = false;
        }
        return finish(space ? CXmlNodeInfo::WhiteSpace : CXmlNodeInfo::Text, j);
    }
    if (i + 1 >= size)
        return unterminated(L"tag");
    const wchar_t c = s[i + 1];
    if (c == L'/') {
        int j = i + 2;
        while (j < size && !endsEndTagName(s[j]))
            ++j;
        token.start = i + 2;
        token.end = j - 1;
        const int close = findChar(s, size, j, L'>');
        return close < 0 ? unterminated(L"Element end tag") : finish(CXmlNodeInfo::EndTag, close + 1);
    }
    if (c == L'?')
        return through(i + 2, L"?>", CXmlNodeInfo::ProcessingInstruction, L"Processing instruction");
    if (c == L'!') {
        if (i + 2 >= size)
            return unterminated(L"tag");
        const wchar_t d = s[i + 2];
        if (d == L'-') {
            if (i + 3 >= size)
                return unterminated(L"Comment");
            if (s[i + 3] != L'-')
                return incorrect(L"comment tag", i + 3);
            return through(i + 4, L"-->", CXmlNodeInfo::Comment, L"Comment");
        }
        if (d == L'[') {
            if (i + 3 >= size)
                return unterminated(L"tag");
            if (s[i + 3] != L'C')
                return incorrect(L"tag", i + 3);
            return through(i + 4, L"]]>", CXmlNodeInfo::CData, L"CDATA Section");
        }
        if (d == L'D') {
            const int end = skipDoctype(s, size, i + 3);
            return end < 0 ? unterminated(L"Doctype") : finish(CXmlNodeInfo::Declaration, end);
        }
        if (d == L'E' || d == L'A' || d == L'N') {
            const int end = skipDeclaration(s, size, i + 3);
            return end < 0 ? unterminated(L"tag") : finish(CXmlNodeInfo::Declaration, end);
        }
        return incorrect(L"! tag", i + 2);
    }
    if (c == L':' || c == L'_' || (c >= L'A' && c <= L'Z') || c >= L'a') {
        int nameEnd = i + 1;
        while (nameEnd < size && !endsName(s[nameEnd]))
            ++nameEnd;
        token.start = i + 1;
        token.end = nameEnd - 1;
        node.text.assign(s + i + 1, static_cast<size_t>(nameEnd - i - 1));
        const int close = findStartTagEnd(s, size, nameEnd, token.flags);
        if (close < 0)
            return unterminated(L"Element tag");
        if (s[close - 1] == L'/') {
            const wchar_t before = s[close - 2];
            if (close - 1 == nameEnd || isSpace(before) || before == L'"' || before == L'\'')
                node.flags |= CXmlNodeInfo::EmptyElement;
        }
        return finish(CXmlNodeInfo::StartTag, close + 1);
    }
    return incorrect(L"tag name character", i + 1);
}

bool CXmlDocument::sameName(int a, int b, int length) const
{
    const wchar_t *s = m_text.data();
    if (!(m_flags & NoCase))
        return std::wmemcmp(s + a, s + b, static_cast<size_t>(length)) == 0;
    for (int k = 0; k < length; ++k) {
        if (foldCase(s[a + k]) != foldCase(s[b + k]))
            return false;
    }
    return true;
}

uint64_t CXmlDocument::nameHash(int offset, int length) const
{
    uint64_t hash = 14695981039346656037ull;
    const bool fold = (m_flags & NoCase) != 0;
    for (int k = 0; k < length; ++k) {
        const wchar_t c = m_text[static_cast<size_t>(offset + k)];
        hash = (hash ^ static_cast<uint64_t>(fold ? foldCase(c) : c)) * 1099511628211ull;
    }
    return hash;
}

void CXmlDocument::markNotEnded(const OpenTag &open, std::wstring &message,
                                const CXmlNodeInfo *endTag, const CXmlToken *endToken)
{
    CXmlElementPos &e = rec(open.index);
    e.flags |= CXmlElementPos::NotEnded;
    e.length = e.startTagLength;
    e.endTagLength = 0;
    rec(0).flags |= CXmlElementPos::IllFormedText;
    if (!message.empty())
        return;
    const std::wstring name = m_text.substr(static_cast<size_t>(e.start + 1),
                                            static_cast<size_t>(open.nameLength));
    if (endTag) {
        const std::wstring endName = m_text.substr(static_cast<size_t>(endToken->start),
                                                   static_cast<size_t>(endToken->end - endToken->start + 1));
        message = formatWideString(L"End tag '%s' at offset %d does not match start tag '%s' at offset %d",
                                   endName.c_str(), endTag->offset + 1, name.c_str(), e.start);
    } else {
        message = formatWideString(L"Element '%s' at offset %d not ended", name.c_str(), e.start);
    }
}

void CXmlDocument::parseElements(std::wstring &message)
{
    CXmlToken token;
    token.text = m_text.data();
    token.textLength = static_cast<int>(m_text.size());
    token.flags = m_flags;
    CXmlNodeInfo node;
    std::vector<OpenTag> stack;
    // Open start tags per name hash, kept from the first end tag that does not close the
    // innermost element on: a stray end tag is then rejected without walking the stack.
    std::unordered_map<uint64_t, int> openNames;
    bool countingNames = false;

    auto markIllFormed = [&]() {
        rec(0).flags |= CXmlElementPos::IllFormedText;
        rec(stack.empty() ? 0 : stack.back().index).flags |= CXmlElementPos::IllFormedInside;
    };
    auto pop = [&]() {
        if (countingNames)
            --openNames[stack.back().nameHash];
        stack.pop_back();
    };

    for (;;) {
        const int type = scanNode(token, node);
        if (type == CXmlNodeInfo::EndOfText)
            break;
        if (type == CXmlNodeInfo::StartTag) {
            const unsigned index = newRecord();
            CXmlElementPos &e = rec(index);
            e.start = node.offset;
            e.startTagLength = node.length;
            e.parent = stack.empty() ? 0 : stack.back().index;
            if (node.flags & CXmlNodeInfo::EmptyElement) {
                e.length = node.length;
            } else {
                const int nameLength = token.end - token.start + 1;
                const OpenTag open = {index, nameLength, nameHash(token.start, nameLength)};
                stack.push_back(open);
                if (countingNames)
                    ++openNames[open.nameHash];
            }
        } else if (type == CXmlNodeInfo::EndTag) {
            const int nameLength = token.end - token.start + 1;
            const uint64_t hash = nameHash(token.start, nameLength);
            auto matches = [&](const OpenTag &open) {
                return open.nameHash == hash && open.nameLength == nameLength &&
                       sameName(rec(open.index).start + 1, token.start, nameLength);
            };
            int found = -1;
            if (!stack.empty() && matches(stack.back())) {
                found = static_cast<int>(stack.size()) - 1;
            } else if (!stack.empty()) {
                if (!countingNames) {
                    for (const OpenTag &open : stack)
                        ++openNames[open.nameHash];
                    countingNames = true;
                }
                const auto open = openNames.find(hash);
                if (open != openNames.end() && open->second > 0) {
                    for (int k = static_cast<int>(stack.size()) - 2; k >= 0 && found < 0; --k) {
                        if (matches(stack[static_cast<size_t>(k)]))
                            found = k;
                    }
                }
            }
            if (found < 0) {
                markIllFormed();
                if (message.empty()) {
                    message = formatWideString(L"No start tag for end tag '%s' at offset %d",
                                               m_text.substr(static_cast<size_t>(token.start),
                                                             static_cast<size_t>(nameLength)).c_str(),
                                               node.offset);
                }
                continue;
            }
            while (static_cast<int>(stack.size()) - 1 > found) {
                markNotEnded(stack.back(), message, &node, &token);
                pop();
            }
            CXmlElementPos &e = rec(stack.back().index);
            e.length = node.offset + node.length - e.start;
            e.endTagLength = node.length;
            pop();
        } else if (type == CXmlNodeInfo::Error) {
            markIllFormed();
            if (message.empty())
                message = node.text;
        }
    }
    while (!stack.empty()) {
        markNotEnded(stack.back(), message, nullptr, nullptr);
        pop();
    }
    linkParsedElements();
}

// Records were made in document order with their enclosing start tag as parent. A not-ended
// element keeps no children: they follow it as siblings, one level up, and so does its
// ill-formed mark.
void CXmlDocument::linkParsedElements()
{
    const unsigned count = elementCount();
    for (unsigned index = 1; index < count; ++index) {
        unsigned parent = rec(index).parent;
        if (parent != 0 && rec(parent).has(CXmlElementPos::NotEnded))
            parent = rec(parent).parent;
        linkElement(index, parent, 0, false);
        CXmlElementPos &e = rec(index);
        if (e.has(CXmlElementPos::NotEnded) && e.has(CXmlElementPos::IllFormedInside)) {
            e.flags &= ~static_cast<unsigned>(CXmlElementPos::IllFormedInside);
            rec(parent).flags |= CXmlElementPos::IllFormedInside;
        }
    }
}

// ---- navigation

int CXmlDocument::tagNameLength(int offset) const
{
    const int size = static_cast<int>(m_text.size());
    int j = offset + 1;
    while (j < size && !endsName(m_text[static_cast<size_t>(j)]))
        ++j;
    return j - offset - 1;
}

bool CXmlDocument::namesMatch(int offset, int length, const CXmlStrArg &wanted) const
{
    if (wanted.size() < static_cast<size_t>(length))
        return false;
    const wchar_t *have = m_text.data() + offset;
    const wchar_t *want = wanted.data();
    for (int k = 0; k < length; ++k) {
        if (have[k] != want[k] &&
            (!(m_flags & NoCase) || foldCase(have[k]) != foldCase(want[k])))
            return false;
    }
    return wanted.size() == static_cast<size_t>(length) || continuesWantedName(want[length]);
}

bool CXmlDocument::findElement(const CXmlStrArg &name)
{
    if (m_elements.empty())
        return false;
    unsigned candidate = m_current ? rec(m_current).next : rec(m_parent).firstChild;
    for (; candidate; candidate = rec(candidate).next) {
        const int start = rec(candidate).start;
        if (name.isEmpty() || namesMatch(start + 1, tagNameLength(start), name)) {
            setPosition(m_parent, candidate, 0);
            return true;
        }
    }
    return false;
}

bool CXmlDocument::enterElement()
{
    if (!m_current)
        return false;
    setPosition(m_current, m_child, 0);
    return true;
}

bool CXmlDocument::leaveElement()
{
    if (!m_parent)
        return false;
    setPosition(rec(m_parent).parent, m_parent, m_current);
    return true;
}

std::wstring CXmlDocument::tagName(unsigned index) const
{
    if (index == 0 || !isLive(index))
        return std::wstring();
    const int start = rec(index).start;
    return m_text.substr(static_cast<size_t>(start + 1), static_cast<size_t>(tagNameLength(start)));
}

// Walks the attributes of an element's start tag. Found: token.start..end is the name and
// attrStart/attrLength the value (attrLength -1 without "="). Not found: token.next is the
// end of the last attribute, where a new one goes.
bool CXmlDocument::scanAttribute(unsigned index, const CXmlStrArg &name, CXmlToken &token) const
{
    const CXmlElementPos &e = rec(index);
    const wchar_t *s = m_text.data();
    const int end = std::min(e.start + e.startTagLength, static_cast<int>(m_text.size()));
    int j = e.start + 1 + tagNameLength(e.start);
    int last = j;
    for (;;) {
        while (j < end && isSpace(s[j]))
            ++j;
        if (j >= end || s[j] == L'/' || s[j] == L'>' || s[j] == L'?')
            break;
        const int nameStart = j;
        while (j < end && !isSpace(s[j]) && s[j] != L'=' && s[j] != L'>' && s[j] != L'/' &&
               s[j] != L'?')
            ++j;
        const int nameLength = j - nameStart;
        int valueStart = j;
        int valueLength = -1;
        bool quoted = false;
        int k = j;
        while (k < end && isSpace(s[k]))
            ++k;
        if (k < end && s[k] == L'=') {
            ++k;
            while (k < end && isSpace(s[k]))
                ++k;
            const int close = k < end && (s[k] == L'"' || s[k] == L'\'') ? findChar(s, end, k + 1, s[k]) : -1;
            if (close >= 0) {
                quoted = true;
                valueStart = k + 1;
                valueLength = close - k - 1;
                j = close + 1;
            } else {
                valueStart = k;
                while (k < end && !isSpace(s[k]) && s[k] != L'>')
                    ++k;
                valueLength = k - valueStart;
                j = k;
            }
        }
        last = j;
        if (namesMatch(nameStart, nameLength, name)) {
            token.start = nameStart;
            token.end = nameStart + nameLength - 1;
            token.attrStart = valueStart;
            token.attrLength = valueLength;
            token.flags = quoted ? CXmlToken::QuotedValue : 0;
            return true;
        }
    }
    token.next = last;
    return false;
}

std::wstring CXmlDocument::getAttribute(unsigned index, const CXmlStrArg &name) const
{
    if (index == 0 || m_current == 0 || !isLive(index))
        return std::wstring();
    CXmlToken token;
    if (!scanAttribute(index, name, token) || token.attrLength < 0)
        return std::wstring();
    return unescapeText(m_text.data() + token.attrStart, token.attrLength);
}

// ---- escaping

std::wstring CXmlDocument::unescapeText(const wchar_t *text, int length)
{
    if (!text)
        return std::wstring();
    if (length < 0)
        length = static_cast<int>(std::wcslen(text));
    static const struct {
        const wchar_t *entity;
        int length;
        wchar_t character;
    } entities[] = {
        {L"&lt;", 4, L'<'}, {L"&amp;", 5, L'&'}, {L"&gt;", 4, L'>'},
        {L"&apos;", 6, L'\''}, {L"&quot;", 6, L'"'},
    };
    std::wstring out;
    out.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (c != L'&') {
            out += c;
            continue;
        }
        bool replaced = false;
        for (const auto &e : entities) {
            if (length - i >= e.length && std::wmemcmp(text + i, e.entity, static_cast<size_t>(e.length)) == 0) {
                out += e.character;
                i += e.length - 1;
                replaced = true;
                break;
            }
        }
        if (replaced)
            continue;
        if (i + 1 < length && text[i + 1] == L'#') {
            const int digits = i + 2;
            const int close = findChar(text, std::min(length, digits + kMaxReferenceLength + 1), digits, L';');
            // A value whose low 16 bits are 0 would put a NUL into the text.
            const unsigned value = close > digits ? characterReference(text, digits, close) & 0xFFFF : 0;
            if (value != 0) {
                out += static_cast<wchar_t>(value);
                i = close;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::wstring CXmlDocument::escapeText(const CXmlStrArg &text, int flags)
{
    const wchar_t *s = text.data();
    const int size = static_cast<int>(text.size());
    std::wstring out;
    out.reserve(text.size() + text.size() / 10 + 7);
    for (int i = 0; i < size; ++i) {
        const wchar_t c = s[i];
        switch (c) {
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'&': {
            const int end = flags & EscapeKeepReferences ? referenceEnd(s, size, i) : -1;
            if (end < 0) {
                out += L"&amp;";
            } else {
                out.append(s + i, static_cast<size_t>(end - i + 1));
                i = end;
            }
            break;
        }
        case L'\'':
            out += flags & EscapeQuotes ? L"&apos;" : L"'";
            break;
        case L'"':
            out += flags & EscapeQuotes ? L"&quot;" : L"\"";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::wstring CXmlDocument::makeCData(const CXmlStrArg &text)
{
    std::wstring out = L"<![CDATA[";
    const std::wstring_view s(text.data(), text.size());
    size_t from = 0;
    for (size_t at = s.find(L"]]>"); at != std::wstring_view::npos; at = s.find(L"]]>", from)) {
        out.append(s.substr(from, at - from));
        out += L"]]]]><![CDATA[>";
        from = at + 3;
    }
    out.append(s.substr(from));
    out += L"]]>";
    return out;
}

// The white space from `from` on, when only a tag or the end of the text follows it: the
// layout an edit keeps with its element.
int CXmlDocument::layoutSpaceEnd(int from) const
{
    const int size = static_cast<int>(m_text.size());
    int j = from;
    while (j < size && isSpace(m_text[static_cast<size_t>(j)]))
        ++j;
    return j > from && (j == size || m_text[static_cast<size_t>(j)] == L'<') ? j : from;
}
