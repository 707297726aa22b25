#include "base/cxmldocument.h"

#include "base/tests/xmltestutil.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace xmltest;

namespace {

// Parses text and moves to the path of element names ("a/b": enter a, find b).
void openAt(CXmlDocument &doc, const wchar_t *text, const std::vector<const wchar_t *> &path)
{
    ASSERT_TRUE(doc.setDocument(text)) << doc.result();
    for (size_t i = 0; i < path.size(); ++i) {
        if (i) {
            ASSERT_TRUE(doc.enterElement());
        }
        ASSERT_TRUE(doc.findElement(path[i])) << path[i];
    }
}

// The edited table must equal a fresh parse of the edited text.
void expectReparsesTheSame(const CXmlDocument &doc)
{
    ASSERT_EQ(L"", checkTable(doc)) << doc.text();
    CXmlDocument again;
    again.setFlags(doc.flags());
    again.setDocument(doc.text());
    EXPECT_EQ(dumpTree(again), dumpTree(doc)) << doc.text();
}

} // namespace

TEST(XmlEscape, EscapeAndCData)
{
    const struct {
        const wchar_t *in;
        int flags;
        const wchar_t *out;
    } cases[] = {
        {L"a<b>&c", 0, L"a&lt;b&gt;&amp;c"},
        {L"'\"", 0, L"'\""},
        {L"'\"", CXmlDocument::EscapeQuotes, L"&apos;&quot;"},
        {L"&amp;&#65;&x_1.-:\x4E2D;", CXmlDocument::EscapeKeepReferences, L"&amp;&#65;&x_1.-:\x4E2D;"},
        {L"&amp;", 0, L"&amp;amp;"},
        {L"& ;&a b;&;&1;&amp", CXmlDocument::EscapeKeepReferences, L"&amp; ;&amp;a b;&amp;;&amp;1;&amp;amp"},
        {L"", 0, L""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.out, CXmlDocument::escapeText(c.in, c.flags)) << c.in;

    EXPECT_EQ(L"<![CDATA[a]]]]><![CDATA[>b]]>", CXmlDocument::makeCData(L"a]]>b"));
    EXPECT_EQ(L"<![CDATA[]]>", CXmlDocument::makeCData(L""));

    // Both sections read back as the wrapped text.
    for (const wchar_t *value : {L"x]]>y]]>", L"]]>", L"plain <&>"}) {
        CXmlDocument doc;
        ASSERT_TRUE(doc.setDocument(L"<r/>"));
        ASSERT_TRUE(doc.findElement(L"r"));
        ASSERT_TRUE(doc.addElement(L"v", value, CXmlDocument::AddCData | CXmlDocument::AddAsChild));
        ASSERT_TRUE(doc.isWellFormed() || CXmlDocument().setDocument(doc.text()));
        const CXmlElementPos &e = at(doc, doc.childElement());
        std::wstring inner = doc.text().substr(e.start + e.startTagLength,
                                               e.length - e.startTagLength - e.endTagLength);
        std::wstring read;
        for (size_t from = 0; from < inner.size();) {
            ASSERT_EQ(0u, inner.compare(from, 9, L"<![CDATA[")) << inner;
            const size_t end = inner.find(L"]]>", from + 9);
            ASSERT_NE(std::wstring::npos, end);
            read += inner.substr(from + 9, end - from - 9);
            from = end + 3;
        }
        EXPECT_EQ(value, read);
        expectReparsesTheSame(doc);
    }
}

TEST(XmlEdit, SetAttribute)
{
    const struct {
        const wchar_t *text;
        const wchar_t *name;
        const wchar_t *value;
        const wchar_t *expected;
    } cases[] = {
        {L"<r><file/></r>", L"name", L"a&b", L"<r><file name=\"a&amp;b\"/></r>"},
        {L"<r><file a='1'  b = 'old'\tc=\"3\" /></r>", L"b", L"new",
         L"<r><file a='1'  b = \"new\"\tc=\"3\" /></r>"},
        {L"<r><file a=old></file></r>", L"a", L"x", L"<r><file a=\"x\"></file></r>"},
        {L"<r><file flag></file></r>", L"flag", L"1", L"<r><file flag=\"1\"></file></r>"},
        {L"<r><file a=''>t</file></r>", L"a", L"'\"<>", L"<r><file a=\"&apos;&quot;&lt;&gt;\">t</file></r>"},
        {L"<r><file a='1'\r\n></file></r>", L"b", L"", L"<r><file a='1' b=\"\"\r\n></file></r>"},
        {L"<r><file x=\"1\"><in/></file><after/></r>", L"x", L"12345", L"<r><file x=\"12345\"><in/></file><after/></r>"},
    };
    for (const auto &c : cases) {
        CXmlDocument doc;
        openAt(doc, c.text, {L"r", L"file"});
        ASSERT_TRUE(doc.setAttribute(doc.currentElement(), c.name, c.value));
        EXPECT_EQ(c.expected, doc.text());
        EXPECT_EQ(c.value, doc.getAttribute(doc.currentElement(), c.name));
        expectReparsesTheSame(doc);
    }

    CXmlDocument doc;
    ASSERT_TRUE(doc.setDocument(L"<r/>"));
    EXPECT_FALSE(doc.setAttribute(1, L"a", L"1")) << "no current element";
    ASSERT_TRUE(doc.findElement(L"r"));
    EXPECT_FALSE(doc.setAttribute(0, L"a", L"1"));
    EXPECT_FALSE(doc.setAttribute(77, L"a", L"1"));
}

TEST(XmlEdit, AddElementLayout)
{
    using D = CXmlDocument;
    const struct {
        const wchar_t *text;
        std::vector<const wchar_t *> path;
        const wchar_t *name;
        const wchar_t *value;
        int flags;
        const wchar_t *expected;
    } cases[] = {
        // After the last file, before the section's end tag and after the existing CR LF.
        {L"<aurae>\r\n<music>\r\n<file a=\"1\"/>\r\n</music>\r\n</aurae>", {L"aurae", L"music", L"file"},
         L"file", nullptr, 0, L"<aurae>\r\n<music>\r\n<file a=\"1\"/>\r\n<file/>\r\n</music>\r\n</aurae>"},
        {L"<r><a/></r>", {L"r", L"a"}, L"c", nullptr, D::AddAsChild,
         L"<r><a>\r\n<c/>\r\n</a></r>"},
        {L"<r><a/></r>", {L"r", L"a"}, L"c", nullptr, D::AddAsChild | D::AddNoLineBreak,
         L"<r><a><c/></a></r>"},
        {L"<r><a x='1' /></r>", {L"r", L"a"}, L"c", nullptr, D::AddAsChild | D::AddSpaceBeforeSlash,
         L"<r><a x='1' >\r\n<c />\r\n</a></r>"},
        {L"<r><a></a></r>", {L"r", L"a"}, L"c", L"v", D::AddAsChild,
         L"<r><a>\r\n<c>v</c>\r\n</a></r>"},
        {L"<r><a> </a></r>", {L"r", L"a"}, L"c", L"1<2 &amp;", D::AddAsChild | D::AddKeepReferences,
         L"<r><a> <c>1&lt;2 &amp;</c>\r\n</a></r>"},
        {L"<r>\r\n  <a/>\r\n  <b/>\r\n</r>", {L"r", L"b"}, L"c", nullptr, D::AddBefore,
         L"<r>\r\n  <a/>\r\n  <c/>\r\n<b/>\r\n</r>"},
        {L"<r><a/><b/></r>", {L"r", L"a"}, L"c", nullptr, D::AddBefore | D::AddNoLineBreak,
         L"<r><c/><a/><b/></r>"},
        {L"<r><a/>x<b/></r>", {L"r", L"a"}, L"c", nullptr, 0, L"<r><a/><c/>\r\nx<b/></r>"},
        {L"<r><a/></r>", {L"r", L"a"}, L"c", nullptr, D::AddStartTagOnly, L"<r><a/><c>\r\n</r>"},
        {L"<r/>\r\n", {L"r"}, L"s", nullptr, 0, L"<r/>\r\n<s/>\r\n"},
    };
    for (const auto &c : cases) {
        CXmlDocument doc;
        openAt(doc, c.text, c.path);
        const unsigned current = doc.currentElement();
        ASSERT_TRUE(doc.addElement(c.name, c.value, c.flags)) << c.expected;
        EXPECT_EQ(c.expected, doc.text());
        const unsigned added = c.flags & D::AddAsChild ? doc.childElement() : doc.currentElement();
        EXPECT_EQ(c.name, doc.tagName(added));
        if (c.flags & D::AddAsChild) {
            EXPECT_EQ(current, doc.currentElement());
        } else {
            EXPECT_EQ(0u, doc.childElement());
        }
        expectReparsesTheSame(doc);
    }
}

TEST(XmlEdit, AddElementPositionAndRefusals)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.setDocument(L"<r></r>"));
    EXPECT_FALSE(doc.addElement(L"x", nullptr, CXmlDocument::AddAsChild)) << "no current element";
    ASSERT_TRUE(doc.findElement(L"r"));
    EXPECT_FALSE(doc.addElement(L"x", L"v", CXmlDocument::AddStartTagOnly));

    // Children added in a row keep their order.
    for (const wchar_t *name : {L"a", L"b", L"c"})
        ASSERT_TRUE(doc.addElement(name, nullptr, CXmlDocument::AddAsChild));
    EXPECT_EQ(L"<r>\r\n<a/>\r\n<b/>\r\n<c/>\r\n</r>", doc.text());
    ASSERT_TRUE(doc.enterElement());
    EXPECT_EQ(L"c", doc.tagName(doc.currentElement()));
    ASSERT_TRUE(doc.addElement(L"d"));
    EXPECT_EQ(L"d", doc.tagName(doc.currentElement()));
    EXPECT_EQ(L"<r>\r\n<a/>\r\n<b/>\r\n<c/>\r\n<d/>\r\n</r>", doc.text());
    expectReparsesTheSame(doc);

    // An element without end tag takes no children: its end is unknown.
    ASSERT_TRUE(doc.addElement(L"open", nullptr, CXmlDocument::AddStartTagOnly));
    EXPECT_FALSE(doc.addElement(L"x", nullptr, CXmlDocument::AddAsChild));
    ASSERT_TRUE(doc.enterElement());
    EXPECT_FALSE(doc.addElement(L"x"));
}

