// The install record: what it keeps of a setup's work, how it is checked when read, and
// what an uninstall by it removes and keeps.
#include "base/fileutils.h"
#include "setupv2/product/cinstallrecord.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

namespace {

class InstallRecord : public ::testing::Test
{
protected:
    void put(const std::wstring &relative, const std::string &bytes = "x")
    {
        writeFile(m_folder + relative, bytes);
    }
    bool has(const std::wstring &relative) const { return fileExists(m_folder + relative); }

    const TempFolder m_temp{L"kt-installrecord"};
    const std::wstring m_folder = m_temp.pathWithSlash();
};

} // namespace

TEST_F(InstallRecord, SavedAndLoadedWithItsEntriesChecked)
{
    CInstallRecord none;
    EXPECT_EQ(none.load(m_folder), CInstallRecord::NoRecord);

    CInstallRecord record;
    record.setFolderCreated(false);
    record.addFolder(L"3.8.0.4");
    record.addFile(L"Stable\\KeloVirtualCam.ax");
    record.addFile(L"中文\\说明.txt");
    record.addFile(L"..\\outside.txt");
    EXPECT_FALSE(record.hasFile(L"..\\outside.txt"));
    ASSERT_TRUE(record.save(m_folder));

    CInstallRecord loaded;
    ASSERT_EQ(loaded.load(m_folder), CInstallRecord::Loaded);
    EXPECT_FALSE(loaded.folderCreated());
    EXPECT_TRUE(loaded.hasFolder(L"3.8.0.4"));
    EXPECT_TRUE(loaded.hasFile(L"stable\\keloVirtualCAM.ax")) << "names are compared as Windows does";
    EXPECT_TRUE(loaded.hasFile(L"中文\\说明.txt"));
    EXPECT_EQ(loaded.files().size(), 2u);

    // A record written by someone else: every entry must be a plain relative path.
    put(CInstallRecord::kFileName,
        "KeloTaviInstallRecord 1\r\nroot created\r\nfile ok.txt\r\nfile ..\\..\\Windows\\win.ini\r\n"
        "file C:\\boot.ini\r\nfile \\\\server\\share\\x\r\nfile \\rooted.txt\r\nfile a\\..\\..\\b\r\n"
        "file a:stream\r\nfile con\r\nfile trailing. \r\nfolder sub\\\\double\r\nfolder .\r\n"
        "folder kept\r\nsomething else\r\n");
    ASSERT_EQ(loaded.load(m_folder), CInstallRecord::Loaded);
    EXPECT_TRUE(loaded.folderCreated());
    EXPECT_EQ(loaded.files().size(), 1u);
    EXPECT_TRUE(loaded.hasFile(L"ok.txt"));
    EXPECT_EQ(loaded.folders().size(), 1u);
    EXPECT_TRUE(loaded.hasFolder(L"kept"));

    for (const char *bad : {"", "KeloTaviInstallRecord 2\r\nfile ok.txt\r\n", "file ok.txt\r\n"}) {
        put(CInstallRecord::kFileName, bad);
        EXPECT_EQ(loaded.load(m_folder), CInstallRecord::Unreadable) << bad;
        EXPECT_TRUE(loaded.files().empty());
    }
}

TEST_F(InstallRecord, UninstallRemovesWhatWasRecordedAndKeepsTheRest)
{
    const wchar_t *const userFiles[] = {L"thesis.doc", L"photos\\a.jpg", L"Stable\\readme.txt"};
    const wchar_t *const productFiles[] = {L"Launcher.xml", L"Stable\\KeloVirtualCam.ax",
                                           L"3.8.0.4\\KeloTavi.exe",
                                           L"3.8.0.4\\res\\runtime.log", L"Check\\x.ax"};
    for (const wchar_t *file : userFiles)
        put(file, "user");
    for (const wchar_t *file : productFiles)
        put(file, "product");
    createDirectoryChain(m_folder + L"emptyOfTheUser");

    CInstallRecord record;
    record.addFile(L"Launcher.xml");
    record.addFile(L"stable\\KeloVirtualCam.ax");
    record.addFile(L"3.8.0.4\\KeloTavi.exe");
    record.addFile(L"Check\\x.ax");
    record.addFile(L"thesis.doc.missing");
    record.addFolder(L"3.8.0.4");

    std::set<std::wstring> reported;
    removeInstalledFiles(m_folder, &record, [&](const std::wstring &path, bool removed) {
        EXPECT_TRUE(removed);
        reported.insert(path.substr(m_folder.size()));
    });
    for (const wchar_t *file : userFiles)
        EXPECT_EQ(readFile(m_folder + file), "user");
    for (const wchar_t *file : productFiles)
        EXPECT_FALSE(has(file));
    EXPECT_FALSE(has(L"3.8.0.4")) << "a folder the setup made goes with its run-time files";
    EXPECT_FALSE(has(L"Check")) << "a folder left empty goes";
    EXPECT_TRUE(has(L"Stable"));
    EXPECT_TRUE(has(L"emptyOfTheUser")) << "nothing was removed from it";
    EXPECT_EQ(reported, (std::set<std::wstring>{L"Launcher.xml", L"Stable\\KeloVirtualCam.ax",
                                                L"3.8.0.4\\KeloTavi.exe",
                                                L"3.8.0.4\\res\\runtime.log", L"Check\\x.ax"}));

    // A folder the setup made itself goes whole; so does an install without a record.
    put(L"mine.txt");
    CInstallRecord created;
    created.setFolderCreated(true);
    removeInstalledFiles(m_folder, &created);
    EXPECT_FALSE(has(L"mine.txt"));
    EXPECT_FALSE(has(L"photos"));
    put(L"a\\b.txt");
    removeInstalledFiles(m_folder, nullptr);
    EXPECT_FALSE(has(L"a"));
    EXPECT_TRUE(has(L"")) << "the install folder itself is the caller's";
}

TEST_F(InstallRecord, UninstallNeverEntersALink)
{
    const std::wstring links = buildPath(L"ktlinks");
    ASSERT_TRUE(fileExists(links + L"\\recordtree\\made\\link\\keep.txt"))
        << "the link fixture (made by ctest before this test) is missing";
    // Wine shows a Unix link to a file as a plain file and deletes its target with it: only
    // linked folders can be tried here.
    CInstallRecord record;
    record.addFolder(L"made");
    record.addFile(L"listed\\link");
    removeInstalledFiles(links + L"\\recordtree\\", &record);
    EXPECT_EQ(readFile(links + L"\\target\\keep.txt"), "keep\n");
    EXPECT_EQ(readFile(links + L"\\target\\sub\\deep.txt"), "deep\n");
}
