// The install core's path table, registry entries, shortcuts, shell actions and filter
// registration, against Wine's registry, shell links and regsvr32.
#include "setupv2/setup/tavisetupcore.h"

#include "setuptestsupport.h"

#include "base/ccomscope.h"
#include "tests/support/helperprocess.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

using namespace setuptest;

class TaviSetupCoreTest : public ::testing::Test
{
protected:
    void SetUp() override { removeInstallTraces(); }
    void TearDown() override { removeInstallTraces(); }

    static std::wstring &axFile(TaviSetupCore &core) { return core.paths[PATH_AxFile]; }
    static const std::wstring &programFile(TaviSetupCore &core) { return core.programFile; }
    static const std::wstring &setupPath(TaviSetupCore &core) { return core.setupPath; }
    static void markInstalled(TaviSetupCore &core) { core.installed = true; }
    static void writeRegedit(TaviSetupCore &core) { core._writeRegedit(); }
    static void createShortcut(TaviSetupCore &core) { core._createShortcut(); }
    static void fixOldShortcuts(TaviSetupCore &core) { core._fixOldShortcuts(); }

    const CComScope m_com;
};

TEST_F(TaviSetupCoreTest, SetupPathEndsInExactlyOneBackslash)
{
    TaviSetupCore core(nullptr);
    for (const wchar_t *given : {L"C:\\kt\\app", L"C:\\kt\\app\\", L"C:\\kt\\app\\\\\\"}) {
        core.setSetupPath(given);
        EXPECT_EQ(setupPath(core), L"C:\\kt\\app\\") << given;
    }
    EXPECT_EQ(core.getPath(PATH_InstallDir), L"C:\\kt\\app\\");
    EXPECT_EQ(core.getPath(PATH_VersionDir), L"C:\\kt\\app\\3.8.0.4");
    EXPECT_EQ(core.getPath(PATH_StableDir), L"C:\\kt\\app\\Stable");
    EXPECT_EQ(core.getPath(PATH_VersionProgram), L"C:\\kt\\app\\3.8.0.4\\KeloTavi.exe");
    EXPECT_EQ(core.getPath(PATH_InstallProgram), L"C:\\kt\\app\\KeloTavi.exe");
    EXPECT_EQ(core.getPath(PATH_Uninstaller), L"C:\\kt\\app\\Uninstall.exe");
    EXPECT_EQ(core.getPath(PATH_ReleaseNotes), L"C:\\kt\\app\\3.8.0.4\\ReleaseNotes.txt");
    EXPECT_EQ(core.getPath(PATH_CheckDir), L"C:\\kt\\app\\Check");
    const std::wstring appData = core.getPath(PATH_AppDataDir);
    EXPECT_EQ(appData, specialFolderPath(CSIDL_APPDATA) + L"\\marlo\\kelotavi");
    EXPECT_TRUE(pathExists(appData));

    axFile(core) = L"C:\\kt\\app\\Stable\\KeloVirtualCam.ax";
    EXPECT_EQ(core.getPath(PATH_AxFile), L"");
    EXPECT_EQ(core.getPath(-1), L"");
}

TEST_F(TaviSetupCoreTest, FinishedInstallWritesExactlyTheRegistryTable)
{
    {
        TaviSetupCore core(nullptr);
        core.setSetupPath(L"C:\\kt\\app");
        axFile(core) = L"C:\\kt\\app\\Stable\\KeloVirtualCam1.ax";
        writeRegedit(core);
    }
    expectInstallRegistry(L"C:\\kt\\app\\", L"C:\\kt\\app\\Stable\\KeloVirtualCam1.ax", L"");
}

