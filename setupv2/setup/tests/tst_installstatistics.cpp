#include "statisticsserver.h"

#include "base/chandle.h"
#include "base/fileutils.h"
#include "setupv2/setup/installstatistics.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <string>

using namespace actionstest;

namespace {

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

// What the two cost in time is measured in bench/statisticsrequest.cpp.
TEST(StatisticsRequest, AnUnreachableServerFailsTheRequest)
{
    // Nobody listens on the port: the request returns, failed.
    EXPECT_FALSE(sendStatisticsRequest(statisticsUrl(L"127.0.0.1:" + std::to_wstring(freePort()),
                                                     L"x"),
                                       1000));
}

TEST(StatisticsRequest, ASilentServerFailsTheRequestItStillHolds)
{
    // The server answers nothing as long as it lives: the request gives up on its own.
    StatisticsServer server(StatisticsServer::Silent);
    EXPECT_FALSE(sendStatisticsRequest(statisticsUrl(server.host(), L"x"), 1000));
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
    ASSERT_TRUE(CopyFileW(besideTest(L"helper_waitingprogram.exe").c_str(),
                          (folder / L"kelowizard.exe").c_str(), FALSE));
    // Waited for to its end: it has noted its end when the call returns.
    runUpdateWizard(folder.path() + L"\\", INFINITE);
    EXPECT_TRUE(pathExists(folder / L"kelowizard.exe.done"));

    // A wizard that waits for this test's event cannot end before the call returns: the
    // return proves the bound.
    DeleteFileW((folder / L"kelowizard.exe.done").c_str());
    const std::wstring name = L"kt-wizard-" + std::to_wstring(GetCurrentProcessId());
    const CHandle go(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    const CHandle started(CreateEventW(nullptr, TRUE, FALSE, (name + L"-started").c_str()));
    SetEnvironmentVariableW(L"KT_WIZARD_EVENT", name.c_str());
    runUpdateWizard(folder.path() + L"\\", 300);
    SetEnvironmentVariableW(L"KT_WIZARD_EVENT", nullptr);
    EXPECT_FALSE(pathExists(folder / L"kelowizard.exe.done"));
    // It was started all the same; let it end before its folder goes.
    EXPECT_EQ(WaitForSingleObject(started.get(), 60000), WAIT_OBJECT_0);
    SetEvent(go.get());
    EXPECT_TRUE(waitForFile(folder / L"kelowizard.exe.done"));
}

TEST(UpdateWizard, NoWizardNoWait)
{
    // Without a bound: a wait for a program that was never started would never end.
    TempFolder folder(L"nowizard");
    runUpdateWizard(folder.path() + L"\\", INFINITE);
    EXPECT_FALSE(pathExists(folder / L"kelowizard.exe.ran"));
}
