#include "base/fileutils.h"
#include "setupv2/product/cinstallrecord.h"
#include "setupv2/setup/oldversioncleanup.h"
#include "setupv2/setup/tavisetupsettings.h"
#include "tests/support/helperprocess.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

const char *const kLauncher = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                              "<LauncherInfo>\r\n"
                              "  <VersionInfo Path=\"3.7.0.1\"/>\r\n"
                              "  <VersionInfo Path=\"\" No=\"3.6.0.0\"/>\r\n"
                              "  <VersionInfo version=\"3.5.0.0\"/>\r\n"
                              "</LauncherInfo>\r\n";

// Sets (or, with an empty text, removes) "InstallDir" of the product key under the root, and
// puts the old values back at the end.
class InstallDirValue
{
public:
    explicit InstallDirValue(HKEY root) : m_root(root) { m_hadValue = read(m_saved); }
    ~InstallDirValue()
    {
        if (m_hadValue)
            set(m_saved);
        else
            set(std::wstring());
    }
    void set(const std::wstring &value)
    {
        CRegKey key;
        if (RegCreateKeyExW(m_root, STR_KELO_REG_LOCATION, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            key.receive(), nullptr) != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot write the product key";
            return;
        }
        if (value.empty())
            RegDeleteValueW(key.get(), L"InstallDir");
        else
            RegSetValueExW(key.get(), L"InstallDir", 0, REG_SZ,
                           reinterpret_cast<const BYTE *>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

private:
    bool read(std::wstring &value)
    {
        wchar_t buffer[1024] = {};
        DWORD size = sizeof(buffer) - sizeof(wchar_t);
        if (RegGetValueW(m_root, STR_KELO_REG_LOCATION, L"InstallDir", RRF_RT_REG_SZ, nullptr,
                         buffer, &size) != ERROR_SUCCESS)
            return false;
        value = buffer;
        return true;
    }

    HKEY m_root;
    bool m_hadValue = false;
    std::wstring m_saved;
};

// An old install: Launcher.xml, three listed version folders and one file of its own.
void makeOldInstall(const std::wstring &folder)
{
    writeFile(folder + L"\\Launcher.xml", kLauncher);
    for (const wchar_t *version : {L"3.7.0.1", L"3.6.0.0", L"3.5.0.0"})
        writeFile(folder + L"\\" + version + L"\\KeloTavi.exe", "old");
    writeFile(folder + L"\\KeloTavi.exe", "old");
}

} // namespace

TEST(OldClientFiles, DeletedOrMovedAsideAndOthersKept)
{
    TempFolder folder(L"oldclient");
    writeFile(folder / L"KeloBase.dll", "old");
    writeFile(folder / L"KeloSkin.rcc", "old");
    writeFile(folder / L"KeloUI.dll", "read-only");
    writeFile(folder / L"KeloUI.dll.old", "older");
    SetFileAttributesW((folder / L"KeloUI.dll").c_str(), FILE_ATTRIBUTE_READONLY);
    writeFile(folder / L"mine.dll", "user's");

    cleanSingleDirectoryOldFiles(folder.path());

    EXPECT_FALSE(pathExists(folder / L"KeloBase.dll"));
    EXPECT_FALSE(pathExists(folder / L"KeloSkin.rcc"));
    EXPECT_FALSE(pathExists(folder / L"KeloUI.dll"));
    EXPECT_EQ(readFile(folder / L"KeloUI.dll.old"), "read-only");
    EXPECT_EQ(readFile(folder / L"mine.dll"), "user's");
}

TEST(OldClientFiles, ARunningProgramEndsAsOld)
{
    TempFolder folder(L"oldclientbusy");
    const std::wstring program = folder / L"KeloTaviOld.exe";
    ASSERT_TRUE(CopyFileW(besideTest(L"helper_waitingprogram.exe").c_str(), program.c_str(),
                          FALSE));
    // Running until this test sets the event.
    const std::wstring name = L"kt-oldclient-" + std::to_wstring(GetCurrentProcessId());
    const CHandle go(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    const CHandle started(CreateEventW(nullptr, TRUE, FALSE, (name + L"-started").c_str()));
    SetEnvironmentVariableW(L"KT_WIZARD_EVENT", name.c_str());
    const CProcess process = startHelper(program, std::wstring());
    SetEnvironmentVariableW(L"KT_WIZARD_EVENT", nullptr);
    ASSERT_TRUE(process.isValid());
    HANDLE running[] = {started.get(), process.process.get()};
    ASSERT_EQ(WaitForMultipleObjects(2, running, FALSE, 60000), WAIT_OBJECT_0);

    deleteOldClientFiles(folder.path() + L"\\");

    EXPECT_FALSE(pathExists(program));
    EXPECT_TRUE(pathExists(program + L".old"));
    SetEvent(go.get());
    EXPECT_EQ(waitForExitCode(process), 0u);
}

TEST(LauncherVersionFolders, ReadsTheFirstNonEmptyAttributeOfExistingFolders)
{
    TempFolder folder(L"launcher");
    writeFile(folder / L"Launcher.xml",
              "<LauncherInfo>"
              "<VersionInfo Path=\"a\" No=\"b\"/>"
              "<VersionInfo Path=\"\" No=\"b\"/>"
              "<VersionInfo version=\"c\"/>"
              "<VersionInfo Other=\"a\"/>"
              "<VersionInfo Path=\"missing\"/>"
              "<VersionInfo Path=\"file.txt\"/>"
              "</LauncherInfo>");
    for (const wchar_t *name : {L"a", L"b", L"c"})
        createDirectoryChain(folder / name);
    writeFile(folder / L"file.txt", "not a folder");

    std::vector<std::wstring> list;
    EXPECT_TRUE(readLauncherVersionFolders(folder.path(), list));
    EXPECT_EQ(list, (std::vector<std::wstring>{folder / L"a", folder / L"b", folder / L"c"}));
}

TEST(LauncherVersionFolders, NoFileOrNoRootGivesFalse)
{
    TempFolder folder(L"launchernone");
    std::vector<std::wstring> list;
    EXPECT_FALSE(readLauncherVersionFolders(folder.path(), list));
    writeFile(folder / L"Launcher.xml", "<Other><VersionInfo Path=\"a\"/></Other>");
    createDirectoryChain(folder / L"a");
    EXPECT_FALSE(readLauncherVersionFolders(folder.path(), list));
    EXPECT_TRUE(list.empty());
}

TEST(LauncherVersionFolders, OnlyPlainComponentsNameAFolder)
{
    const struct
    {
        const wchar_t *name;
        bool plain;
    } cases[] = {
        {L"3.8.0.4", true},  {L"old version", true}, {L"", false},      {L".", false},
        {L"..", false},      {L". .", false},        {L"x.", false},    {L"x ", false},
        {L"..\\x", false},   {L"a/b", false},        {L"C:", false},    {L"C:\\x", false},
        {L"\\\\srv\\s", false}, {L"a?b", false},     {L"a\tb", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isPlainFolderName(c.name), c.plain) << "name [" << c.name << "]";
}

TEST(CleanOldDirectories, PreviousInstallDirIsDeletedWithItsListedFolders)
{
    TempFolder root(L"cleanprevious");
    const std::wstring previous = root / L"OldKelo";
    const std::wstring setupPath = root / L"NewKelo\\";
    makeOldInstall(previous);
    writeFile(root / L"NewKelo\\keep.txt", "new");
    writeFile(root / L"neighbour\\keep.txt", "neighbour");
    InstallDirValue user(HKEY_CURRENT_USER), machine(HKEY_LOCAL_MACHINE);
    machine.set(std::wstring());
    user.set(previous);

    cleanUpOldInstall(setupPath);

    EXPECT_FALSE(pathExists(previous));
    EXPECT_EQ(readFile(root / L"NewKelo\\keep.txt"), "new");
    EXPECT_EQ(readFile(root / L"neighbour\\keep.txt"), "neighbour");
}

TEST(CleanOldDirectories, WithoutAPreviousInstallTheInstallFolderIsCleaned)
{
    TempFolder root(L"cleancurrent");
    const std::wstring setupPath = root / L"Kelo\\";
    makeOldInstall(root / L"Kelo");
    InstallDirValue user(HKEY_CURRENT_USER), machine(HKEY_LOCAL_MACHINE);
    machine.set(std::wstring());
    user.set(root / L"gone");

    cleanUpOldInstall(setupPath);

    EXPECT_FALSE(pathExists(root / L"Kelo"));
}

TEST(CleanOldDirectories, ARecordedInstallLosesOnlyWhatItRecorded)
{
    TempFolder root(L"cleanrecorded");
    const std::wstring folder = root / L"Kelo\\";
    makeOldInstall(root / L"Kelo");
    writeFile(folder + L"thesis.doc", "thesis");
    writeFile(folder + L"3.7.0.1\\mine.txt", "mine");
    CInstallRecord record;
    record.addFile(L"Launcher.xml");
    record.addFile(L"KeloTavi.exe");
    record.addFile(L"3.7.0.1\\KeloTavi.exe");
    record.addFolder(L"3.6.0.0");
    ASSERT_TRUE(record.save(folder));
    InstallDirValue user(HKEY_CURRENT_USER), machine(HKEY_LOCAL_MACHINE);
    machine.set(std::wstring());
    user.set(root / L"Kelo");

    cleanUpOldInstall(folder);

    EXPECT_EQ(readFile(folder + L"thesis.doc"), "thesis");
    EXPECT_EQ(readFile(folder + L"3.7.0.1\\mine.txt"), "mine");
    EXPECT_TRUE(pathExists(folder + L"3.5.0.0\\KeloTavi.exe")) << "not recorded: kept";
    EXPECT_FALSE(pathExists(folder + L"Launcher.xml"));
    EXPECT_FALSE(pathExists(folder + L"KeloTavi.exe"));
    EXPECT_FALSE(pathExists(folder + L"3.7.0.1\\KeloTavi.exe"));
    EXPECT_FALSE(pathExists(folder + L"3.6.0.0"));
}

TEST(CleanOldDirectories, HostileInstallDirValuesDeleteNothing)
{
    TempFolder root(L"cleanhostile");
    writeFile(root / L"userdata\\letter.txt", "mine");
    makeOldInstall(root / L"product");
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);

    const std::wstring values[] = {
        root / L"userdata",                  // no product files in it
        std::wstring(windows, 3),            // a drive root
        windows,                             // the system folder
        root / L"product\\..\\userdata",     // a product folder only by name
    };
    InstallDirValue user(HKEY_CURRENT_USER), machine(HKEY_LOCAL_MACHINE);
    machine.set(std::wstring());
    for (const std::wstring &value : values) {
        user.set(value);
        cleanUpOldInstall(root / L"fresh\\");
        EXPECT_EQ(readFile(root / L"userdata\\letter.txt"), "mine");
        EXPECT_TRUE(pathExists(std::wstring(windows) + L"\\system32"));
    }
    EXPECT_TRUE(pathExists(root / L"product\\Launcher.xml"));
}

TEST(CleanOldDirectories, HostileLauncherNamesDeleteNothingOutside)
{
    TempFolder root(L"cleannames");
    const std::wstring old = root / L"old";
    writeFile(root / L"victim\\letter.txt", "mine");
    const std::string victim = [&] {
        std::string narrow;
        for (wchar_t c : root / L"victim")
            narrow += static_cast<char>(c);
        return narrow;
    }();
    writeFile(old + L"\\Launcher.xml",
              "<LauncherInfo><VersionInfo Path=\"..\\victim\"/><VersionInfo Path=\"" + victim
                  + "\"/><VersionInfo Path=\"..\"/><VersionInfo Path=\".. \"/></LauncherInfo>");
    writeFile(old + L"\\3.7.0.1\\a.txt", "old");

    cleanOldDirectories(old);

    EXPECT_FALSE(pathExists(old));
    EXPECT_EQ(readFile(root / L"victim\\letter.txt"), "mine");
}

TEST(CleanOldDirectories, ALinkedFolderIsNotFollowed)
{
    TempFolder root(L"cleanlink");
    makeOldInstall(root / L"real");
    ASSERT_TRUE(CreateSymbolicLinkW((root / L"link").c_str(), (root / L"real").c_str(),
                                    SYMBOLIC_LINK_FLAG_DIRECTORY));
    ASSERT_TRUE(GetFileAttributesW((root / L"link").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT)
        << "the folder link is no reparse point";
    InstallDirValue user(HKEY_CURRENT_USER), machine(HKEY_LOCAL_MACHINE);
    machine.set(std::wstring());
    user.set(root / L"link");

    cleanUpOldInstall(root / L"fresh\\");

    EXPECT_TRUE(pathExists(root / L"real\\Launcher.xml"));
    EXPECT_TRUE(pathExists(root / L"real\\3.7.0.1\\KeloTavi.exe"));
}

TEST(CleanUpFile, TemporaryFoldersAndMarkersOfTheInstallDataFolderGo)
{
    TempFolder root(L"cleandata");
    const std::wstring setupPath = root / L"Kelo\\";
    const std::wstring dataDir = getInstallDataDir(setupPath);
    ASSERT_FALSE(dataDir.empty());
    writeFile(dataDir + L"temp\\a.tmp", "t");
    writeFile(dataDir + L"updatefiles\\b.tmp", "u");
    writeFile(dataDir + L"ProductInfo.txt", "p");
    writeFile(dataDir + L"settings.ini", "kept");
    writeFile(setupPath + L"oem.txt", "oem");
    InstallDirValue user(HKEY_CURRENT_USER), machine(HKEY_LOCAL_MACHINE);
    machine.set(std::wstring());
    user.set(std::wstring());

    cleanUpOldInstall(setupPath);

    EXPECT_FALSE(pathExists(dataDir + L"temp"));
    EXPECT_FALSE(pathExists(dataDir + L"updatefiles"));
    EXPECT_FALSE(pathExists(dataDir + L"ProductInfo.txt"));
    EXPECT_FALSE(pathExists(setupPath + L"oem.txt"));
    EXPECT_EQ(readFile(dataDir + L"settings.ini"), "kept");
    deleteDirectoryTree(dataDir.substr(0, dataDir.size() - 1));
}
