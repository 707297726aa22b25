// The controller's run models and routing, and the core's registry, shortcut and filter
// steps, with a test double in place of the windows' bridge.
#include <winsock2.h>

#include "setupv2/uninstall/itaviuninstallui.h"
#include "setupv2/uninstall/taviuninstallcontrol.h"
#include "setupv2/uninstall/taviuninstallcore.h"
#include "uninstalltest.h"

#include "base/chandle.h"
#include "tests/support/polling.h"
#include "toolkit/io/setupini.h"

#include <shlobj.h>

#include <algorithm>
#include <future>
#include <vector>

namespace {

class FakeUI : public ITaviUninstallUI
{
public:
    explicit FakeUI(std::vector<std::wstring> &calls) : m_calls(calls) {}
    int showPromptWindow() override { return record(L"showPromptWindow"), 0; }
    void showRunningPage(const std::wstring &) override { record(L"showRunningPage"); }
    void closePromptWindow() override { record(L"closePromptWindow"); }
    int showMainWindow() override { return record(L"showMainWindow"), 0; }
    void onDeleteProgress(const std::wstring &path, int count, int total) override
    {
        record(L"onDeleteProgress " + path + L" " + std::to_wstring(count) + L"/"
               + std::to_wstring(total));
    }
    void onCleanFinish() override { record(L"onCleanFinish"); }
    void setControl(ITaviUninstallControl *control) override
    {
        record(control ? L"setControl" : L"setControl null");
    }

private:
    void record(const std::wstring &call) { m_calls.push_back(call); }
    std::vector<std::wstring> &m_calls;
};


} // namespace

TEST(UninstallControl, RunModelTable)
{
    const std::wstring folder = freshFolder(L"control-models");
    fillInstallFolder(folder);
    const std::wstring bare = folder.substr(0, folder.size() - 1);
    const std::wstring quoted = L"\"" + bare + L"\"";
    const struct {
        std::wstring line;
        TaviRunModel model;
        bool pathStored;
    } cases[] = {
        {L"", RM_Normal, false},
        {L"\"C:\\kelotavi\\Uninstall.exe\"", RM_Normal, false},
        {L"-silence", RM_Silence, false},
        {L"-silence -delete -path " + quoted, RM_Silence, false},
        {L"-delete -silence -path " + quoted, RM_Silence, false},
        {L"-delete -path " + quoted, RM_Delete, true},
        {L"-path " + quoted + L" -delete", RM_Delete, true},
        {L"-silencedelete -path " + quoted, RM_SilenceDelete, true},
        {L"uninstall.exe -silencedelete -path " + quoted, RM_SilenceDelete, true},
        {L"-delete -path \"" + bare + L"-missing\"", RM_Normal, false},
        {L"-DELETE -path " + quoted, RM_Normal, false},
        {L"-Silence", RM_Normal, false},
        {L"-delete -path", RM_Normal, false},
        {L"-silencedelete " + quoted, RM_Normal, false},
        // Chosen, but refused by the folder check: the core keeps no folder.
        {L"-delete -path \"" + specialFolderPath(CSIDL_WINDOWS) + L"\"", RM_Delete, false},
        {L"-silencedelete -path C:\\", RM_SilenceDelete, false},
    };
    for (const auto &c : cases) {
        std::vector<std::wstring> calls;
        TaviUninstallControl control(new FakeUI(calls));
        EXPECT_EQ(control.analyzeRunModel(c.line), c.model) << c.line;
        EXPECT_EQ(control.core()->path(), c.pathStored ? folder : L"") << c.line;
        EXPECT_EQ(calls, std::vector<std::wstring>{L"setControl"});
    }
}

TEST(UninstallControl, WorkerReportsReachTheWindowsBridge)
{
    std::vector<std::wstring> calls;
    {
        TaviUninstallControl control(new FakeUI(calls));
        ITaviUninstallListener &listener = control;
        listener.onKeloTaviRunning();
        listener.onShowRunningPrompt();
        listener.onDeleteProgress(L"D:\\k\\a.txt", 50, 200);
        // No install folder: the check passing copies nothing and starts nothing.
        listener.onCheckPassed();
    }
    const std::vector<std::wstring> expected = {
        L"setControl", L"showRunningPage", L"showRunningPage",
        L"onDeleteProgress D:\\k\\a.txt 50/200", L"closePromptWindow"};
    EXPECT_EQ(calls, expected);
}

