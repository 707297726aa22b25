#include "base/cxmldocument.h"
#include "base/cxmlutf8.h"

#include "base/tests/basetestsupport.h"
#include "base/tests/xmltestutil.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace xmltest;

namespace {

struct ParseCase {
    const wchar_t *text;
    bool wellFormed;
    const wchar_t *result;
    int flags;
};

} // namespace

TEST(XmlParse, ResultsAndErrors)
{
    const ParseCase cases[] = {
        {L"", false, L"Empty document", 0},
        {L"<a/>", true, L"", 0},
        {L"<?xml version=\"1.0\"?>\r\n<!-- c -->\r\n<a x='1'>t<![CDATA[<b>]]></a>\r\n", true, L"", 0},
        {L"a><b/>", true, L"", 0},
        {L"\xFEFF<a/>", true, L"", 0},
        {L"<!DOCTYPE a [<!ENTITY e 'x>'><!-- > --><?p > ?>]><a/>", true, L"", 0},
        {L"<a x='1>2' y=\"/>\"/>", true, L"", 0},
        {L"<a>x &bad; &#0; &</a>", true, L"", 0},
        {L"<a><b></a>", false, L"End tag 'a' at offset 7 does not match start tag 'b' at offset 3", 0},
        {L"<a></b></a>", false, L"No start tag for end tag 'b' at offset 3", 0},
        {L"<a/><b/>", false, L"Root element has sibling", 0},
        {L"<!-- only -->", false, L"No root element", 0},
        {L"<a>", false, L"Element 'a' at offset 0 not ended", 0},
        {L"<a><b>", false, L"Root element has sibling", 0},
        {L"<r><a><b><c></r>", false, L"End tag 'r' at offset 13 does not match start tag 'c' at offset 9", 0},
        {L"<a x=y/>", false, L"Element 'a' at offset 0 not ended", 0},
        {L"<a", false, L"No root element", 0},
        {L"<r><a", false, L"Element tag at offset 3 unterminated", 0},
        {L"<r><a x='1>", false, L"Element tag at offset 3 unterminated", 0},
        {L"<a></a", false, L"Element end tag at offset 3 unterminated", 0},
        {L"<a><", false, L"tag at offset 3 unterminated", 0},
        {L"<a><!-- x</a>", false, L"Comment at offset 3 unterminated", 0},
        {L"<a><![CDATA[x</a>", false, L"CDATA Section at offset 3 unterminated", 0},
        {L"<a><?p x</a>", false, L"Processing instruction at offset 3 unterminated", 0},
        {L"<a><!DOCTYPE x [<!-- </a>", false, L"Doctype at offset 3 unterminated", 0},
        {L"<a><!ENTITY x '></a>", false, L"tag at offset 3 unterminated", 0},
        {L"<a><!-x></a>", false, L"Incorrect comment tag at offset 3", 0},
        {L"<a><![X[]]></a>", false, L"Incorrect tag at offset 3", 0},
        {L"<a><!Q></a>", false, L"Incorrect ! tag at offset 3", 0},
        {L"<a><1></a>", false, L"Incorrect tag name character at offset 3", 0},
        {L"<A></a>", false, L"No start tag for end tag 'a' at offset 3", 0},
        {L"<A></a>", true, L"", CXmlDocument::NoCase},
    };
    for (const ParseCase &c : cases) {
        CXmlDocument doc;
        doc.setFlags(c.flags);
        EXPECT_EQ(c.wellFormed, doc.setDocument(c.text)) << c.text;
        EXPECT_EQ(c.result, doc.result()) << c.text;
        EXPECT_EQ(c.wellFormed, doc.isWellFormed()) << c.text;
        EXPECT_EQ(L"", checkTable(doc)) << c.text;
    }
}

TEST(XmlParse, RecoveryKeepsEveryElement)
{
    CXmlDocument doc;
    // b is not ended: its child c follows it one level up, inside a.
    EXPECT_FALSE(doc.setDocument(L"<a><b><c/></a>"));
    EXPECT_EQ(L"1 a 0+14 [3,4] 0\n"
              L"2 b 3+3 [3,0] 100000\n"
              L"2 c 6+4 [4,0] 0\n",
              dumpTree(doc));
    EXPECT_TRUE(at(doc, 0).has(CXmlElementPos::IllFormedText));

    // The stray end tag marks its parent; the error inside a not-ended element moves up.
    EXPECT_FALSE(doc.setDocument(L"<r><a></x></a><b><1></r>"));
    EXPECT_EQ(L"1 r 0+24 [3,4] 200000\n"
              L"2 a 3+11 [3,4] 200000\n"
              L"2 b 14+3 [3,0] 100000\n",
              dumpTree(doc));
    EXPECT_EQ(L"No start tag for end tag 'x' at offset 6", doc.result());

    ASSERT_TRUE(doc.findElement(L"r"));
    ASSERT_TRUE(doc.enterElement());
    EXPECT_TRUE(doc.findElement(L"b"));
}

