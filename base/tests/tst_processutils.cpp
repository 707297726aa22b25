#include "base/formatwidestring.h"
#include "base/processutils.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::wstring binFolder()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder = self;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

// One running helper_process with a window of class "KtHelperTop"; quits when destroyed.
class Helper
{
public:
    explicit Helper(bool loadFilter)
    {
        static int serial = 0;
        m_name = formatWideString(L"kt-proc-%lu-%d", GetCurrentProcessId(), ++serial);
        m_quit = CreateEventW(nullptr, TRUE, FALSE, (m_name + L"-quit").c_str());
        m_ready = CreateEventW(nullptr, TRUE, FALSE, (m_name + L"-ready").c_str());
        const std::wstring module = loadFilter ? binFolder() + L"KeloVirtualCam.ax" : L"-";
        std::wstring command = formatWideString(L"\"%shelper_process.exe\" %s \"%s\" KtHelperTop",
                                                binFolder().c_str(), m_name.c_str(),
                                                module.c_str());
        // The helper's window starts Wine's desktop process, which inherits the helper's
        // output: give it NUL, never the test runner's pipe (which would then stay open).
        SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
        HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                                 0, nullptr);
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = si.hStdOutput = si.hStdError = nul;
        const BOOL created = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                                            nullptr, nullptr, &si, &m_process);
        CloseHandle(nul);
        if (created) {
            CloseHandle(m_process.hThread);
            HANDLE waits[] = {m_ready, m_process.hProcess};
            m_started = WaitForMultipleObjects(2, waits, FALSE, 10000) == WAIT_OBJECT_0;
        }
    }
    ~Helper()
    {
        SetEvent(m_quit);
        if (m_process.hProcess) {
            if (WaitForSingleObject(m_process.hProcess, 5000) != WAIT_OBJECT_0)
                TerminateProcess(m_process.hProcess, 1);
            CloseHandle(m_process.hProcess);
        }
        CloseHandle(m_ready);
        CloseHandle(m_quit);
    }
    Helper(const Helper &) = delete;
    Helper &operator=(const Helper &) = delete;

    bool started() const { return m_started; }
    DWORD pid() const { return m_process.dwProcessId; }

private:
    std::wstring m_name;
    HANDLE m_quit = nullptr;
    HANDLE m_ready = nullptr;
    PROCESS_INFORMATION m_process = {};
    bool m_started = false;
};

} // namespace

TEST(Privileges, EnableKnownAndUnknownPrivileges)
{
    EXPECT_TRUE(enable_privilege(L"SeDebugPrivilege"));
    EXPECT_FALSE(enable_privilege(L"SeNoSuchPrivilege"));

    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES previous = {};
    EXPECT_TRUE(enable_token_privilege(token, L"SeShutdownPrivilege", &previous));
    EXPECT_EQ(previous.PrivilegeCount <= 1, true);
    CloseHandle(token);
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