TEST(UninstallControl, DeleteModelDrivesTheProgressWindow)
{
    const std::wstring folder = freshFolder(L"control-delete");
    fillInstallFolder(folder);
    const std::wstring bare = folder.substr(0, folder.size() - 1);
    std::vector<std::wstring> calls;
    {
        TaviUninstallControl control(new FakeUI(calls));
        EXPECT_EQ(control.uninstall(L"-delete -path \"" + bare + L"\""), 0);
    }
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0], L"setControl");
    EXPECT_EQ(calls[1], L"showMainWindow");
    EXPECT_EQ(calls[2].rfind(L"onDeleteProgress " + folder + L"UnInstall.exe ", 0), 0u) << calls[2];
    EXPECT_EQ(calls[3].rfind(L"onDeleteProgress " + folder + L"3.6.0.2\\installstat.exe ", 0), 0u);
    EXPECT_EQ(calls.back(), L"onCleanFinish");
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::wstring &call) {
                                return call.find(L"KeloTavi.exe") != std::wstring::npos;
                            }),
              1);
    EXPECT_FALSE(pathExists(folder));
}

TEST(UninstallControl, SilentDeleteModelShowsAndReportsNothing)
{
    const std::wstring folder = freshFolder(L"control-silentdelete");
    fillInstallFolder(folder);
    std::vector<std::wstring> calls;
    {
        TaviUninstallControl control(new FakeUI(calls));
        EXPECT_EQ(control.uninstall(L"-silencedelete -path \"" + folder + L"\""), 0);
        EXPECT_FALSE(pathExists(folder)) << "deleted before uninstall returns";
    }
    EXPECT_EQ(calls, std::vector<std::wstring>{L"setControl"});
    MSG quit = {};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "quit request posted";
    EXPECT_EQ(quit.wParam, 0u);
}

TEST(UninstallControl, CleanFinishRemovesRegistryAndShortcutsThenTellsTheWindow)
{
    const std::wstring folder = L"D:\\Apps\\kelotavi\\";
    setValue(HKEY_CURRENT_USER, L"Software\\marlo\\kelotavi", L"InstallDir", folder);
    setValue(HKEY_CURRENT_USER, L"Software\\marlo\\com.kelo.kelotavi", L"InstallDir", folder);
    setValue(HKEY_CURRENT_USER, L"Software\\marlo\\other", L"Keep", L"1");
    setValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString", folder + L"Uninstall.exe");
    setValue(HKEY_CURRENT_USER, kUninstallKey, L"UninstallString", folder + L"Uninstall.exe");
    setValue(HKEY_CURRENT_USER, kRunKey, L"KeloTavi", folder + L"KeloTavi.exe");
    setValue(HKEY_CURRENT_USER, kRunKey, L"KtOtherProgram", L"C:\\other.exe");

    const std::wstring desktop = specialFolderPath(CSIDL_DESKTOPDIRECTORY) + L"\\KeloTavi.lnk";
    const std::wstring group = specialFolderPath(CSIDL_PROGRAMS) + L"\\KeloTavi\\";
    const std::wstring startMenu = specialFolderPath(CSIDL_STARTMENU) + L"\\KeloTavi.lnk";
    const std::wstring quickLaunch = specialFolderPath(CSIDL_APPDATA)
        + L"\\Microsoft\\Internet Explorer\\Quick Launch\\KeloTavi.lnk";
    for (const std::wstring &link : {desktop, group + L"KeloTavi.lnk",
                                     group + L"卸载KeloTavi.lnk", startMenu, quickLaunch})
        writeFile(link, "lnk");

    std::vector<std::wstring> calls;
    {
        TaviUninstallControl control(new FakeUI(calls));
        static_cast<ITaviUninstallListener &>(control).onCleanFinish();
    }
    EXPECT_EQ(calls.back(), L"onCleanFinish");
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, L"Software\\marlo\\kelotavi"));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, L"Software\\marlo\\com.kelo.kelotavi"));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, kUninstallKey)) << "where the setup wrote it";
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kUninstallKey));
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, kRunKey, L"KeloTavi"));
    EXPECT_TRUE(valueExists(HKEY_CURRENT_USER, kRunKey, L"KtOtherProgram"));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, L"Software\\marlo\\other"));
    EXPECT_FALSE(pathExists(desktop));
    EXPECT_FALSE(pathExists(group));
    EXPECT_FALSE(pathExists(startMenu));
    EXPECT_TRUE(pathExists(quickLaunch)) << "the quick-launch shortcut stays";

    // A second pass finds nothing and changes nothing.
    TaviUninstallCore core(nullptr);
    core.deleteRegeditInfo();
    core.deleteShortcut();
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, L"Software\\marlo\\other"));

    // The programs group stays while it holds a file of someone else.
    writeFile(group + L"KeloTavi.lnk", "lnk");
    writeFile(group + L"readme.txt", "mine");
    core.deleteShortcut();
    EXPECT_FALSE(pathExists(group + L"KeloTavi.lnk"));
    EXPECT_TRUE(pathExists(group + L"readme.txt"));

    DeleteFileW((group + L"readme.txt").c_str());
    RemoveDirectoryW(group.c_str());
    DeleteFileW(quickLaunch.c_str());
    RegDeleteValueW(HKEY_CURRENT_USER, kRunKey);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"KtOtherProgram");
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\marlo\\other");
}