TEST(XmlParse, FileResultsAndEncodings)
{
    const TempFolder temp(L"kt-xml-read");
    const std::wstring folder = temp.pathWithSlash();
    const std::wstring path = folder + L"in.xml";
    const struct {
        std::string bytes;
        bool ok;
        const wchar_t *result;
        std::wstring text;
        bool lossless; // the text converts back to exactly the file's bytes
    } cases[] = {
        {"", false, L"0 bytes to 0 wide chars, Empty document", L"", true},
        {"\xEF\xBB\xBF<a/>", true, L"7 bytes to 5 wide chars", L"\xFEFF<a/>", true},
        {"<a>\xE4\xB8\xAD</a>", true, L"10 bytes to 8 wide chars", L"<a>\x4E2D</a>", true},
        {"<a>\xF0\x9F\x98\x80</a>", true, L"11 bytes to 9 wide chars", L"<a>\xD83D\xDE00</a>", true},
        {"<a>\xFF</a>", true, L"8 bytes to 8 wide chars", L"<a>?</a>", false},
        {"<a>\xE4" "A</a>", true, L"9 bytes to 9 wide chars", L"<a>?A</a>", false},
        {"<a>\x80\x80</a>", true, L"9 bytes to 8 wide chars", L"<a>?</a>", false},
        {"<a>\xF4\x90\x80\x80</a>", true, L"11 bytes to 8 wide chars", L"<a>?</a>", false},
        {"<a>\xC1\x81</a>", true, L"9 bytes to 8 wide chars", L"<a>A</a>", false},
        {"<a>\xE9\xC0\x80</a>", true, L"10 bytes to 8 wide chars", L"<a>\x9000</a>", false},
        {"<a>\xED\xA0\x80</a>", true, L"10 bytes to 8 wide chars", L"<a>\xD800</a>", false},
        {"<a/>\xE4\xB8", true, L"6 bytes to 4 wide chars", L"<a/>", false},
        {std::string("<a/>\0<b/>", 9), true, L"9 bytes to 4 wide chars", L"<a/>", false},
        {"<a>", false, L"3 bytes to 3 wide chars, Element 'a' at offset 0 not ended", L"<a>", true},
    };
    for (const auto &c : cases) {
        writeFile(path, c.bytes);
        CXmlDocument doc;
        EXPECT_EQ(c.ok, doc.loadFile(path)) << c.result;
        EXPECT_EQ(c.result, doc.result());
        EXPECT_EQ(c.text, doc.text()) << c.result;
        EXPECT_EQ(c.lossless, doc.loadedLosslessly()) << c.result;
    }

    CXmlDocument doc;
    ASSERT_TRUE(doc.setDocument(L"<kept/>"));
    EXPECT_FALSE(doc.loadFile(folder + L"missing.xml"));
    EXPECT_EQ(L"No such file or directory", doc.result());
    EXPECT_EQ(L"<kept/>", doc.text());
    EXPECT_TRUE(doc.findElement(L"kept"));
}

