// The deleting worker of the uninstaller's copy.
#include "setupv2/uninstall/tavifilecleaner.h"
#include "setupv2/uninstall/taviinstallfolder.h"
#include "recordinglistener.h"
#include "uninstalltest.h"

#include <algorithm>
#include <set>

namespace {

// An install folder with the recording probe as the statistics tool.
std::wstring makeInstall(const std::wstring &name)
{
    const std::wstring folder = freshFolder(name);
    fillInstallFolder(folder);
    CopyFileW(besideTest(L"helper_uninstallprobe.exe").c_str(),
              (folder + L"3.6.0.2\\installstat.exe").c_str(), FALSE);
    return folder;
}

void clean(const std::wstring &folder, ITaviUninstallListener *listener)
{
    std::wstring checked;
    ASSERT_TRUE(checkInstallFolder(folder, checked));
    TaviFileCleaner cleaner;
    cleaner.setPath(checked);
    cleaner.setListener(listener);
    cleaner.start(false);
}

std::wstring installstatCall()
{
    return recordedCommandLine(L"installstat.exe");
}

} // namespace

TEST(FileCleaner, ReportsTheUninstallerAndTheToolFirstThenEveryFile)
{
    clearRecordedCalls();
    const std::wstring folder = makeInstall(L"clean-order");
    for (int i = 0; i < 210; ++i)
        writeFile(folder + L"3.6.0.2\\many\\f" + std::to_wstring(i) + L".dat", "x");
    RecordingListener listener;
    clean(folder, &listener);

    const auto progress = listener.progress();
    ASSERT_GE(progress.size(), 216u);
    EXPECT_EQ(progress[0].path, folder + L"UnInstall.exe");
    EXPECT_EQ(progress[1].path, folder + L"3.6.0.2\\installstat.exe");
    std::set<std::wstring> files;
    for (size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i].total, 200);
        EXPECT_EQ(progress[i].count, progress[0].count + static_cast<int>(i));
        if (i >= 2)
            files.insert(progress[i].path);
    }
    EXPECT_GT(progress.back().count, 200) << "the count passes the fixed total";
    EXPECT_EQ(files.size(), progress.size() - 2) << "each file once";
    EXPECT_TRUE(files.count(folder + L"3.6.0.2\\res\\aurae\\auraelist.xml"));
    EXPECT_TRUE(files.count(folder + L"3.6.0.2\\many\\f209.dat"));
    EXPECT_EQ(listener.finished.load(), 1);
    EXPECT_FALSE(pathExists(folder));
    EXPECT_EQ(installstatCall(), L"\"|3.6.0.2|1|u|\"");
}

TEST(FileCleaner, StatisticsToolGetsTheCountFromProductInfo)
{
    const struct {
        const char *content;
        const wchar_t *parameter;
    } cases[] = {
        {nullptr, L"\"|3.6.0.2|1|u|\""},
        {"\xEF\xBB\xBFinstallTimes=7\r\nother=9\r\n", L"\"|3.6.0.2|7|u|\""},
        {"\xEF\xBB\xBF=0", L"\"|3.6.0.2|1|u|\""},
        {"\xEF\xBB\xBFno equals sign 5", L"\"|3.6.0.2|1|u|\""},
        {"\xEF\xBB\xBFn= -3", L"\"|3.6.0.2|-3|u|\""},
        {"\xEF\xBB\xBF\xE6\xAC\xA1\xE6\x95\xB0=12abc", L"\"|3.6.0.2|12|u|\""},
        {"\xEF\xBB", L"\"|3.6.0.2|1|u|\""},
    };
    for (const auto &c : cases) {
        clearRecordedCalls();
        const std::wstring folder = makeInstall(L"clean-productinfo");
        const std::wstring info = getInstallDataDir(folder) + L"ProductInfo.txt";
        if (c.content)
            writeFile(info, c.content);
        clean(folder, nullptr);
        EXPECT_EQ(installstatCall(), c.parameter) << (c.content ? c.content : "none");
        DeleteFileW(info.c_str());
        RemoveDirectoryW(getInstallDataDir(folder).c_str());
    }
}

