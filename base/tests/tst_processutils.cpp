#include "base/formatwidestring.h"
#include "base/processutils.h"
#include "tests/support/helperprocess.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One running helper_process with a window of class "KtHelperTop"; quits when destroyed.
class Helper
{
public:
    explicit Helper(bool loadFilter)
    {
        static int serial = 0;
        m_name = formatWideString(L"kt-proc-%lu-%d", GetCurrentProcessId(), ++serial);
        m_quit.reset(CreateEventW(nullptr, TRUE, FALSE, (m_name + L"-quit").c_str()));
        m_ready.reset(CreateEventW(nullptr, TRUE, FALSE, (m_name + L"-ready").c_str()));
        const std::wstring module = loadFilter ? besideTest(L"KeloVirtualCam.ax") : L"-";
        // The helper's window starts Wine's desktop process, which inherits the helper's
        // output: give it NUL, never the test runner's pipe (which would then stay open).
        SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
        const CHandle nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                      OPEN_EXISTING, 0, nullptr));
        m_process = startHelper(besideTest(L"helper_process.exe"),
                                m_name + L" \"" + module + L"\" KtHelperTop", nul.get());
        if (m_process.isValid()) {
            HANDLE waits[] = {m_ready.get(), m_process.process.get()};
            m_started = WaitForMultipleObjects(2, waits, FALSE, 60000) == WAIT_OBJECT_0;
        }
    }
    ~Helper()
    {
        SetEvent(m_quit.get());
        if (m_process.isValid())
            waitForExitCode(m_process);
    }
    Helper(const Helper &) = delete;
    Helper &operator=(const Helper &) = delete;

    bool started() const { return m_started; }
    DWORD pid() const { return m_process.id; }

private:
    std::wstring m_name;
    CHandle m_quit;
    CHandle m_ready;
    CProcess m_process;
    bool m_started = false;
};

} // namespace

TEST(Privileges, EnableKnownAndUnknownPrivileges)
{
    EXPECT_TRUE(enable_privilege(L"SeDebugPrivilege"));
    EXPECT_FALSE(enable_privilege(L"SeNoSuchPrivilege"));

    CHandle token;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                                 token.receive()));
    TOKEN_PRIVILEGES previous = {};
    EXPECT_TRUE(enable_token_privilege(token.get(), L"SeShutdownPrivilege", &previous));
    EXPECT_EQ(previous.PrivilegeCount <= 1, true);
}

TEST(Processes, HoldersOfAModuleAreFoundByName)
{
    Helper first(true);
    Helper second(true);
    Helper without(false);
    ASSERT_TRUE(first.started() && second.started() && without.started());

    // Letter case of the module name does not matter.
    EXPECT_TRUE(isModuleInProcess(first.pid(), L"helper_process.exe", L"KELOVIRTUALCAM.AX"));
    EXPECT_TRUE(isModuleInProcess(first.pid(), L"helper_process.exe", L"kernel32.dll"));
    EXPECT_FALSE(isModuleInProcess(without.pid(), L"helper_process.exe", L"KeloVirtualCam.ax"));
    EXPECT_FALSE(isModuleInProcess(GetCurrentProcessId(), L"self", L"KeloVirtualCam.ax"));
    // Process 0 is the idle process: a module snapshot of 0 would list this process's own.
    EXPECT_FALSE(isModuleInProcess(0, L"[System Process]", L"kernel32.dll"));

    std::vector<std::wstring> list = {L"stale"};
    ASSERT_TRUE(listProcessesUsingModule(L"kelovirtualcam.Ax", list));
    // Two instances of one program give two equal entries; the one without is absent.
    EXPECT_EQ(std::count(list.begin(), list.end(), std::wstring(L"helper_process.exe")), 2);
    EXPECT_EQ(list.size(), 2u);

    ASSERT_TRUE(listProcessesUsingModule(L"NoSuchModule.ax", list));
    EXPECT_TRUE(list.empty());
}

TEST(Processes, ModulesOfAnEndedProcessAreNotFound)
{
    DWORD pid = 0;
    {
        Helper gone(true);
        ASSERT_TRUE(gone.started());
        pid = gone.pid();
    }
    EXPECT_FALSE(isModuleInProcess(pid, L"helper_process.exe", L"KeloVirtualCam.ax"));
}

TEST(Windows, TopLevelWindowFoundByClassAndProcess)
{
    Helper first(false);
    Helper second(false);
    ASSERT_TRUE(first.started() && second.started());

    for (const Helper *helper : {&first, &second}) {
        HWND window = findProcessWindow(helper->pid(), L"kthelpertop");
        ASSERT_NE(window, nullptr);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        EXPECT_EQ(owner, helper->pid());
        EXPECT_EQ(GetParent(window), nullptr);
    }
    // Child windows are not top-level; other processes' windows do not count.
    EXPECT_EQ(findProcessWindow(first.pid(), L"KtHelperChild"), nullptr);
    EXPECT_EQ(findProcessWindow(GetCurrentProcessId(), L"KtHelperTop"), nullptr);
    EXPECT_EQ(findProcessWindow(first.pid(), L"KtHelperTo"), nullptr);
}