// A file is converted as it is read, a piece at a time: a sequence across a piece's end
// converts as it does in one go, and the lossless check sees it whole.
TEST(XmlParse, FileReadInPiecesConvertsAsInOneGo)
{
    const TempFolder temp(L"kt-xml-pieces");
    const std::wstring path = temp.pathWithSlash() + L"in.xml";
    const struct {
        std::string sequence;
        bool lossless;
    } cases[] = {
        {"\xE4\xB8\xAD", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xE4\xB8" "A", false},
        {"\xED\xA0\xBD\xED\xB8\x80", false},
        {std::string("\0<b/>", 5), false},
    };
    for (const auto &c : cases) {
        for (size_t start = CXmlDocument::kReadPiece - 6; start <= CXmlDocument::kReadPiece; ++start) {
            const std::string bytes = "<a>" + std::string(start - 3, 'x') + c.sequence + "</a>";
            std::wstring expected(bytes.size(), L'\0');
            expected.resize(CXmlUtf8::utf8ToUtf16(bytes.data(), bytes.size(), &expected[0]));
            writeFile(path, bytes);
            CXmlDocument doc;
            doc.loadFile(path);
            const std::wstring at = L"sequence " + std::to_wstring(&c - cases) + L" at "
                + std::to_wstring(start);
            EXPECT_TRUE(doc.text() == expected) << at;
            EXPECT_EQ(c.lossless, doc.loadedLosslessly()) << at;
            EXPECT_EQ(0u, doc.result().find(std::to_wstring(bytes.size()) + L" bytes to "
                                            + std::to_wstring(expected.size()) + L" wide chars"))
                << at << L": " << doc.result();
        }
    }
}

TEST(XmlParse, SavesByteForByte)
{
    const TempFolder temp(L"kt-xml-save");
    const std::wstring folder = temp.pathWithSlash();
    const std::wstring in = folder + L"in.xml";
    const std::wstring out = folder + L"out.xml";
    const std::string original =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<aurae>\r\n"
        "  <!-- \xE9\x9F\xB3\xE6\x95\x88 -->\r\n  <music>\n\t<file name='\xF0\x9F\x8E\xB5' />\r\n"
        "  </music>\r\n</aurae>";
    writeFile(in, original);
    CXmlDocument doc;
    ASSERT_TRUE(doc.loadFile(in)) << doc.result();
    ASSERT_TRUE(doc.saveFile(out));
    EXPECT_EQ(original, readFile(out));
    EXPECT_EQ(formatWideString(L"%d wide chars to %d bytes", static_cast<int>(doc.text().size()),
                               static_cast<int>(original.size())),
              doc.result());

    // A surrogate pair becomes one four-byte sequence; a lone surrogate a "?".
    doc.setDocument(L"<a>\xD83D\xDE00|\xD800|\xDC00</a>");
    ASSERT_TRUE(doc.saveFile(out));
    EXPECT_EQ("<a>\xF0\x9F\x98\x80|?|?</a>", readFile(out));

    doc.setDocument(nullptr);
    ASSERT_TRUE(doc.saveFile(out));
    EXPECT_EQ("", readFile(out));
    EXPECT_EQ(L"0 wide chars to 0 bytes", doc.result());

    EXPECT_FALSE(doc.saveFile(folder + L"no\\such\\folder.xml"));
    EXPECT_FALSE(doc.result().empty());
}

// A save killed half-way leaves the last whole file, never a cut-off mix. The saver is
// killed at varied points after its first complete save, then held and killed inside
// saves; the file must always hold one of its documents.
TEST(XmlParse, KilledSaveLeavesAWholeFile)
{
    const TempFolder temp(L"kt-xml-killed");
    const std::wstring folder = temp.pathWithSlash();
    const std::wstring path = folder + L"effects.xml";
    writeFile(path, "<effects><effect name='original'/></effects>");
    // The saved documents are ASCII.
    const std::wstring a = savedDocument(L'A');
    const std::wstring b = savedDocument(L'B');
    const std::string saved[] = {std::string(a.begin(), a.end()), std::string(b.begin(), b.end())};

    killSaverInRounds(L"helper_xmlsaver.exe", path, [&](int round) {
        const std::string now = readFile(path);
        EXPECT_TRUE(now == saved[0] || now == saved[1])
            << "round " << round << ": " << now.size() << " bytes";
    });
}

TEST(XmlUtf8, BoundedOutputStopsBeforeAPartialSequence)
{
    const wchar_t text[] = L"a\x4E2D" L"b";
    char out[8] = {};
    EXPECT_EQ(5u, CXmlUtf8::utf16ToUtf8(text, 3, nullptr, 0));
    EXPECT_EQ(1u, CXmlUtf8::utf16ToUtf8(text, 3, out, 3));
    EXPECT_EQ(4u, CXmlUtf8::utf16ToUtf8(text, 3, out, 4));
    EXPECT_EQ(std::string("a\xE4\xB8\xAD"), std::string(out, 4));
}

TEST(XmlNavigation, FindEnterLeave)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.setDocument(L"<aurae><music><file a='1'/><fil/><file a='2'/></music>"
                                L"<animation/><FILE/></aurae>"));
    EXPECT_FALSE(doc.enterElement());
    EXPECT_FALSE(doc.leaveElement());
    ASSERT_TRUE(doc.findElement(L"aurae"));
    EXPECT_FALSE(doc.findElement(L"aurae"));
    EXPECT_EQ(L"aurae", doc.tagName(doc.currentElement()));
    ASSERT_TRUE(doc.enterElement());
    EXPECT_EQ(0u, doc.currentElement());
    ASSERT_TRUE(doc.findElement(L"music"));
    ASSERT_TRUE(doc.enterElement());

    // "fil" is no prefix match; "file/x" finds file.
    EXPECT_FALSE(doc.findElement(L"fi"));
    ASSERT_TRUE(doc.findElement(L"fil"));
    EXPECT_EQ(L"fil", doc.tagName(doc.currentElement()));
    ASSERT_TRUE(doc.findElement(L"file/x"));
    EXPECT_EQ(L"2", doc.getAttribute(doc.currentElement(), L"a"));
    EXPECT_FALSE(doc.findElement(L"file"));
    EXPECT_EQ(L"2", doc.getAttribute(doc.currentElement(), L"a")) << "a failed find keeps the position";

    // Leaving remembers the child; entering again resumes after it.
    ASSERT_TRUE(doc.leaveElement());
    EXPECT_EQ(L"music", doc.tagName(doc.currentElement()));
    ASSERT_TRUE(doc.findElement(nullptr));
    EXPECT_EQ(L"animation", doc.tagName(doc.currentElement()));
    EXPECT_FALSE(doc.findElement(L"file"));
    doc.setFlags(CXmlDocument::NoCase);
    EXPECT_TRUE(doc.findElement(L"file"));
    EXPECT_EQ(L"FILE", doc.tagName(doc.currentElement()));

    EXPECT_EQ(L"", doc.tagName(0));
    EXPECT_EQ(L"", doc.tagName(9999));
}

