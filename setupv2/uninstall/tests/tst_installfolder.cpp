// The install-folder check that guards every deletion of the uninstaller.
#include "setupv2/uninstall/taviinstallfolder.h"
#include "setupv2/uninstall/taviversionfolder.h"
#include "uninstalltest.h"

#include <shlobj.h>

namespace {

// The 8.3 form of a path; empty when the volume gives none.
std::wstring shortPath(const std::wstring &path)
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return length && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

bool accepted(const std::wstring &folder)
{
    std::wstring checked;
    const bool ok = checkInstallFolder(folder, checked);
    EXPECT_EQ(ok, !checked.empty()) << "a refused folder leaves no result";
    return ok;
}

} // namespace

TEST(InstallFolder, AcceptsAFolderHoldingTheProduct)
{
    const std::wstring launcher = freshFolder(L"check-launcher");
    writeFile(launcher + L"Launcher.xml", "<LauncherInfo/>");
    const std::wstring version = freshFolder(L"check-version");
    createDirectoryChain(version + L"3.6.0.2");

    std::wstring checked;
    ASSERT_TRUE(checkInstallFolder(launcher.substr(0, launcher.size() - 1), checked));
    EXPECT_EQ(checked, launcher) << "made absolute once, with a trailing backslash";
    ASSERT_TRUE(checkInstallFolder(version + L"..\\check-version", checked));
    EXPECT_EQ(checked, version);
}

TEST(InstallFolder, RefusesFoldersWithoutTheProduct)
{
    const std::wstring empty = freshFolder(L"check-empty");
    writeFile(empty + L"Uninstall.exe", "MZ");
    writeFile(empty + L"notes.txt", "downloads");
    const std::wstring otherLauncher = freshFolder(L"check-otherlauncher");
    writeFile(otherLauncher + L"Launcher.xml", "<Launcher><Game name=\"x\"/></Launcher>");
    const std::wstring wrongKind = freshFolder(L"check-kind");
    writeFile(wrongKind + L"3.6.0.2", "a file, not the version folder");
    createDirectoryChain(wrongKind + L"Launcher.xml");

    EXPECT_FALSE(accepted(empty)) << "a download folder an uninstaller was started from";
    EXPECT_FALSE(accepted(otherLauncher)) << "another program's launcher file";
    EXPECT_FALSE(accepted(wrongKind));
    EXPECT_FALSE(accepted(empty + L"missing"));
    EXPECT_FALSE(accepted(empty + L"notes.txt"));
}

TEST(InstallFolder, RefusesRootsSystemAndUserFolders)
{
    const struct {
        const wchar_t *what;
        std::wstring folder;
    } cases[] = {
        {L"empty", L""},
        {L"relative", L"check-launcher"},
        {L"drive-relative", L"Z:work"},
        {L"UNC", L"\\\\server\\share\\kelotavi"},
        {L"drive root", L"C:\\"},
        {L"drive root without backslash", L"C:"},
        {L"root via ..", L"C:\\windows\\.."},
        {L"Windows", specialFolderPath(CSIDL_WINDOWS)},
        {L"system", specialFolderPath(CSIDL_SYSTEM)},
        {L"Program Files", specialFolderPath(CSIDL_PROGRAM_FILES)},
        {L"profile", specialFolderPath(CSIDL_PROFILE)},
        {L"Documents", specialFolderPath(CSIDL_PERSONAL)},
        {L"Desktop", specialFolderPath(CSIDL_DESKTOPDIRECTORY)},
        {L"roaming data", specialFolderPath(CSIDL_APPDATA)},
        {L"product data", getAppDataDir()},
        {L"Documents by its short name", shortPath(specialFolderPath(CSIDL_PERSONAL))},
        {L"Program Files by its short name", shortPath(specialFolderPath(CSIDL_PROGRAM_FILES))},
    };
    // Each holds the product's marker, so only the protection rule can refuse it.
    for (const auto &c : cases) {
        const bool plantable = c.folder.size() > 3 && pathExists(c.folder)
            && !pathExists(c.folder + L"\\Launcher.xml");
        if (plantable)
            writeFile(c.folder + L"\\Launcher.xml", "<LauncherInfo/>");
        EXPECT_FALSE(accepted(c.folder)) << c.what;
        if (plantable)
            DeleteFileW((c.folder + L"\\Launcher.xml").c_str());
    }
    EXPECT_NE(shortPath(specialFolderPath(CSIDL_PERSONAL)), specialFolderPath(CSIDL_PERSONAL))
        << "the volume gives no short names: the short-name cases prove nothing";
    const std::wstring profileParent = specialFolderPath(CSIDL_PROFILE) + L"\\..";
    EXPECT_FALSE(accepted(profileParent)) << "a parent of a profile";
}