TEST_F(TaviSetupCoreTest, UnfinishedInstallLeavesNoRegistryEntries)
{
    {
        TaviSetupCore core(nullptr);
        core.setSetupPath(L"C:\\kt\\app");
    }
    EXPECT_FALSE(regKeyExists(HKEY_CURRENT_USER, kKeloKey));
    EXPECT_FALSE(regKeyExists(HKEY_CURRENT_USER, kComKey));
    EXPECT_FALSE(regKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

TEST_F(TaviSetupCoreTest, ShortcutsPointIntoTheVersionFolder)
{
    TaviSetupCore core(nullptr);
    core.setSetupPath(L"C:\\kt\\app");
    EXPECT_EQ(programFile(core), L"");
    createShortcut(core);
    EXPECT_EQ(programFile(core), L"C:\\kt\\app\\3.8.0.4\\KeloTavi.exe");

    const std::wstring programs = specialFolderPath(CSIDL_PROGRAMS) + L"\\KeloTavi\\";
    struct Expected
    {
        std::wstring link;
        std::wstring target;
    };
    const std::vector<Expected> links = {
        {specialFolderPath(CSIDL_DESKTOPDIRECTORY) + L"\\KeloTavi.lnk", L"C:\\kt\\app\\3.8.0.4\\KeloTavi.exe"},
        {programs + L"KeloTavi.lnk", L"C:\\kt\\app\\3.8.0.4\\KeloTavi.exe"},
        {specialFolderPath(CSIDL_STARTMENU) + L"\\KeloTavi.lnk", L"C:\\kt\\app\\3.8.0.4\\KeloTavi.exe"},
        {programs + L"卸载KeloTavi.lnk", L"C:\\kt\\app\\Uninstall.exe"},
    };
    for (const Expected &e : links) {
        const LinkInfo info = readLink(e.link);
        ASSERT_TRUE(info.loaded) << narrow(e.link);
        EXPECT_EQ(info.target, e.target);
        EXPECT_EQ(info.workingFolder, core.getPath(PATH_AppDataDir));
    }
}

TEST_F(TaviSetupCoreTest, OldQuickLaunchShortcutsAreRetargetedOnlyInsideTheInstallFolder)
{
    TempFolder install(L"kt core quick launch");
    const std::wstring quickLaunch =
        specialFolderPath(CSIDL_APPDATA) + L"\\Microsoft\\Internet Explorer\\Quick Launch";
    const std::wstring pinned = quickLaunch + L"\\User Pinned\\TaskBar";
    SHCreateDirectoryExW(nullptr, pinned.c_str(), nullptr);
    struct Case
    {
        std::wstring link;
        std::wstring oldTarget;
        std::wstring expected;
    };
    const std::wstring newTarget = install.path() + L"\\kelotavi.exe";
    const std::vector<Case> cases = {
        {quickLaunch + L"\\kt launcher.lnk", install / L"KeloLauncher.exe", newTarget},
        {pinned + L"\\kt pinned.lnk", install / L"KeloTavi.exe", newTarget},
        {quickLaunch + L"\\kt elsewhere.lnk", L"C:\\elsewhere\\kelolauncher.exe", L"C:\\elsewhere\\kelolauncher.exe"},
        {quickLaunch + L"\\kt other.lnk", install / L"other.exe", install / L"other.exe"},
    };
    for (const Case &c : cases)
        ASSERT_TRUE(writeLink(c.link, c.oldTarget));

    TaviSetupCore core(nullptr);
    core.setSetupPath(install.path());
    fixOldShortcuts(core);

    for (const Case &c : cases) {
        const LinkInfo info = readLink(c.link);
        EXPECT_EQ(info.target, c.expected) << narrow(c.oldTarget);
        DeleteFileW(c.link.c_str());
    }
}

TEST_F(TaviSetupCoreTest, FilterIsRegisteredThroughRegsvr32ByItsQuotedPath)
{
    TempFolder install(L"kt core 注册");
    const std::wstring filter = install / L"KeloVirtualCam.ax";
    ASSERT_TRUE(CopyFileW(standIn(L"KeloVirtualCam.ax").c_str(), filter.c_str(), FALSE))
        << narrow(standIn(L"KeloVirtualCam.ax")) << " -> " << narrow(filter) << " " << GetLastError();

    TaviSetupCore core(nullptr);
    core.setSetupPath(install.path());
    axFile(core) = filter;
    core.RegsvrAxCom();

    EXPECT_EQ(waitForStandIn(L"KeloVirtualCam.ax", L"DllRegisterServer"), filter);
    // regsvr32 ran on its own: it lets go of the filter before the folder goes.
    EXPECT_TRUE(waitForProgramsBelow(install.path()));
}

TEST_F(TaviSetupCoreTest, RunKeloRunPrefersTheShortcutTarget)
{
    TempFolder install(L"kt core run");
    SHCreateDirectoryExW(nullptr, (install / L"3.8.0.4").c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(standIn(L"KeloTavi.exe").c_str(), (install / L"KeloTavi.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(standIn(L"KeloTavi.exe").c_str(),
                          (install / L"3.8.0.4\\KeloTavi.exe").c_str(), FALSE));
    TaviSetupCore core(nullptr);
    core.setSetupPath(install.path());

    core.runKeloRun();
    EXPECT_EQ(waitForStandIn(L"KeloTavi.exe", L"CommandLine"),
              L"\"" + install.path() + L"\\KeloTavi.exe\" \"-reg\"");
    EXPECT_EQ(waitForStandIn(L"KeloTavi.exe", L"WorkingFolder"), install.path());

    RegDeleteTreeW(HKEY_CURRENT_USER, kStandInKey);
    createShortcut(core);
    core.runKeloRun();
    EXPECT_EQ(waitForStandIn(L"KeloTavi.exe", L"CommandLine"),
              L"\"" + install.path() + L"\\3.8.0.4\\KeloTavi.exe\" \"-reg\"");
    EXPECT_EQ(waitForStandIn(L"KeloTavi.exe", L"WorkingFolder"), install.path() + L"\\3.8.0.4");
    EXPECT_TRUE(waitForProgramsBelow(install.path()));
}

TEST_F(TaviSetupCoreTest, ShellActions)
{
    TaviSetupCore core(nullptr);
    core.setSetupPath(L"C:\\kt\\app");

    core.setAutoRun();
    EXPECT_EQ(regString(HKEY_CURRENT_USER, kRunKey, L"KeloTavi"), L"\"C:\\kt\\app\\KeloTavi.exe\"");

    core.collectMarlo();
    const std::wstring url = specialFolderPath(CSIDL_FAVORITES) + L"\\Marlo.url";
    const std::string bytes = readFile(url);
    const std::wstring text = L"[InternetShortcut]\nURL=http://kelotavi.marlo.com/";
    ASSERT_EQ(bytes.size(), text.size() * 2);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t *>(bytes.data()), text.size()), text);
    DeleteFileW(url.c_str());

    const wchar_t mainKey[] = L"Software\\Microsoft\\Internet Explorer\\Main";
    RegDeleteTreeW(HKEY_CURRENT_USER, mainKey);
    core.setStartPage();
    EXPECT_FALSE(regKeyExists(HKEY_CURRENT_USER, mainKey)) << "only an existing key is written";
    CRegKey key;
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, mainKey, key.receive()), ERROR_SUCCESS);
    key.reset();
    core.setStartPage();
    EXPECT_EQ(regString(HKEY_CURRENT_USER, mainKey, L"Start Page"), L"http://www.marlo.com/");
    RegDeleteTreeW(HKEY_CURRENT_USER, mainKey);
}