TEST(XmlNavigation, Attributes)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.setDocument(
        L"<r a=\"1\" b='two words' c=bare d = \" spaced \" e='x>y' f=\"&lt;&amp;&gt;&apos;&quot;\" "
        L"g=\"&#65;&#x42;&#0;&#12345678;&#x4E2D;&zz;&amp\" name2='n2' h=v/ noval>"
        L"<k name='inner'/></r>"));
    const unsigned none = doc.element(0)->firstChild;
    EXPECT_EQ(L"", doc.getAttribute(none, L"a")) << "no current element yet";
    ASSERT_TRUE(doc.findElement(L"r"));
    const unsigned r = doc.currentElement();
    const struct {
        const wchar_t *name;
        const wchar_t *value;
    } cases[] = {
        {L"a", L"1"},
        {L"b", L"two words"},
        {L"c", L"bare"},
        {L"d", L" spaced "},
        {L"e", L"x>y"},
        {L"f", L"<&>'\""},
        {L"g", L"AB&#0;&#12345678;\x4E2D&zz;&amp"},
        {L"name", L""},
        {L"name2", L"n2"},
        {L"h", L"v/"},
        {L"noval", L""},
        {L"absent", L""},
        {L"a=x", L"1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value, doc.getAttribute(r, c.name)) << c.name;
    EXPECT_EQ(L"", doc.getAttribute(0, L"a"));
    EXPECT_EQ(L"", doc.getAttribute(12345, L"a"));
    doc.setFlags(CXmlDocument::NoCase);
    EXPECT_EQ(L"two words", doc.getAttribute(r, L"B"));
}

TEST(XmlEscape, Unescape)
{
    const struct {
        const wchar_t *in;
        const wchar_t *out;
    } cases[] = {
        {L"&#65;", L"A"},
        {L"&#x41;", L"A"},
        {L"&#0;", L"&#0;"},
        {L"&#x0;", L"&#x0;"},
        {L"&#12345678;", L"&#12345678;"},
        {L"&#1234567;", L"\xD687"},
        {L"&#65536;", L"&#65536;"},
        {L"&#65", L"&#65"},
        {L"&#;", L"&#;"},
        {L"&#6a;", L"&#6a;"},
        {L"&lt&gt;", L"&lt>"},
        {L"a&amp;amp;b", L"a&amp;b"},
        {L"&", L"&"},
        {L"&quot", L"&quot"},
        {L"plain", L"plain"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.out, CXmlDocument::unescapeText(c.in)) << c.in;
    EXPECT_EQ(L"&l", CXmlDocument::unescapeText(L"&lt;", 2));
    EXPECT_EQ(L"", CXmlDocument::unescapeText(nullptr));
}
