#include "base/chandle.h"
#include "base/fileutils.h"
#include "base/cfilelogger.h"
#include "base/formatwidestring.h"
#include "base/tests/basetestsupport.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>
#include <wincrypt.h>

#include <string>

namespace {

// The root of a drive letter that no volume uses (other tests map letters of their own).
std::wstring missingDrive()
{
    const DWORD used = GetLogicalDrives();
    for (int letter = 25; letter >= 3; --letter)
        if (!(used & (1u << letter)))
            return std::wstring(1, static_cast<wchar_t>(L'A' + letter)) + L":\\";
    return L"";
}

// Windows' own MD5, to check pathMd5 against code that is not ours.
std::string cryptoApiMd5(const std::string &data)
{
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    std::string hex;
    if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
        return hex;
    if (CryptCreateHash(provider, CALG_MD5, 0, 0, &hash)) {
        BYTE digest[16];
        DWORD size = sizeof(digest);
        if (CryptHashData(hash, reinterpret_cast<const BYTE *>(data.data()),
                          static_cast<DWORD>(data.size()), 0)
            && CryptGetHashParam(hash, HP_HASHVAL, digest, &size, 0)) {
            for (BYTE b : digest) {
                char two[3];
                snprintf(two, sizeof(two), "%02x", b);
                hex += two;
            }
        }
        CryptDestroyHash(hash);
    }
    CryptReleaseContext(provider, 0);
    return hex;
}

bool runningOnWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// A fresh folder below the temp folder for each test.
class FileTree : public ::testing::Test
{
protected:
    std::wstring at(const std::wstring &relative) const { return m_temp / relative; }

    const TempFolder m_temp{L"kt-files"};
    const std::wstring m_root = m_temp.path();
};

} // namespace