TEST(XmlEdit, RemoveElement)
{
    CXmlDocument doc;
    EXPECT_FALSE(doc.removeElement());

    // The only child goes with the white space before a tag; other white space stays.
    openAt(doc, L"<r>\r\n  <p>\r\n    <c a='1'><d/></c>\r\n  </p>\r\n</r>", {L"r", L"p", L"c"});
    ASSERT_TRUE(doc.removeElement());
    EXPECT_EQ(L"<r>\r\n  <p>\r\n    </p>\r\n</r>", doc.text());
    EXPECT_EQ(0u, doc.currentElement());
    expectReparsesTheSame(doc);

    // Removing the first of three: no current element, the next find starts over.
    openAt(doc, L"<r>\r\n<f n='1'/>\r\n<f n='2'/>\r\n<f n='3'/>\r\n</r>", {L"r", L"f"});
    ASSERT_TRUE(doc.removeElement());
    EXPECT_EQ(0u, doc.currentElement());
    ASSERT_TRUE(doc.findElement(L"f"));
    EXPECT_EQ(L"2", doc.getAttribute(doc.currentElement(), L"n"));
    ASSERT_TRUE(doc.findElement(L"f"));
    ASSERT_TRUE(doc.removeElement());
    EXPECT_EQ(L"2", doc.getAttribute(doc.currentElement(), L"n")) << "the previous sibling is current";
    EXPECT_EQ(L"<r>\r\n<f n='2'/>\r\n</r>", doc.text());
    expectReparsesTheSame(doc);

    // Text after the element stays with its white space.
    openAt(doc, L"<r><a/> tail<b/></r>", {L"r", L"a"});
    ASSERT_TRUE(doc.removeElement());
    EXPECT_EQ(L"<r> tail<b/></r>", doc.text());
    expectReparsesTheSame(doc);
}

