#include "base/mourl.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/widgets/moassignlib.h"
#include "toolkit/widgets/mopathfunctions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring w(const MoString &text)
{
    return text.toStdWString();
}

void assign(const wchar_t *name, const wchar_t *target)
{
    assignLib()->assign(MoStringPair(MoString(name), MoString(target)));
}

class AssignLibTest : public ::testing::Test
{
protected:
    void SetUp() override { assignLib()->clear(); }
    void TearDown() override { assignLib()->clear(); }
};

} // namespace

TEST(PathFunctions, SplitPaths)
{
    const struct
    {
        const wchar_t *path, *parent, *dirName;
    } cases[] = {
        {L"D:/proj/Release/app.exe", L"D:/proj/Release", L"Release"},
        {L"D:\\proj\\app.exe", L"D:\\proj", L"proj"},
        {L"D:/proj/sub//", L"D:/proj", L"proj"},
        {L"C:/app.exe", L"C:", L""},
        {L"C:", L"C", L"C"},
        {L"app.exe", L"app.exe", L""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(w(parentPath(MoString(c.path))), c.parent);
        EXPECT_EQ(w(parentDirName(MoString(c.path))), c.dirName);
    }
    EXPECT_EQ(lastSeparatorIndex(MoString(L"a\\b/c\\d")), 3);
    EXPECT_EQ(lastSeparatorIndex(MoString(L"a\\b\\c")), 3);
    EXPECT_EQ(lastSeparatorIndex(MoString(L"ab:c")), 2);
    EXPECT_EQ(lastSeparatorIndex(MoString(L"abc")), -1);
    EXPECT_EQ(w(trimTrailing(MoString(L"a//"), L'/')), L"a");
    EXPECT_EQ(w(trimTrailing(MoString(L"///"), L'/')), L"");
    EXPECT_TRUE(hasParentStep(MoString(L"..")));
    EXPECT_TRUE(hasParentStep(MoString(L"a\\..\\b")));
    EXPECT_TRUE(hasParentStep(MoString(L"a/..")));
    EXPECT_FALSE(hasParentStep(MoString(L"a..b/.../c.")));
}

TEST(PathFunctions, FolderUrls)
{
    const struct
    {
        const wchar_t *program, *home, *bin;
    } cases[] = {
        {L"D:\\proj\\Release\\app.exe", L"file:///D:/proj", L"file:///D:/proj/Release"},
        {L"D:\\proj\\debug\\app.exe", L"file:///D:/proj", L"file:///D:/proj/debug"},
        {L"D:\\proj\\Win32\\app.exe", L"file:///D:/proj", L"file:///D:/proj/Win32"},
        {L"D:\\proj\\Releases\\app.exe", L"file:///D:/proj", L"file:///D:/proj/Releases"},
        {L"D:\\app\\app.exe", L"file:///D:/app", L"file:///D:/app"},
        // Short names are ordinary folders, and a program at a drive root stays there.
        {L"C:\\Tools\\D\\app.exe", L"file:///C:/Tools/D", L"file:///C:/Tools/D"},
        {L"C:\\Tools\\Rel\\app.exe", L"file:///C:/Tools/Rel", L"file:///C:/Tools/Rel"},
        {L"C:\\app.exe", L"file:///C:", L"file:///C:"},
        {L"", L"", L""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(w(homeUrl(MoString(c.program))), c.home);
        EXPECT_EQ(w(applicationDirUrl(MoString(c.program))), c.bin);
    }
}

TEST_F(AssignLibTest, ResolvesBuiltinAndAddedAliases)
{
    assign(L"aa", L"dll:");
    assign(L"ab", L"file:/");
    assign(L"chain", L"mogui:sub");
    assign(L"empty", L"");
    assign(L"setup", L"dll:///res");
    const struct
    {
        const wchar_t *text, *resolved;
    } cases[] = {
        {L"mogui:close_normal.png", L"dll:///theme/gui/close_normal.png"},
        {L"mogui:", L"dll:///theme/gui"},
        {L"setup:installation_bg.png", L"dll:///res/installation_bg.png"},
        {L"x:y", L"x:y"},
        {L"zz:c", L"zz:c"},
        {L"MOGUI:x.png", L"MOGUI:x.png"},
        {L"c:\\dir\\", L"c:/dir"},
        {L"E:\\a\\b\\", L"E:/a/b"},
        {L"no colon\\here/", L"no colon/here"},
        {L"aa:b", L"dll:b"},
        {L"ab:b", L"file:/b"},
        {L"chain:x.png", L"dll:///theme/gui/sub/x.png"},
        {L"empty:x.png", L""},
        {L"mogui:a..b/.x/c", L"dll:///theme/gui/a..b/.x/c"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(w(assignLib()->resolve(MoString(c.text))), c.resolved);
    }
}

TEST_F(AssignLibTest, FolderAliasesFollowTheProgram)
{
    const MoString bin = applicationDirUrl();
    ASSERT_TRUE(bin.startsWith(MoString(L"file:///")));
    EXPECT_EQ(w(assignLib()->resolve(MoString(L"bin:logs\\x.txt"))), w(bin + MoString(L"/logs/x.txt")));
    EXPECT_EQ(w(assignLib()->resolve(MoString(L"root:x.txt"))), w(bin + MoString(L"/x.txt")));
    EXPECT_EQ(w(assignLib()->resolve(MoString(L"home:x.txt"))), w(homeUrl() + MoString(L"/x.txt")));
}

TEST_F(AssignLibTest, ExpansionsThatEscapeOrLoopGiveNothing)
{
    assign(L"l1", L"l2:");
    assign(L"l2", L"l1:");
    const wchar_t *refused[] = {L"home:..\\..\\Windows\\win.ini", L"bin:../x", L"mogui:a/../../b",
                                L"root:..", L"l1:x"};
    for (const wchar_t *text : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(w(assignLib()->resolve(MoString(text))), L"");
    }
}

TEST_F(AssignLibTest, AssignReplacesAndClearStartsOver)
{
    assign(L"pics", L"dll:///one");
    assign(L"pics", L"dll:///two");
    EXPECT_EQ(w(assignLib()->resolve(MoString(L"pics:a"))), L"dll:///two/a");
    assign(L"mogui", L"dll:///mine");
    EXPECT_EQ(w(assignLib()->resolve(MoString(L"mogui:a"))), L"dll:///mine/a");

    assignLib()->clear();
    EXPECT_FALSE(assignLib()->isInitialized());
    EXPECT_EQ(w(assignLib()->resolve(MoString(L"pics:a"))), L"pics:a");
    EXPECT_TRUE(assignLib()->isInitialized());
    EXPECT_EQ(w(assignLib()->resolve(MoString(L"mogui:a"))), L"dll:///theme/gui/a");
}

TEST_F(AssignLibTest, UrlsExpandAliases)
{
    assign(L"setup", L"dll:///res");
    const MoUrl gui(MoString(L"mogui:x.png"));
    EXPECT_EQ(w(gui.scheme()), L"dll");
    EXPECT_EQ(w(gui.path()), L"theme/gui/x.png");
    EXPECT_EQ(w(gui.toString()), L"dll:///theme/gui/x.png");
    EXPECT_EQ(w(MoUrl("setup:bg.png").toString()), L"dll:///res/bg.png");
    const MoUrl disk(MoString(L"D:\\app\\x.png"));
    EXPECT_EQ(w(disk.scheme()), L"file");
    EXPECT_EQ(w(disk.path()), L"D:/app/x.png");
}

TEST_F(AssignLibTest, ApplicationSetsUpAndClearsTheAliases)
{
    EXPECT_FALSE(assignLib()->isInitialized());
    {
        MoApplication app;
        EXPECT_TRUE(assignLib()->isInitialized());
        assign(L"setup", L"dll:///res");
    }
    EXPECT_FALSE(assignLib()->isInitialized());
    EXPECT_EQ(w(assignLib()->resolve(MoString(L"setup:a"))), L"setup:a");
}

TEST(MoAssignLib, ClassRecord)
{
    const MoClassInfo *info = MoAssignLib::staticClassInfo();
    EXPECT_EQ(w(info->name()), L"MoAssignLib");
    EXPECT_EQ(info->id(), moClassId("ASLB"));
    EXPECT_EQ(info->parent(), MoRttiObject::staticClassInfo());
}
