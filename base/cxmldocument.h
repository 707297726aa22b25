#pragma once

#include "base/cxmlelementpos.h"
#include "base/cxmlinsertpos.h"
#include "base/cxmlnodeinfo.h"
#include "base/cxmlstrarg.h"
#include "base/cxmltoken.h"

#include <cstdint>
#include <string>
#include <vector>

// An XML document kept as its text plus a table of elements that point into it. Reading
// never changes the text; edits rewrite only the range they touch and patch the table, so a
// saved file keeps its layout, comments and declarations. Files are UTF-8.
//
// Navigation works on a position: a parent, a current element and a remembered child
// (element indices, 0 = none). One thread at a time.
class CXmlDocument
{
public:
    enum DocumentFlag : int { NoCase = 8 };
    enum AddFlag : int {
        AddCData = 1,
        AddNoLineBreak = 2,
        AddSpaceBeforeSlash = 4,
        AddKeepReferences = 8,
        AddStartTagOnly = 0x10,
        AddBefore = 0x2000,
        AddAsChild = 0x4000,
    };
    enum EscapeFlag : int { EscapeKeepReferences = 8, EscapeQuotes = 0x100 };

    CXmlDocument();

    bool loadFile(const CXmlStrArg &path);
    // Writes beside the file and then replaces it: a failed save leaves the old file whole.
    bool saveFile(const CXmlStrArg &path);
    bool setDocument(const CXmlStrArg &text);
    bool parseDocument();
    bool isWellFormed() const;

    bool findElement(const CXmlStrArg &name = CXmlStrArg());
    bool enterElement();
    bool leaveElement();
    std::wstring tagName(unsigned index) const;
    std::wstring getAttribute(unsigned index, const CXmlStrArg &name) const;

    bool setAttribute(unsigned index, const CXmlStrArg &name, const CXmlStrArg &value);
    bool addElement(const CXmlStrArg &name, const CXmlStrArg &value = CXmlStrArg(), int flags = 0);
    bool removeElement();

    const std::wstring &text() const { return m_text; }
    // The outcome of the last load and parse, or the parse's first error.
    const std::wstring &result() const { return m_result; }
    // False when the last loaded file was no plain UTF-8 (stray bytes, other code pages, a
    // NUL): saving would then write other bytes even where nothing was edited.
    bool loadedLosslessly() const { return m_lossless; }
    int flags() const { return m_flags; }
    void setFlags(int flags) { m_flags = flags; }

    unsigned parentElement() const { return m_parent; }
    unsigned currentElement() const { return m_current; }
    unsigned childElement() const { return m_child; }
    // Records in use, released ones included; element(0) is the document record.
    unsigned elementCount() const { return static_cast<unsigned>(m_elements.size()); }
    const CXmlElementPos *element(unsigned index) const;

    static std::wstring escapeText(const CXmlStrArg &text, int flags = 0);
    static std::wstring makeCData(const CXmlStrArg &text);
    static std::wstring unescapeText(const wchar_t *text, int length = -1);

    // Bytes of a file read and converted at a time.
    static constexpr size_t kReadPiece = 64 * 1024;
    // lossless (optional): whether the text converts back to exactly the file's bytes.
    static bool readTextFile(const CXmlStrArg &path, std::wstring &document, std::wstring &result,
                             bool *lossless = nullptr);
    static bool writeTextFile(const CXmlStrArg &path, const std::wstring &text,
                              std::wstring &result);

private:
    struct OpenTag
    {
        unsigned index;
        int nameLength;
        uint64_t nameHash;
    };

    int scanNode(CXmlToken &token, CXmlNodeInfo &node) const;
    void parseElements(std::wstring &message);
    void markNotEnded(const OpenTag &open, std::wstring &message, const CXmlNodeInfo *endTag,
                      const CXmlToken *endToken);
    void linkParsedElements();
    void setPosition(unsigned parent, unsigned current, unsigned child);
    unsigned newRecord();
    bool isLive(unsigned index) const;

    int tagNameLength(int offset) const;
    bool namesMatch(int offset, int length, const CXmlStrArg &wanted) const;
    bool sameName(int a, int b, int length) const;
    uint64_t nameHash(int offset, int length) const;
    bool scanAttribute(unsigned index, const CXmlStrArg &name, CXmlToken &token) const;

    int layoutSpaceEnd(int from) const;
    void replaceText(int offset, int length, const std::wstring &text);
    bool prepareInsert(unsigned parent, unsigned reference, int flags, const std::wstring &element,
                       CXmlInsertPos &insert) const;
    void adjustOffsets(unsigned element, int delta, bool attributeChange);
    unsigned nextInSubtree(unsigned element, unsigned root) const;
    void shiftSubtree(unsigned root, int delta);
    void linkElement(unsigned element, unsigned parent, unsigned reference, bool before);
    void unlinkElement(unsigned element);
    void releaseSubtree(unsigned root);
    void removeElementAt(unsigned element);

    CXmlElementPos &rec(unsigned index) { return m_elements[index]; }
    const CXmlElementPos &rec(unsigned index) const { return m_elements[index]; }

    std::wstring m_text;
    std::wstring m_result;
    bool m_lossless = true;
    std::vector<CXmlElementPos> m_elements;
    int m_flags = 0;
    unsigned m_parent = 0;
    unsigned m_current = 0;
    unsigned m_child = 0;
    int m_nodeType = 0;
    int m_nodeOffset = 0;
    int m_nodeLength = 0;
};
