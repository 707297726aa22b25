#include "base/mostringlist.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> words(const MoStringList &list)
{
    std::vector<std::wstring> out;
    for (const MoString &w : list)
        out.push_back(w.toStdWString());
    return out;
}

} // namespace

TEST(MoStringList, SplitQuoted)
{
    const struct
    {
        const wchar_t *text;
        std::vector<std::wstring> words;
    } cases[] = {
        {L"-delete -path \"D:\\My Apps\\kelotavi\"", {L"-delete", L"-path", L"D:\\My Apps\\kelotavi"}},
        {L"-path=D:\\x", {L"-path", L"D:\\x"}},
        {L"\"a\"b", {L"a", L"b"}},
        {L"x \"\" y", {L"x", L"", L"y"}},
        {L"-path \"D:\\a=b\"", {L"-path", L"D:\\a=b"}},
        {L"-path D:\\a=b", {L"-path", L"D:\\a", L"b"}},
        {L"a\"b c", {L"a\"b", L"c"}},
        {L"\"open c", {L"\"open", L"c"}},
        {L"  \t\nsetup.exe   -silence  ", {L"setup.exe", L"-silence"}},
        {L"", {}},
        {L" = ", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text);
        EXPECT_EQ(words(MoStringList::fromCommandLine(c.text)), c.words);
    }

    MoStringList reused = MoStringList::fromCommandLine(L"old words");
    splitQuoted(L"'a'b,c", L",", L'\'', reused);
    EXPECT_EQ(words(reused), (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST(MoStringList, LookupsAreExact)
{
    const MoStringList args = MoStringList::fromCommandLine(
        L"\"C:\\Program Files\\Uninstall.exe\" -Silence -delete -path");
    EXPECT_EQ(args.size(), 4);
    EXPECT_FALSE(args.contains(L"-silence"));
    EXPECT_TRUE(args.contains(L"-Silence"));
    EXPECT_EQ(args.indexOf(L"-delete"), 2);
    EXPECT_EQ(args.indexOf(L"-del"), -1);
    EXPECT_EQ(args.valueAfter(L"-path", L"fallback"), L"fallback"); // last word
    EXPECT_EQ(args.valueAfter(L"-nothing", L"fallback"), L"fallback");
    EXPECT_EQ(args.valueAfter(L"-Silence"), L"-delete");
    EXPECT_EQ(args.at(0), L"C:\\Program Files\\Uninstall.exe");
}
