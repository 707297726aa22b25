#include "base/cxmldocument.h"
#include "base/cxmlutf8.h"

#include "xmltestutil.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace xmltest;

namespace {

const char *const kSeeds[] = {
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<aurae>\r\n<music>\r\n"
    "<file file_path=\"music\\a.mp3\" file_md5=\"0123\" duration=\"12\" type=\"1\" user=\"0\" name=\"\xE9\x9F\xB3\"/>\r\n"
    "</music>\r\n<animation>\r\n<file file_path='x.swf' ico_path='x.png' tip_path=x.txt name=\"&lt;x&gt;\"/>\r\n"
    "</animation>\r\n<broadcast/>\r\n</aurae>\r\n",
    "<LauncherInfo><VersionInfo Path=\"3.8.0.4\" No=\"\"/><VersionInfo version='3.7'></VersionInfo>"
    "<!-- old --></LauncherInfo>",
    "<!DOCTYPE r [<!ENTITY e \"v>\"><!-- c --><?p ?>]><r a='1>' b=\"&#x41;\"><![CDATA[<x>]]>t&amp;"
    "<?pi x?><e/><e></e></r>",
};

std::wstring toText(const std::string &bytes)
{
    std::wstring text(CXmlUtf8::utf8ToUtf16(bytes.data(), bytes.size(), nullptr), L'\0');
    if (!text.empty())
        CXmlUtf8::utf8ToUtf16(bytes.data(), bytes.size(), &text[0]);
    return text;
}

std::string mutate(const std::string &seed, std::mt19937 &random)
{
    auto pick = [&](size_t n) { return n ? random() % n : 0; };
    std::string s = seed;
    switch (random() % 7) {
    case 0:
        s.resize(pick(s.size()));
        break;
    case 1:
        for (int k = 0; k < 4 && !s.empty(); ++k)
            s[pick(s.size())] = static_cast<char>(random());
        break;
    case 2: {
        const char *marks[] = {"<", ">", "/", "\"", "'", "=", "!", "?", "-", "[", "&", "]]>", "-->", "</"};
        for (int k = 0; k < 3; ++k)
            s.insert(pick(s.size() + 1), marks[pick(14)]);
        break;
    }
    case 3: {
        const size_t from = pick(s.size());
        s.erase(from, pick(s.size() - from + 1));
        break;
    }
    case 4: {
        // Deep nesting, with or without the end tags, and unmatched end tags.
        std::string deep;
        const int depth = 20000 + static_cast<int>(pick(60000));
        for (int k = 0; k < depth; ++k)
            deep += "<d>";
        if (random() % 2) {
            for (int k = 0; k < depth; ++k)
                deep += "</d>";
        } else {
            for (int k = 0; k < 20000; ++k)
                deep += "</x>";
        }
        s.insert(pick(s.size() + 1), deep);
        break;
    }
    case 5: {
        const size_t at = s.find("=\"");
        const std::string huge = "=\"" + std::string((1 << 20) + 100, 'v');
        if (at != std::string::npos)
            s.replace(at, 2, random() % 2 ? huge : huge.substr(0, huge.size() - 1) + "\n");
        break;
    }
    default: {
        const size_t from = pick(s.size());
        const size_t length = pick(s.size() - from + 1);
        s.insert(pick(s.size() + 1), s.substr(from, length));
        break;
    }
    }
    return s;
}

// Everything a caller may do with a document it read.
void exercise(CXmlDocument &doc)
{
    ASSERT_EQ(L"", checkTable(doc)) << doc.text().substr(0, 400);
    int budget = 2000;
    while (budget-- > 0 && doc.findElement(nullptr)) {
        const unsigned current = doc.currentElement();
        doc.tagName(current);
        doc.getAttribute(current, L"file_path");
        doc.getAttribute(current, L"a");
        if (budget % 3 == 0)
            doc.enterElement();
    }
    while (doc.leaveElement()) {
    }
    if (doc.currentElement()) {
        doc.setAttribute(doc.currentElement(), L"a", L"<&>");
        doc.addElement(L"n", L"v", CXmlDocument::AddAsChild);
        doc.enterElement();
        doc.findElement(nullptr);
        doc.addElement(L"m");
        if (doc.parentElement())
            doc.removeElement();
        ASSERT_EQ(L"", checkTable(doc)) << doc.text().substr(0, 400);
    }
}

} // namespace

TEST(XmlRobustness, MutatedDocumentsGiveAnErrorOrADocument)
{
    // A fixed number of rounds from a fixed seed: the same documents on every machine.
    std::mt19937 random(0x5eed);
    const int runs = 300;
    int illFormed = 0;
    for (int run = 0; run < runs; ++run) {
        const std::string bytes = mutate(kSeeds[run % 3], random);
        CXmlDocument doc;
        const bool ok = doc.setDocument(toText(bytes));
        EXPECT_EQ(ok, doc.isWellFormed());
        if (!ok) {
            ++illFormed;
            EXPECT_FALSE(doc.result().empty()) << bytes.substr(0, 200);
        }
        exercise(doc);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(illFormed, runs / 10);
}

TEST(XmlRobustness, HugeValuesAndDeepNesting)
{
    // A start tag longer than a megabyte keeps its full length.
    const std::wstring huge((1 << 21) + 7, L'x');
    CXmlDocument doc;
    ASSERT_TRUE(doc.setDocument(L"<r><f a=\"" + huge + L"\" b='2'/></r>"));
    ASSERT_TRUE(doc.findElement(L"r"));
    ASSERT_TRUE(doc.enterElement());
    ASSERT_TRUE(doc.findElement(L"f"));
    EXPECT_EQ(huge, doc.getAttribute(doc.currentElement(), L"a"));
    EXPECT_EQ(L"2", doc.getAttribute(doc.currentElement(), L"b"));
    ASSERT_TRUE(doc.setAttribute(doc.currentElement(), L"c", L"3"));
    EXPECT_EQ(L"3", doc.getAttribute(doc.currentElement(), L"c"));
    EXPECT_EQ(L"", checkTable(doc));

    // Long end-tag names keep their length too.
    const std::wstring name(3000, L'n');
    ASSERT_TRUE(doc.setDocument(L"<" + name + L"><a/></" + name + L">"));
    EXPECT_EQ(static_cast<int>(name.size()) + 3, doc.element(1)->endTagLength);

    // 200000 open tags, then stray end tags: linear, and every element placed.
    std::wstring deep;
    for (int k = 0; k < 200000; ++k)
        deep += L"<d>";
    for (int k = 0; k < 200000; ++k)
        deep += L"</x>";
    EXPECT_FALSE(doc.setDocument(deep));
    // Every d is left without end tag, so all of them end up at the top.
    EXPECT_EQ(L"Root element has sibling", doc.result());
    EXPECT_EQ(200001u, doc.elementCount());
    EXPECT_EQ(L"", checkTable(doc));

    std::wstring nested = L"<r>";
    for (int k = 0; k < 100000; ++k)
        nested += L"<d a='1'>";
    for (int k = 0; k < 100000; ++k)
        nested += L"</d>";
    nested += L"</r>";
    EXPECT_TRUE(doc.setDocument(nested));
    EXPECT_EQ(L"", checkTable(doc));
}