TEST(XmlEdit, EffectListMergeShape)
{
    CXmlDocument doc;
    openAt(doc, L"\xFEFF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<aurae>\r\n<music>\r\n"
                L"<file file_path=\"a.mp3\" name=\"A\"/>\r\n</music>\r\n<animation>\r\n"
                L"<file file_path=\"x.swf\"/>\r\n<file file_path=\"y.swf\"/>\r\n</animation>\r\n"
                L"<broadcast/>\r\n</aurae>\r\n",
           {L"aurae", L"music", L"file"});
    ASSERT_TRUE(doc.setAttribute(doc.currentElement(), L"name", L"\x65B0 \"B\""));
    ASSERT_TRUE(doc.leaveElement());
    ASSERT_TRUE(doc.findElement(L"animation"));
    ASSERT_TRUE(doc.enterElement());
    while (doc.findElement(L"file"))
        ASSERT_TRUE(doc.removeElement());
    ASSERT_TRUE(doc.leaveElement());
    for (const wchar_t *path : {L"n1.swf", L"n2.swf"}) {
        ASSERT_TRUE(doc.addElement(L"file", nullptr, CXmlDocument::AddAsChild));
        ASSERT_TRUE(doc.setAttribute(doc.childElement(), L"file_path", path));
        ASSERT_TRUE(doc.setAttribute(doc.childElement(), L"type", L"1"));
    }
    ASSERT_TRUE(doc.findElement(L"broadcast"));
    ASSERT_TRUE(doc.addElement(L"file", nullptr, CXmlDocument::AddAsChild));
    EXPECT_EQ(L"\xFEFF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<aurae>\r\n<music>\r\n"
              L"<file file_path=\"a.mp3\" name=\"\x65B0 &quot;B&quot;\"/>\r\n</music>\r\n<animation>\r\n"
              L"<file file_path=\"n1.swf\" type=\"1\"/>\r\n<file file_path=\"n2.swf\" type=\"1\"/>\r\n"
              L"</animation>\r\n<broadcast>\r\n<file/>\r\n</broadcast>\r\n</aurae>\r\n",
              doc.text());
    expectReparsesTheSame(doc);
}