TEST(InstallFolder, RefusesLinksAndMappedDriveRoots)
{
    ASSERT_TRUE(pathExists(fixture(L"install\\Launcher.xml")))
        << "the link fixture (made by ctest before this test) is missing";
    EXPECT_TRUE(accepted(fixture(L"install")));
    EXPECT_FALSE(accepted(fixture(L"installlink"))) << "the folder itself is a link";
    ASSERT_TRUE(pathExists(L"Q:\\Launcher.xml")) << "the fixture maps Q: onto a product folder";
    EXPECT_FALSE(accepted(L"Q:\\")) << "a drive root holding the product";
    const std::wstring profile = specialFolderPath(CSIDL_PROFILE);
    const std::wstring viaLink = fixture(L"users\\") + profile.substr(profile.rfind(L'\\') + 1);
    ASSERT_TRUE(pathExists(viaLink)) << "the fixture links the profiles' parent";
    ASSERT_FALSE(pathExists(profile + L"\\Launcher.xml")) << "a Launcher.xml left in the profile";
    writeFile(profile + L"\\Launcher.xml", "<LauncherInfo/>");
    EXPECT_FALSE(accepted(viaLink)) << "a profile reached through a linked parent";
    DeleteFileW((profile + L"\\Launcher.xml").c_str());
}

TEST(InstallFolder, AcceptsTheRegisteredFolder)
{
    const std::wstring folder = freshFolder(L"check-registered");
    writeFile(folder + L"notes.txt", "no marker");
    EXPECT_FALSE(accepted(folder));

    CRegKey key;
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\marlo\\kelotavi", key.receive()),
              ERROR_SUCCESS);
    RegSetValueExW(key.get(), L"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE *>(folder.c_str()),
                   static_cast<DWORD>(folder.size() * sizeof(wchar_t)));
    EXPECT_TRUE(accepted(folder.substr(0, folder.size() - 1)));

    // A registry value naming a protected folder does not make it deletable.
    const std::wstring documents = specialFolderPath(CSIDL_PERSONAL);
    RegSetValueExW(key.get(), L"InstallDir", 0, REG_SZ,
                   reinterpret_cast<const BYTE *>(documents.c_str()),
                   static_cast<DWORD>(documents.size() * sizeof(wchar_t)));
    EXPECT_FALSE(accepted(documents));
    key.reset();
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\marlo\\kelotavi");
}

TEST(VersionFolder, OwnVersionFirstThenWhatLauncherXmlNames)
{
    const std::wstring folder = freshFolder(L"check-versionfolder");
    createDirectoryChain(folder + L"3.8.0.4");
    createDirectoryChain(folder + L"Stable");
    const struct {
        const char *launcher;
        std::wstring expected;
    } cases[] = {
        {"<LauncherInfo><VersionInfo Path=\"3.8.0.4\"/></LauncherInfo>", folder + L"3.8.0.4\\"},
        {"<LauncherInfo><VersionInfo Path=\"\" No=\"3.8.0.4\"/></LauncherInfo>",
         folder + L"3.8.0.4\\"},
        {"<LauncherInfo><VersionInfo Path=\"9.9\"/><VersionInfo version=\"3.8.0.4\"/>"
         "</LauncherInfo>",
         folder + L"3.8.0.4\\"},
        {"<LauncherInfo><VersionInfo Path=\"..\\check-versionfolder\\Stable\"/></LauncherInfo>",
         folder + L"3.6.0.2\\"},
        {"<LauncherInfo><VersionInfo Path=\"C:\\windows\"/></LauncherInfo>", folder + L"3.6.0.2\\"},
        {"not xml", folder + L"3.6.0.2\\"},
    };
    for (const auto &c : cases) {
        writeFile(folder + L"Launcher.xml", c.launcher);
        EXPECT_EQ(productVersionFolder(folder), c.expected) << c.launcher;
    }
    createDirectoryChain(folder + L"3.6.0.2");
    EXPECT_EQ(productVersionFolder(folder), folder + L"3.6.0.2\\") << "its own version first";
}
