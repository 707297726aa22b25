#include "statisticsserver.h"

#include "actionstestsupport.h"

#include "base/chandle.h"
#include "base/processutils.h"
#include "setupv2/setup/installstatistics.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>

using namespace actionstest;

namespace {

// The running process started from path, or an empty handle.
CHandle openProcess(const std::wstring &path)
{
    const CHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    if (!snapshot.isValid() || !Process32FirstW(snapshot.get(), &entry))
        return CHandle();
    do {
        CHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                    entry.th32ProcessID));
        if (process.isValid() && _wcsicmp(processImagePath(process.get()).c_str(), path.c_str()) == 0)
            return process;
    } while (Process32NextW(snapshot.get(), &entry));
    return CHandle();
}

// A loopback port nobody listens on.
int freePort()
{
    int port = 0;
    closesocket(loopbackSocket(port));
    return port;
}

} // namespace

TEST(Installstat, ProgramAndParameter)
{
    EXPECT_EQ(installstatProgram(L"C:\\Kelo\\"), L"C:\\Kelo\\3.8.0.4\\installstat.exe");
    EXPECT_EQ(installstatParameter(0, 1), L"\"|3.8.0.4|1|i|0|1|\"");
    EXPECT_EQ(installstatParameter(-12, 0), L"\"|3.8.0.4|1|i|-12|0|\"");
}

TEST(StatisticsRequest, UrlEncodesItsValues)
{
    EXPECT_EQ(statisticsUrl(L"stat.example", L"00-1A-2B_7"),
              L"http://stat.example/KeloTaviInstall.php?mac=00-1A-2B_7&version=3.8.0.4"
              L"&installed=1");
    EXPECT_EQ(statisticsUrl(L"h", L""), L"http://h/KeloTaviInstall.php?mac=&version=3.8.0.4"
                                        L"&installed=1");
    EXPECT_EQ(encodeQueryValue(L"a&b=c d#\u00e9/"), L"a%26b%3Dc%20d%23%C3%A9%2F");
}

TEST(StatisticsRequest, TheServerReceivesTheGet)
{
    StatisticsServer server;
    EXPECT_TRUE(sendStatisticsRequest(statisticsUrl(server.host(), L"AB&installed=0")));
    EXPECT_EQ(server.requestLine(), "GET /KeloTaviInstall.php?mac=AB%26installed%3D0"
                                    "&version=3.8.0.4&installed=1 HTTP/1.0");
}

TEST(StatisticsRequest, AnUnreachableServerCostsBoundedTime)
{
    const DWORD start = GetTickCount();
    EXPECT_FALSE(sendStatisticsRequest(statisticsUrl(L"127.0.0.1:" + std::to_wstring(freePort()),
                                                     L"x"),
                                       1000));
    EXPECT_LT(GetTickCount() - start, 8000u);
}

TEST(StatisticsRequest, ASilentServerCostsBoundedTime)
{
    StatisticsServer server(StatisticsServer::Silent);
    const DWORD start = GetTickCount();
    EXPECT_FALSE(sendStatisticsRequest(statisticsUrl(server.host(), L"x"), 1000));
    EXPECT_LT(GetTickCount() - start, 6000u);
}

TEST(StatisticsHost, IsASetting)
{
    SetEnvironmentVariableW(kStatisticsHostVariable, nullptr);
    EXPECT_EQ(statisticsHost(), kStatisticsHost);
    SetEnvironmentVariableW(kStatisticsHostVariable, L"127.0.0.1:8080");
    EXPECT_EQ(statisticsHost(), L"127.0.0.1:8080");
    SetEnvironmentVariableW(kStatisticsHostVariable, nullptr);
}

// The wizard is waited for to its end, but never longer than the bound.
TEST(UpdateWizard, WaitedForWithABound)
{
    TempFolder folder(L"wizard");
    const std::wstring program = folder / L"kelowizard.exe";
    ASSERT_TRUE(CopyFileW(besideThisProgram(L"helper_waitingprogram.exe").c_str(), program.c_str(),
                          FALSE));
    SetEnvironmentVariableW(L"KT_WIZARD_MS", L"0");
    runUpdateWizard(folder.path() + L"\\", 300000);
    SetEnvironmentVariableW(L"KT_WIZARD_MS", nullptr);
    EXPECT_TRUE(exists(program + L".ran"));

    // Held until the test lets it go, so only the bound can end the wait.
    DeleteFileW((program + L".ran").c_str());
    const std::wstring name = L"kt-wizard-" + std::to_wstring(GetCurrentProcessId());
    const CHandle release(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    ASSERT_TRUE(release.isValid());
    SetEnvironmentVariableW(L"KT_WIZARD_EVENT", name.c_str());
    runUpdateWizard(folder.path() + L"\\", 300);
    SetEnvironmentVariableW(L"KT_WIZARD_EVENT", nullptr);
    const CHandle wizard = openProcess(program);
    ASSERT_TRUE(wizard.isValid());
    EXPECT_EQ(WaitForSingleObject(wizard.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(release.get());
    EXPECT_EQ(WaitForSingleObject(wizard.get(), 300000), WAIT_OBJECT_0);
    EXPECT_TRUE(exists(program + L".ran"));
}

TEST(UpdateWizard, NoWizardNoWait)
{
    TempFolder folder(L"nowizard");
    const DWORD start = GetTickCount();
    runUpdateWizard(folder.path() + L"\\", 10000);
    EXPECT_LT(GetTickCount() - start, 2000u);
}