// Random edits from a fixed seed; after each the table must describe the text, and at the end
// the saved file must read back into the same table.
TEST(XmlEdit, RandomEditsReparseTheSame)
{
    const wchar_t *names[] = {L"file", L"item", L"music", L"a"};
    const wchar_t *values[] = {L"", L"plain", L"a&b", L"<\"'>", L"&amp; &#65;", L"\x4E2D\xD83D\xDE00",
                               L"]]>x", L"  spaced  "};
    const int addFlags[] = {0, CXmlDocument::AddAsChild, CXmlDocument::AddBefore,
                            CXmlDocument::AddNoLineBreak, CXmlDocument::AddSpaceBeforeSlash,
                            CXmlDocument::AddCData, CXmlDocument::AddKeepReferences,
                            CXmlDocument::AddAsChild | CXmlDocument::AddBefore,
                            CXmlDocument::AddStartTagOnly};
    const TempFolder temp(L"kt-xml-edit");
    const std::wstring folder = temp.pathWithSlash();
    std::mt19937 random(20140227);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    for (int round = 0; round < 20; ++round) {
        CXmlDocument doc;
        ASSERT_TRUE(doc.setDocument(L"<?xml version=\"1.0\"?>\r\n<aurae>\r\n<music>\r\n"
                                    L"<file file_path='a' name=\"A\"/>\r\n<file file_path=b />\r\n"
                                    L"</music>\r\n<!-- keep -->\r\n<animation></animation>\r\n<broadcast/>\r\n</aurae>\r\n"));
        ASSERT_TRUE(doc.findElement(L"aurae"));
        int edits = 0;
        for (int step = 0; step < 300; ++step) {
            const int op = pick(10);
            if (op == 0) {
                doc.findElement(nullptr);
            } else if (op == 1) {
                doc.enterElement();
            } else if (op == 2) {
                doc.leaveElement();
            } else if (op <= 5) {
                const unsigned target = pick(2) && doc.childElement() ? doc.childElement() : doc.currentElement();
                const wchar_t *name = names[pick(4)];
                const wchar_t *value = values[pick(8)];
                if (doc.setAttribute(target, name, value)) {
                    ++edits;
                    ASSERT_EQ(value, doc.getAttribute(target, name));
                }
            } else if (op <= 8) {
                const int flags = addFlags[pick(9)];
                const wchar_t *value = flags & CXmlDocument::AddStartTagOnly || pick(2) ? nullptr : values[pick(8)];
                // Elements without end tag get a name of their own so that no end tag closes them.
                const wchar_t *name = flags & CXmlDocument::AddStartTagOnly ? L"open" : names[pick(4)];
                edits += doc.addElement(name, value, flags) ? 1 : 0;
            } else if (doc.parentElement() != 0) {
                edits += doc.removeElement() ? 1 : 0;
            }
            ASSERT_EQ(L"", checkTable(doc)) << "round " << round << " step " << step << "\n" << doc.text();
        }
        EXPECT_GT(edits, 30);
        const std::wstring path = folder + L"edited.xml";
        ASSERT_TRUE(doc.saveFile(path));
        CXmlDocument saved;
        saved.loadFile(path);
        EXPECT_EQ(doc.text(), saved.text());
        EXPECT_EQ(dumpTree(doc), dumpTree(saved)) << doc.text();
    }
}