namespace {

// The processes that have ever belonged to the job.
DWORD processesIn(const CHandle &job)
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
    if (!QueryInformationJobObject(job.get(), JobObjectBasicAccountingInformation, &accounting,
                                   sizeof(accounting), nullptr))
        return 0;
    return accounting.TotalProcesses;
}

} // namespace

TEST(UninstallCore, FilterIsUnregisteredThroughTheSystemRegsvr32)
{
    // A folder name outside the ANSI code page: the path must reach regsvr32 whole.
    const std::wstring folder = freshFolder(L"core-filter-\x0e01\x0e02");
    fillInstallFolder(folder);
    const std::wstring filter = folder + L"3.6.0.2\\KeloVirtualCam.ax";
    ASSERT_TRUE(CopyFileW(buildPath(L"setupv2\\demo\\standins\\KeloVirtualCam.ax").c_str(),
                          filter.c_str(), FALSE));
    const wchar_t *const record = L"Software\\KeloTaviDemo\\KeloVirtualCam.ax";
    RegDeleteKeyValueW(HKEY_CURRENT_USER, record, L"DllUnregisterServer");

    // This process and whatever it starts belong to a job, which counts them, ended ones too.
    const CHandle job(CreateJobObjectW(nullptr, nullptr));
    ASSERT_TRUE(AssignProcessToJobObject(job.get(), GetCurrentProcess()));
    const DWORD processesBefore = processesIn(job);

    TaviUninstallCore core(nullptr);
    ASSERT_TRUE(core.setPath(folder.substr(0, folder.size() - 1)));
    EXPECT_EQ(core.path(), folder);
    core.unRegsvrAxComM();
    EXPECT_GT(processesIn(job), processesBefore) << "regsvr32 started";

    wchar_t value[1024] = {};
    waitUntil([&] {
        DWORD size = sizeof(value) - sizeof(wchar_t);
        return RegGetValueW(HKEY_CURRENT_USER, record, L"DllUnregisterServer", RRF_RT_REG_SZ,
                            nullptr, value, &size)
            == ERROR_SUCCESS;
    });
    EXPECT_EQ(compareNoCase(value, filter), 0) << "unregistered file";

    // Without the filter file nothing is started (a start is over when the call returns).
    RegDeleteKeyValueW(HKEY_CURRENT_USER, record, L"DllUnregisterServer");
    DeleteFileW(filter.c_str());
    const DWORD processesWithFilter = processesIn(job);
    core.unRegsvrAxComM();
    EXPECT_EQ(processesIn(job), processesWithFilter) << "nothing started";
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, record, L"DllUnregisterServer"));
}

namespace {

// Accepts one connection on a loopback socket, reads the request head and answers 200.
std::string answerOneRequest(SOCKET listener)
{
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(listener, &ready);
    timeval limit = {10, 0};
    if (select(0, &ready, nullptr, nullptr, &limit) != 1)
        return "<no request>";
    SOCKET client = accept(listener, nullptr, nullptr);
    std::string head;
    char chunk[1024];
    int got = 0;
    while (head.find("\r\n\r\n") == std::string::npos
           && (got = recv(client, chunk, sizeof chunk, 0)) > 0)
        head.append(chunk, got);
    const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    send(client, answer, sizeof answer - 1, 0);
    closesocket(client);
    return head.substr(0, head.find(" HTTP/"));
}

} // namespace

TEST(UninstallCore, ReportsTheUninstallWithTheMachineId)
{
    const std::wstring ini = setupIniPath();
    const std::string saved = readFile(ini);
    ASSERT_TRUE(setIniValue("macId", "00E04C6F1A2B1234"));

    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
    int length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    listen(listener, 1);
    auto request = std::async(std::launch::async, answerOneRequest, listener);

    TaviUninstallCore core(nullptr);
    const std::wstring host = L"127.0.0.1:" + std::to_wstring(ntohs(address.sin_port));
    SetEnvironmentVariableW(L"KELOTAVI_STAT_HOST", host.c_str());
    core.sendInstallStastics();
    SetEnvironmentVariableW(L"KELOTAVI_STAT_HOST", L"127.0.0.1:1");
    EXPECT_EQ(request.get(),
              "GET /KeloTaviInstall.php?mac=00E04C6F1A2B1234&version=3.6.0.2&installed=0");
    closesocket(listener);
    WSACleanup();

    if (saved == "<missing>")
        DeleteFileW(ini.c_str());
    else
        writeFile(ini, saved);
}