TEST(PathText, NormalizePath)
{
    const struct { const wchar_t *in, *out; } cases[] = {
        {L"d:/Program Files//marlo\\", L"D:\\PROGRAM FILES\\MARLO"},
        {L"\\\\server\\share\\", L"SERVER\\SHARE"},
        {L"c:\\\\\\a///b", L"C:\\A\\B"},
        {L"c:\\中文\\é", L"C:\\中文\\é"},
        {L"\\\\\\", L""},
        {L"", L""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normalizePath(c.in), c.out) << toMultiByte(c.in, -1, CP_UTF8);
}

TEST(PathText, GetParentDir)
{
    const struct { const wchar_t *in; bool ok; const wchar_t *out; } cases[] = {
        {L"D:\\a\\b\\", true, L"D:\\a\\"},
        {L"D:\\a\\b", true, L"D:\\a\\"},
        {L"D:/a/b/", true, L"D:/a/"},
        {L"D:\\a/b", true, L"D:\\"},
        {L"D:\\", false, L"unchanged"},
        {L"file.txt", false, L"unchanged"},
        {L"", false, L"unchanged"},
    };
    for (const auto &c : cases) {
        std::wstring parent = L"unchanged";
        EXPECT_EQ(getParentDir(c.in, parent), c.ok) << toMultiByte(c.in, -1, CP_UTF8);
        EXPECT_EQ(parent, c.out) << toMultiByte(c.in, -1, CP_UTF8);
    }
}

TEST(PathText, TrimCompareAndInvalidCharacters)
{
    const struct { const wchar_t *in, *out; } trims[] = {
        {L"  a b  ", L"a b"}, {L"   ", L"   "}, {L"", L""}, {L"\ta ", L"\ta"},
    };
    for (const auto &c : trims) {
        std::wstring text = c.in;
        trimBlanks(text);
        EXPECT_EQ(text, c.out);
    }
    EXPECT_EQ(compareNoCase(L"Abc", L"aBC"), 0);
    EXPECT_GT(compareNoCase(L"abcd", L"ABC"), 0);
    EXPECT_LT(compareNoCase(L"ab", L"ac"), 0);
    for (const wchar_t *bad : {L"a/b", L"a:b", L"a*", L"?", L"\"", L"<", L">", L"|"})
        EXPECT_TRUE(hasInvalidPathChar(bad));
    EXPECT_FALSE(hasInvalidPathChar(L"C\\Program Files (x86)\\中文"));
}

TEST(PathText, PathAppendStopsAtMaxPath)
{
    std::wstring path = L"C:\\a";
    EXPECT_TRUE(pathAppend(path, L"b.txt"));
    EXPECT_EQ(path, L"C:\\a\\b.txt");
    std::wstring longPath = L"C:\\" + std::wstring(250, L'x');
    const std::wstring before = longPath;
    EXPECT_FALSE(pathAppend(longPath, std::wstring(20, L'y')));
    EXPECT_EQ(longPath, before);
    std::wstring tooLong = L"C:\\" + std::wstring(400, L'x');
    EXPECT_FALSE(pathAppend(tooLong, L"y"));
}

TEST(PathText, Conversions)
{
    EXPECT_EQ(toMultiByte(L"中文a", -1, CP_UTF8), "\xe4\xb8\xad\xe6\x96\x87" "a");
    EXPECT_EQ(toMultiByte(L"中文a", 1, CP_UTF8), "\xe4\xb8\xad");
    EXPECT_EQ(toWideString("\xe4\xb8\xad\xe6\x96\x87" "a", -1, CP_UTF8), L"中文a");
    EXPECT_EQ(toWideString("abc", 2, CP_ACP), L"ab");
    EXPECT_EQ(toWideString("abc", -1, CP_ACP).size(), 3u);
    EXPECT_EQ(toMultiByte(nullptr, -1, CP_ACP), "");
    EXPECT_EQ(toMultiByte(L"abc", -2, CP_ACP), "");
    EXPECT_EQ(toWideString(nullptr, 3, CP_ACP), L"");
    EXPECT_EQ(toWideString("", -1, CP_ACP), L"");
    const std::wstring chinese = L"安装路径";
    ASSERT_EQ(GetACP(), 936u) << "the tests run in the PRC code page";
    EXPECT_EQ(toWideString(toMultiByte(chinese.c_str(), -1, CP_ACP).c_str(), -1, CP_ACP), chinese);
}

// Every folder the programs name comes as an existing folder without a trailing backslash
// (Wine's documents folder has one); a virtual folder has a location but no path.
TEST(ShellFolders, SpecialFolderPathNamesEachStep)
{
    for (const int csidl : {CSIDL_PERSONAL, CSIDL_DESKTOPDIRECTORY, CSIDL_LOCAL_APPDATA, CSIDL_PROGRAMS,
                            CSIDL_WINDOWS}) {
        SCOPED_TRACE(csidl);
        FolderLookup lookup = FolderLookup::NoLocation;
        const std::wstring path = specialFolderPath(csidl, &lookup);
        EXPECT_EQ(lookup, FolderLookup::Found);
        ASSERT_GT(path.size(), 3u);
        EXPECT_NE(path.back(), L'\\');
        const DWORD attributes = GetFileAttributesW(path.c_str());
        EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) << path;
        EXPECT_EQ(specialFolderPath(csidl), path);
    }
    FolderLookup lookup = FolderLookup::Found;
    EXPECT_EQ(specialFolderPath(CSIDL_DRIVES, &lookup), L"");
    EXPECT_EQ(lookup, FolderLookup::NoPath);
    EXPECT_EQ(specialFolderPath(0x7f, &lookup), L"");
    EXPECT_EQ(lookup, FolderLookup::NoLocation);
}

TEST(InstallFolders, PathMd5MatchesAnIndependentMd5)
{
    EXPECT_EQ(pathMd5(L"d:\\program files\\marlo\\"), L"407217263cdba56eae29c167002a8110");
    EXPECT_EQ(pathMd5(L"D:/Program Files/marlo"), L"407217263cdba56eae29c167002a8110");
    for (const wchar_t *path : {L"c:\\Users\\张三\\AppData\\Local\\marlo\\kelotavi", L"e:/x/y"}) {
        const std::string ansi = toMultiByte(normalizePath(path).c_str(), -1, CP_ACP);
        const std::string expected = cryptoApiMd5(ansi);
        ASSERT_EQ(expected.size(), 32u);
        EXPECT_EQ(pathMd5(path), toWideString(expected.c_str(), -1, CP_ACP));
    }
    EXPECT_EQ(pathMd5(L""), L"");
    EXPECT_EQ(pathMd5(L"\\\\"), L"");
}