TEST(FileCleaner, SilentRunReportsNothingAndStillDeletes)
{
    const std::wstring folder = makeInstall(L"clean-silent");
    clean(folder, nullptr);
    EXPECT_FALSE(pathExists(folder));

    // The process-wide count did not move while nobody listened.
    const std::wstring next = makeInstall(L"clean-silent");
    RecordingListener listener;
    RecordingListener earlier;
    clean(next, &earlier);
    clean(makeInstall(L"clean-silent"), nullptr);
    clean(makeInstall(L"clean-silent"), &listener);
    ASSERT_FALSE(earlier.progress().empty());
    EXPECT_EQ(listener.progress().front().count, earlier.progress().back().count + 1);
}

TEST(FileCleaner, LockedFileStaysWithItsFoldersAndCompletionIsStillReported)
{
    const std::wstring folder = makeInstall(L"clean-locked");
    const std::wstring locked = folder + L"3.6.0.2\\res\\held.dat";
    writeFile(locked, "held");
    CHandle held(CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    RecordingListener listener;
    clean(folder, &listener);
    held.reset();

    const auto progress = listener.progress();
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(),
                            [&](const RecordingListener::Progress &p) { return p.path == locked; }));
    EXPECT_EQ(listener.finished.load(), 1);
    EXPECT_EQ(readFile(locked), "held");
    EXPECT_FALSE(pathExists(folder + L"Launcher.xml"));
    EXPECT_FALSE(pathExists(folder + L"3.6.0.2\\res\\aurae"));
    EXPECT_FALSE(pathExists(folder + L"3.6.0.2\\KeloTavi.exe"));
}

TEST(FileCleaner, LinkedFolderIsNeverEntered)
{
    ASSERT_TRUE(pathExists(fixture(L"install\\Launcher.xml")))
        << "the link fixture (made by ctest before this test) is missing";
    const std::wstring keep = fixture(L"outside\\keep.txt");
    const std::wstring deep = fixture(L"outside\\sub\\deep.txt");
    clean(fixture(L"install"), nullptr);
    EXPECT_EQ(readFile(keep), "keep\n");
    EXPECT_EQ(readFile(deep), "deep\n");
    EXPECT_FALSE(pathExists(fixture(L"install\\Launcher.xml")));
    EXPECT_FALSE(pathExists(fixture(L"install\\3.6.0.2\\file.txt")));
}

TEST(FileCleaner, EndsProgramsRunningDirectlyFromTheInstallFolderOnly)
{
    const std::wstring folder = makeInstall(L"clean-processes");
    // A folder whose name only starts like the install folder's is another folder.
    const std::wstring sibling = freshFolder(L"clean-processes2");
    Probe direct(folder + L"KeloTavi.exe", L"kt-uninst-direct");
    Probe nested(folder + L"3.6.0.2\\bin\\KeloTavi.exe", L"kt-uninst-nested");
    Probe beside(sibling + L"KeloTavi.exe", L"kt-uninst-sibling");
    ASSERT_TRUE(direct.started());
    ASSERT_TRUE(nested.started());
    ASSERT_TRUE(beside.started());
    clean(folder, nullptr);
    EXPECT_TRUE(direct.ended());
    EXPECT_TRUE(nested.running());
    EXPECT_TRUE(beside.running());
}

TEST(FileCleaner, InstallFolderGivenByItsShortNameStillEndsItsPrograms)
{
    const std::wstring folder = makeInstall(L"clean-processes-by-short-name");
    wchar_t shortName[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(folder.c_str(), shortName, MAX_PATH);
    ASSERT_TRUE(length > 0 && length < MAX_PATH);
    ASSERT_NE(compareNoCase(shortName, folder), 0) << "the folder has no short name";
    Probe direct(folder + L"KeloTavi.exe", L"kt-uninst-short");
    ASSERT_TRUE(direct.started());
    clean(shortName, nullptr);
    EXPECT_TRUE(direct.ended());
}

TEST(FileCleaner, WithoutAFolderNothingRuns)
{
    RecordingListener listener;
    TaviFileCleaner cleaner;
    cleaner.setPath(L"");
    cleaner.setListener(&listener);
    cleaner.start(true);
    cleaner.wait();
    EXPECT_TRUE(listener.progress().empty());
    EXPECT_EQ(listener.finished.load(), 0);
}
