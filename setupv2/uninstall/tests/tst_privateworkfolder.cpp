// The folder the uninstaller copies itself into before the copy deletes the install.
#include "base/clocalmemory.h"
#include "setupv2/uninstall/privateworkfolder.h"
#include "uninstalltest.h"

#include <sddl.h>

namespace {

struct Ace
{
    BYTE flags;
    ACCESS_MASK mask;
    std::wstring sid;
};

struct Descriptor
{
    bool isProtected = false;
    std::wstring owner;
    std::vector<Ace> aces;
};

std::wstring sidText(PSID sid)
{
    wchar_t *text = nullptr;
    if (!sid || !ConvertSidToStringSidW(sid, &text))
        return L"-";
    const CLocalMemory<wchar_t> owned(text);
    return text;
}

std::vector<Ace> acesOf(PACL acl)
{
    std::vector<Ace> aces;
    for (DWORD i = 0; acl && i < acl->AceCount; ++i) {
        void *raw = nullptr;
        if (!GetAce(acl, i, &raw))
            break;
        const auto *ace = static_cast<const ACCESS_ALLOWED_ACE *>(raw);
        EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        aces.push_back({ace->Header.AceFlags, ace->Mask,
                        sidText(const_cast<DWORD *>(&ace->SidStart))});
    }
    return aces;
}

Descriptor parse(const std::wstring &sddl)
{
    Descriptor parsed;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd,
                                                              nullptr))
        return parsed;
    const CLocalMemory<void> owned(sd);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(sd, &control, &revision);
    parsed.isProtected = (control & SE_DACL_PROTECTED) != 0;
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    GetSecurityDescriptorOwner(sd, &owner, &defaulted);
    parsed.owner = sidText(owner);
    BOOL present = FALSE;
    PACL dacl = nullptr;
    GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
    parsed.aces = acesOf(dacl);
    return parsed;
}

std::wstring freshName(const wchar_t *name)
{
    const std::wstring path = freshFolder(L"workfolder") + name;
    return path;
}

} // namespace

// Wine keeps no security descriptor for folders: what a folder is made with cannot be read
// back here, so the descriptor itself is checked, and that a folder is made with it.
TEST(PrivateWorkFolder, OnlySystemAndAdministratorsMayReachIt)
{
    // The tests run as an administrator.
    const Descriptor elevated = parse(PrivateWorkFolder::accessList());
    EXPECT_TRUE(elevated.isProtected) << "nothing is inherited from the user's data folder";
    EXPECT_EQ(elevated.owner, L"S-1-5-32-544") << "a process without elevation cannot own it";
    ASSERT_EQ(elevated.aces.size(), 2u) << "the user has no access";
    EXPECT_EQ(elevated.aces[0].sid, L"S-1-5-18");
    EXPECT_EQ(elevated.aces[1].sid, L"S-1-5-32-544");
    for (const Ace &ace : elevated.aces) {
        EXPECT_EQ(ace.mask, static_cast<ACCESS_MASK>(FILE_ALL_ACCESS));
        EXPECT_EQ(ace.flags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE)
            << "inherited by the copy and by anything made below";
    }

    const std::wstring path = freshName(L"{made}");
    PrivateWorkFolder folder;
    ASSERT_TRUE(folder.create(path));
    EXPECT_EQ(folder.path(), path);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(folder.addCopy(besideTest(L"helper_uninstallprobe.exe"), L"uninstall.exe"),
              path + L"\\uninstall.exe");
    EXPECT_EQ(readFile(path + L"\\uninstall.exe"),
              readFile(besideTest(L"helper_uninstallprobe.exe")));

    PrivateWorkFolder relative;
    EXPECT_FALSE(relative.create(L"setup\\{relative}"));
}

TEST(PrivateWorkFolder, HeldCopyCannotBeChangedYetStillStarts)
{
    clearRecordedCalls();
    const std::wstring path = freshName(L"{held}");
    {
        PrivateWorkFolder folder;
        ASSERT_TRUE(folder.create(path));
        const std::wstring copy = folder.addCopy(besideTest(L"helper_uninstallprobe.exe"),
                                                 L"uninstall.exe");
        ASSERT_FALSE(copy.empty());
        const CHandle writer(CreateFileW(copy.c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_FALSE(writer) << "the copy is open for writing";
        EXPECT_FALSE(MoveFileW(copy.c_str(), (path + L"\\moved.exe").c_str()));
        EXPECT_FALSE(DeleteFileW(copy.c_str()));
        EXPECT_FALSE(MoveFileW(path.c_str(), (path + L"-moved").c_str())) << "folder renamed";
        // The loader shares reading with the held copy.
        const CProcess process = startProgram(copy, L"uninstall.exe record");
        ASSERT_TRUE(process.isValid());
        EXPECT_EQ(WaitForSingleObject(process.process.get(), 60000), WAIT_OBJECT_0);
    }
    EXPECT_EQ(recordedCommandLine(L"uninstall.exe"), L"uninstall.exe record");
    EXPECT_TRUE(MoveFileW((path + L"\\uninstall.exe").c_str(), (path + L"\\moved.exe").c_str()))
        << "released with the object";
}

TEST(PrivateWorkFolder, NothingAlreadyAtTheNameIsUsed)
{
    const std::wstring folder = freshFolder(L"workfolder-taken");
    writeFile(folder + L"{folder}\\uninstall.exe", "planted");
    writeFile(folder + L"{file}", "planted");
    struct Case
    {
        const wchar_t *what;
        std::wstring path;
    };
    ASSERT_TRUE(pathExists(fixture(L"outside\\keep.txt")))
        << "the link fixture (made by ctest before this test) is missing";
    const Case cases[] = {{L"a folder", folder + L"{folder}"},
                          {L"a file", folder + L"{file}"},
                          {L"a link to a folder", fixture(L"worklink")},
                          {L"a link to nothing", fixture(L"workdangling")}};
    for (const Case &c : cases) {
        PrivateWorkFolder work;
        EXPECT_FALSE(work.create(c.path)) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << c.what;
        EXPECT_TRUE(work.addCopy(besideTest(L"helper_uninstallprobe.exe"), L"uninstall.exe")
                        .empty())
            << c.what;
    }
    EXPECT_EQ(readFile(folder + L"{folder}\\uninstall.exe"), "planted");
    EXPECT_EQ(readFile(folder + L"{file}"), "planted");
    EXPECT_FALSE(pathExists(fixture(L"outside\\uninstall.exe")));
    EXPECT_FALSE(pathExists(fixture(L"missing-target")));
}

TEST(PrivateWorkFolder, FolderReachedThroughALinkIsRefused)
{
    ASSERT_TRUE(pathExists(fixture(L"outside\\keep.txt")))
        << "the link fixture (made by ctest before this test) is missing";
    const std::wstring landed = fixture(L"outside\\{through}");
    RemoveDirectoryW(landed.c_str());
    PrivateWorkFolder work;
    EXPECT_FALSE(work.create(fixture(L"worklink\\{through}")));
    EXPECT_TRUE(work.addCopy(besideTest(L"helper_uninstallprobe.exe"), L"uninstall.exe").empty());
    EXPECT_FALSE(pathExists(landed)) << "the folder made at the link's target is removed";
}