TEST(InstallFolders, PerInstallFolderIsASiblingNamedWithTheDigest)
{
    const std::wstring appData = getAppDataDir();
    ASSERT_FALSE(appData.empty());
    EXPECT_NE(appData.back(), L'\\');
    EXPECT_EQ(appData.substr(appData.size() - 15), L"\\marlo\\kelotavi");
    EXPECT_TRUE(fileExists(appData));

    const std::wstring folder = getInstallDataDir(L"d:/program files/marlo/");
    EXPECT_EQ(folder, appData + L"407217263cdba56eae29c167002a8110\\");
    EXPECT_TRUE(fileExists(folder));
    RemoveDirectoryW(folder.c_str());

    // No digest: never the product folder itself, which a clean-up would then empty.
    EXPECT_EQ(getInstallDataDir(L""), L"");
    EXPECT_EQ(getInstallDataDir(L"///"), L"");
}

// The 8.3 alias of an existing folder, or the folder itself where it has none.
static std::wstring shortName(const std::wstring &path)
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer) : path;
}

TEST(InstallFolders, IsValidInstallPath)
{
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    wchar_t profile[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, profile);
    wchar_t programFiles[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles);
    std::wstring profilesRoot;
    ASSERT_TRUE(getParentDir(profile, profilesRoot));

    const struct { std::wstring path; bool ok; } cases[] = {
        {L"C:\\KeloTavi\\app", true},
        {L"c:/KeloTavi//app/", true},
        {L"C:\\Program Files\\marlo\\kelotavi", true},
        {L"C:\\a\\ \\b", true},
        {L"  C:\\KeloTavi", true},
        {L"C:\\中文 目录\\kelotavi", true},
        // roots and non-local forms
        {L"C:\\", false},
        {L"C:", false},
        {L"C:/", false},
        {missingDrive() + L"kelotavi", false},
        {L"\\\\server\\share\\kelotavi", false},
        {L"\\\\?\\C:\\kelotavi", false},
        {L"\\C:\\kelotavi", false},
        // relative forms
        {L"kelotavi", false},
        {L"\\kelotavi\\app", false},
        {L"C:kelotavi", false},
        // components
        {L"C:\\ \\x", false},
        {L"C:\\KeloTavi\\..\\..\\Windows", false},
        {L"C:\\KeloTavi\\..", false},
        {L"C:\\KeloTavi\\.\\app", false},
        {L"C:\\KeloTavi\\...", false},
        {L"C:\\a|b", false},
        {L"C:\\a\\b:c", false},
        {L"C:\\a\\b?", false},
        {L"C:\\KeloTavi\\con", false},
        {L"C:\\KeloTavi\\NUL.txt", false},
        {L"C:\\KeloTavi\\lpt1", false},
        {L"C:\\KeloTavi\\com9 .log", false},
        {L"C:\\KeloTavi\\com10", true},
        // the system cuts trailing blanks and dots from the last part too
        {L"C:\\kt ", false},
        {L"C:\\kt \\", false},
        {L"C:\\kt\\ ", false},
        {L"C:\\kt. ", false},
        {L"  C:\\KeloTavi  ", false},
        // too long
        {L"C:\\" + std::wstring(kMaxInstallPathLength, L'k'), false},
        {L"C:\\" + std::wstring(kMaxInstallPathLength - 3, L'k'), true},
        // folders whose deletion would be a disaster
        {windows, false},
        {std::wstring(windows) + L"\\", false},
        {profile, false},
        {profilesRoot, false},
        {programFiles, false},
        // nor anything inside the Windows folder
        {std::wstring(windows) + L"\\system32\\kt", false},
        {std::wstring(windows) + L"\\kt", false},
        {std::wstring(windows) + L"apps\\kt", true},
        // names the system reads as one of those folders
        {std::wstring(windows) + L".", false},
        {std::wstring(windows) + L". .", false},
        {std::wstring(profile) + L".\\", false},
        {shortName(windows), false},
        {shortName(programFiles), false},
        {shortName(profile), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isValidInstallPath(c.path), c.ok) << toMultiByte(c.path.c_str(), -1, CP_UTF8);
}

TEST(InstallFolders, FreeDiskSpace)
{
    EXPECT_GT(getFreeDiskSpaceMB(L"C:\\whatever\\below"), 0.0);
    EXPECT_EQ(getFreeDiskSpaceMB(missingDrive()), 0.0);
    EXPECT_EQ(getFreeDiskSpaceMB(L""), 0.0);
}

TEST_F(FileTree, CreateDirectoryChain)
{
    EXPECT_TRUE(createDirectoryChain(at(L"a\\b\\c")));
    EXPECT_TRUE(fileExists(at(L"a\\b\\c")));
    EXPECT_TRUE(createDirectoryChain(at(L"a\\b")));
    EXPECT_FALSE(createDirectoryChain(missingDrive() + L"no\\such\\drive"));
    writeFile(at(L"file"), "x");
    EXPECT_FALSE(createDirectoryChain(at(L"file\\below")));
}

TEST_F(FileTree, CopyFileReportsSharingViolation)
{
    writeFile(at(L"src.txt"), "new");
    writeFile(at(L"dst.txt"), "old");
    bool sharing = true;
    EXPECT_TRUE(copyFile(at(L"src.txt"), at(L"dst.txt"), &sharing));
    EXPECT_FALSE(sharing);
    EXPECT_EQ(readFile(at(L"dst.txt")), "new");

    CHandle held(CreateFileW(at(L"dst.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                             nullptr));
    ASSERT_TRUE(held.isValid());
    EXPECT_FALSE(copyFile(at(L"src.txt"), at(L"dst.txt"), &sharing));
    EXPECT_TRUE(sharing);
    held.reset();

    EXPECT_FALSE(copyFile(at(L"missing.txt"), at(L"dst.txt"), &sharing));
    EXPECT_FALSE(sharing);
    const std::wstring line = formatWideString(L"copyFile [%s] to [%s] finished failed!",
                                               at(L"missing.txt").c_str(), at(L"dst.txt").c_str());
    EXPECT_NE(logText().find(line), std::wstring::npos);
}

TEST_F(FileTree, CopyDirectoryWithReadOnlyAndLockedFiles)
{
    createDirectoryChain(at(L"src\\sub\\deeper"));
    writeFile(at(L"src\\a.txt"), "a");
    writeFile(at(L"src\\sub\\ro.txt"), "ro");
    SetFileAttributesW(at(L"src\\sub\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    writeFile(at(L"src\\sub\\deeper\\中文.txt"), "cn");

    EXPECT_TRUE(copyDirectory(at(L"src"), at(L"dst\\nested")));
    EXPECT_EQ(readFile(at(L"dst\\nested\\a.txt")), "a");
    EXPECT_EQ(readFile(at(L"dst\\nested\\sub\\ro.txt")), "ro");
    EXPECT_EQ(readFile(at(L"dst\\nested\\sub\\deeper\\中文.txt")), "cn");

    // A file nobody may read fails the copy, the rest still arrives.
    writeFile(at(L"src\\locked.txt"), "l");
    CHandle held(CreateFileW(at(L"src\\locked.txt").c_str(), GENERIC_READ, 0, nullptr,
                             OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.isValid());
    EXPECT_FALSE(copyDirectory(at(L"src"), at(L"dst2")));
    held.reset();
    EXPECT_EQ(readFile(at(L"dst2\\a.txt")), "a");
    EXPECT_EQ(readFile(at(L"dst2\\sub\\deeper\\中文.txt")), "cn");

    SetFileAttributesW(at(L"src\\sub\\ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(at(L"dst\\nested\\sub\\ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(at(L"dst2\\sub\\ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileTree, CopyDirectoryOfAMissingSourceFails)
{
    EXPECT_FALSE(copyDirectory(at(L"missing"), at(L"dst")));
    const std::wstring line = formatWideString(L"copyDirectory [%s] to [%s] finished failed!",
                                               at(L"missing").c_str(), at(L"dst").c_str());
    EXPECT_NE(logText().find(line), std::wstring::npos);
}

// A path that could not be built arrives empty: it must not stand for the current
// folder or the root of its drive.
TEST_F(FileTree, CopyDirectoryRefusesRelativeFolders)
{
    createDirectoryChain(at(L"src"));
    writeFile(at(L"src\\a.txt"), "a");
    createDirectoryChain(at(L"cwd"));
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(at(L"cwd").c_str()));
    EXPECT_FALSE(copyDirectory(at(L"src"), L""));
    EXPECT_FALSE(copyDirectory(at(L"src"), L"rel"));
    EXPECT_FALSE(copyDirectory(L"", at(L"dst")));
    SetCurrentDirectoryW(previous);
    EXPECT_FALSE(fileExists(at(L"cwd\\a.txt")));
    EXPECT_FALSE(fileExists(at(L"cwd\\rel")));
    EXPECT_FALSE(fileExists(at(L"dst")));
}

TEST_F(FileTree, DeleteDirectoryTreeLeavesReadOnlyAndLockedFiles)
{
    createDirectoryChain(at(L"t\\ro\\x"));
    createDirectoryChain(at(L"t\\plain\\y"));
    createDirectoryChain(at(L"t\\lock"));
    writeFile(at(L"t\\ro\\x\\keep.txt"), "k");
    SetFileAttributesW(at(L"t\\ro\\x\\keep.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    writeFile(at(L"t\\plain\\y\\gone.txt"), "g");
    writeFile(at(L"t\\ro\\gone.txt"), "g");
    writeFile(at(L"t\\lock\\held.txt"), "h");
    CHandle held(CreateFileW(at(L"t\\lock\\held.txt").c_str(), GENERIC_READ, 0, nullptr,
                             OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.isValid());

    deleteDirectoryTree(at(L"t"));
    held.reset();
    EXPECT_FALSE(fileExists(at(L"t\\plain")));
    EXPECT_FALSE(fileExists(at(L"t\\ro\\gone.txt")));
    EXPECT_TRUE(fileExists(at(L"t\\ro\\x\\keep.txt")));
    EXPECT_TRUE(fileExists(at(L"t\\lock\\held.txt")));

    SetFileAttributesW(at(L"t\\ro\\x\\keep.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    deleteDirectoryTree(at(L"t"));
    EXPECT_FALSE(fileExists(at(L"t")));
}

TEST(DeleteDirectoryTree, RefusesRootsAndRelativePaths)
{
    // Each of these would otherwise enumerate a drive root or the current folder.
    for (const wchar_t *path : {L"", L"C:", L"C:\\", L"c:/", L"\\", L"relative", L"\\\\server\\share",
                                L"C:\\windows\\..", L"C:\\windows\\..\\."})
        deleteDirectoryTree(path);
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    EXPECT_TRUE(fileExists(windows));
    EXPECT_NE(logText().find(L"deleteDirectoryTree, refused to delete [C:\\]."), std::wstring::npos);
}

TEST_F(FileTree, MoveFile)
{
    writeFile(at(L"a.txt"), "payload");
    EXPECT_EQ(moveFile(at(L"a.txt"), at(L"b.txt")), 0);
    EXPECT_EQ(readFile(at(L"b.txt")), "payload");
    EXPECT_FALSE(fileExists(at(L"a.txt")));

    createDirectoryChain(at(L"other"));
    EXPECT_EQ(moveFile(at(L"b.txt"), at(L"other\\c.txt")), 0);
    EXPECT_EQ(readFile(at(L"other\\c.txt")), "payload");

    EXPECT_NE(moveFile(at(L"missing.txt"), at(L"d.txt")), 0);
    EXPECT_FALSE(fileExists(at(L"d.txt")));

    // Past the shell's buffer the full names are used, never cut ones.
    std::wstring deep = m_root;
    while (deep.size() < 300)
        deep += L"\\" + std::wstring(40, L'd');
    ASSERT_TRUE(createDirectoryChain(deep));
    writeFile(at(L"e.txt"), "long");
    EXPECT_EQ(moveFile(at(L"e.txt"), deep + L"\\e.txt"), 0);
    EXPECT_EQ(readFile(deep + L"\\e.txt"), "long");
}

// Links are made from Linux by the tst_fileutils_links fixture; Wine shows a Unix
// symbolic link to a folder as a directory reparse point.
class Links : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = buildPath(L"ktlinks");
        ASSERT_TRUE(fileExists(m_root + L"\\target\\keep.txt"))
            << "the link fixture (made by ctest before this test) is missing";
    }
    std::wstring at(const std::wstring &relative) const { return m_root + L"\\" + relative; }
    std::wstring m_root;
};

TEST_F(Links, HasLinkOnPath)
{
    const struct { std::wstring path; bool linked; } cases[] = {
        {at(L"loglink"), true},
        {at(L"loglink\\"), true},
        {at(L"loglink\\setup\\new"), true},
        {at(L"copysrc\\link\\keep.txt"), true},
        {at(L"target\\sub"), false},
        {at(L"target\\missing\\deeper"), false},
        {m_root, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hasLinkOnPath(c.path), c.linked) << toMultiByte(c.path.c_str(), -1, CP_UTF8);
}

TEST_F(Links, LoggerNeverWritesThroughALink)
{
    {
        CFileLogger linked(at(L"loglink\\setup\\"));
        linked.setFileName(L"unistV2.log");
        linked.writeLine(L"a line for the linked folder");
        EXPECT_FALSE(linked.ensureOpen());
        CFileLogger plain(at(L"logplain\\setup\\"));
        plain.setFileName(L"unistV2.log");
        plain.writeLine(L"a line for the plain folder");
    }
    EXPECT_FALSE(fileExists(at(L"logtarget\\setup")));
    EXPECT_FALSE(fileExists(at(L"logtarget\\unistV2.log")));
    EXPECT_EQ(readFile(at(L"logtarget\\keep.txt")), "keep\n");
    EXPECT_TRUE(fileExists(at(L"logplain\\setup\\unistV2.log")));
}

TEST_F(Links, CopyDirectoryDoesNotFollowALinkedFolder)
{
    EXPECT_NE(GetFileAttributesW(at(L"copysrc\\link").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_TRUE(copyDirectory(at(L"copysrc"), at(L"copydst")));
    EXPECT_EQ(readFile(at(L"copydst\\a.txt")), "a");
    EXPECT_FALSE(fileExists(at(L"copydst\\link\\keep.txt")));
}

TEST_F(Links, DeleteDirectoryTreeRemovesLinksButNotTheirTargets)
{
    deleteDirectoryTree(at(L"deltree"));
    EXPECT_FALSE(fileExists(at(L"deltree\\b.txt")));
    EXPECT_FALSE(fileExists(at(L"deltree\\sub\\c.txt")));
    EXPECT_EQ(readFile(at(L"target\\keep.txt")), "keep\n");
    EXPECT_EQ(readFile(at(L"target\\sub\\deep.txt")), "deep\n");

    deleteDirectoryTree(at(L"toplink"));
    EXPECT_EQ(readFile(at(L"target\\keep.txt")), "keep\n");
    // An empty target is no less the link's target.
    deleteDirectoryTree(at(L"toemptylink"));
    EXPECT_TRUE(fileExists(at(L"emptytarget")));
    EXPECT_EQ(readFile(at(L"target\\sub\\deep.txt")), "deep\n");

    // Windows removes a junction with RemoveDirectoryW; Wine 8 cannot remove a Unix
    // symbolic link through Win32 at all, so there the links stay (and so do their folders).
    if (!runningOnWine()) {
        EXPECT_FALSE(fileExists(at(L"deltree")));
        EXPECT_FALSE(fileExists(at(L"toplink")));
    }
}
