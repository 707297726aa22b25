// The built setup program, run as a child process under Wine: what a silent install
// leaves behind (files, registry, shortcuts, setup.ini, log) and its exit codes.
#include "statisticsserver.h"

#include "setuptestsupport.h"

#include <windows.h>
#include <shlobj.h>

#include <fstream>
#include <iterator>
#include <vector>

using namespace setuptest;

namespace {

const wchar_t kSetupMutex[] = L"{5A7E2C91-3B4D-4F18-9C62-8E1D0B7A4F35}";

std::wstring setupProgram()
{
    return fromUnix(KT_BINARY_DIR) + L"\\bin\\KeloTaviSetup.exe";
}

std::wstring productDataFolder()
{
    return specialFolder(CSIDL_APPDATA) + L"\\marlo\\kelotavi";
}

std::wstring defaultInstallFolder()
{
    return specialFolder(CSIDL_LOCAL_APPDATA) + L"\\marlo\\kelotavi";
}

std::string readBytes(const std::wstring &path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::wstring readLog()
{
    const std::string bytes = readBytes(productDataFolder() + L"\\setup\\setupV2.log");
    if (bytes.size() < 2)
        return std::wstring();
    return std::wstring(reinterpret_cast<const wchar_t *>(bytes.data() + 2), (bytes.size() - 2) / 2);
}

bool contains(const std::wstring &text, const std::wstring &part)
{
    return text.find(part) != std::wstring::npos;
}

} // namespace

class KeloTaviSetupTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Held signalled for the whole run, so each start waits 100 ms instead of 3 s.
        s_startupEvent = CreateEventW(nullptr, TRUE, TRUE, L"DEF_SINGLE_VARIDURO_EVENT_20140227");
    }
    static void TearDownTestSuite() { CloseHandle(s_startupEvent); }

    void SetUp() override
    {
        CoInitialize(nullptr);
        cleanUp();
    }
    void TearDown() override
    {
        cleanUp();
        CoUninitialize();
    }

    void cleanUp()
    {
        removeInstallTraces();
        TempFolder::removeTree(defaultInstallFolder());
        DeleteFileW((productDataFolder() + L"\\setup\\setupV2.log").c_str());
        DeleteFileW((productDataFolder() + L"\\setup.ini").c_str());
    }

    // Runs the program with the arguments and returns its exit code (bounded wait).
    static int runSetup(const std::wstring &arguments, const std::wstring &program = setupProgram())
    {
        std::wstring commandLine = L"\"" + program + L"\" " + arguments;
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        // Wine now and then fails a process start with an internal error when the machine
        // is loaded; the program never ran, so it is started again.
        BOOL started = FALSE;
        DWORD error = 0;
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            started = CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0,
                                     nullptr, nullptr, &startup, &process);
            error = started ? 0 : GetLastError();
            if (!started && error != ERROR_INTERNAL_ERROR)
                break;
            if (!started)
                Sleep(500);
        }
        if (!started) {
            ADD_FAILURE() << "cannot start " << narrow(program) << ", error " << error;
            return 999;
        }
        DWORD code = 999;
        if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &code);
        else
            ADD_FAILURE() << "setup did not end";
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return static_cast<int>(code);
    }

    static void expectNothingInstalled()
    {
        EXPECT_FALSE(regKeyExists(HKEY_CURRENT_USER, kKeloKey));
        EXPECT_FALSE(regKeyExists(HKEY_CURRENT_USER, kComKey));
        EXPECT_FALSE(regKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
        EXPECT_FALSE(exists(specialFolder(CSIDL_DESKTOPDIRECTORY) + L"\\KeloTavi.lnk"));
    }

    static HANDLE s_startupEvent;
};

HANDLE KeloTaviSetupTest::s_startupEvent = nullptr;

TEST_F(KeloTaviSetupTest, SilentInstallLeavesTheProductBehind)
{
    TempFolder install(L"kt setup 安装");
    const std::wstring folder = install.path() + L"\\";
    ASSERT_EQ(runSetup(L"-silence \"" + install.path() + L"\""), 0);

    // The tree of the payload, without the environment check's copy.
    for (const wchar_t *file : {L"Launcher.xml", L"Uninstall.exe", L"3.8.0.4\\KeloTavi.exe",
                                L"3.8.0.4\\installstat.exe", L"3.8.0.4\\KeloVirtualCam.ax",
                                L"3.8.0.4\\ReleaseNotes.txt", L"3.8.0.4\\res\\aurae\\auraelist.xml"})
        EXPECT_TRUE(exists(folder + file)) << narrow(file);
    EXPECT_FALSE(exists(folder + L"Check"));

    const std::string ini = readBytes(productDataFolder() + L"\\setup.ini");
    EXPECT_NE(ini.find("IfInstalled=0\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("NeedCleanOldVersion=1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("EnableShowGuideWindow=0\r\n"), std::string::npos) << ini;

    const std::wstring axFile = folder + L"Stable\\KeloVirtualCam.ax";
    expectInstallRegistry(folder, axFile, folder + L"3.8.0.4\\KeloTavi.exe");

    const std::wstring programs = specialFolder(CSIDL_PROGRAMS) + L"\\KeloTavi\\";
    const std::vector<std::pair<std::wstring, std::wstring>> links = {
        {specialFolder(CSIDL_DESKTOPDIRECTORY) + L"\\KeloTavi.lnk", folder + L"3.8.0.4\\KeloTavi.exe"},
        {programs + L"KeloTavi.lnk", folder + L"3.8.0.4\\KeloTavi.exe"},
        {specialFolder(CSIDL_STARTMENU) + L"\\KeloTavi.lnk", folder + L"3.8.0.4\\KeloTavi.exe"},
        {programs + L"卸载KeloTavi.lnk", folder + L"Uninstall.exe"},
    };
    for (const auto &[link, target] : links) {
        const LinkInfo info = readLink(link);
        EXPECT_TRUE(info.loaded) << narrow(link);
        EXPECT_EQ(info.target, target) << narrow(link);
        EXPECT_EQ(info.workingFolder, productDataFolder()) << narrow(link);
    }

    // regsvr32 from the system folder, with the placed filter's path quoted.
    const std::wstring log = readLog();
    const std::wstring regsvr = specialFolder(CSIDL_SYSTEM) + L"\\regsvr32.exe";
    EXPECT_TRUE(contains(log, L"TaviSetupCore::RegsvrAxCom, run \"" + regsvr + L"\" -s \"" + axFile
                                  + L"\", result is 1.")) << narrow(log);
    EXPECT_EQ(waitForStandIn(L"KeloVirtualCam.ax", L"DllRegisterServer"), axFile);

    for (const std::wstring &line :
         {L"Setup start, command line is -silence \"" + install.path() + L"\"",
          L"TaviSetupControl::_analyzeInstallModel, silence mode, setup path is " + install.path(),
          std::wstring(L"TaviSetupControl::startSetup, install model is 1."),
          std::wstring(L"Check step finish, return [CR_Success]."),
          std::wstring(L"TaviSetupControl::onDecompressFinish, DR_Success."),
          std::wstring(L"TaviSetupCore::doAfterDecompress, decompress finished."),
          std::wstring(L"Quit application, exit code is 0")})
        EXPECT_TRUE(contains(log, line)) << narrow(line);
    Sleep(300);
}

TEST_F(KeloTaviSetupTest, SilentSwitchForms)
{
    {
        TempFolder install(L"kt-setup-equals");
        ASSERT_EQ(runSetup(L"-silence=" + install.path() + L"\\\\"), 0);
        EXPECT_EQ(regString(HKEY_CURRENT_USER, kKeloKey, L"InstallDir"), install.path() + L"\\");
        EXPECT_TRUE(exists(install / L"3.8.0.4\\KeloTavi.exe"));
        Sleep(300);
    }
    cleanUp();
    ASSERT_EQ(runSetup(L"-silence"), 0);
    EXPECT_EQ(regString(HKEY_CURRENT_USER, kKeloKey, L"InstallDir"), defaultInstallFolder() + L"\\");
    EXPECT_TRUE(exists(defaultInstallFolder() + L"\\3.8.0.4\\KeloTavi.exe"));
    Sleep(300);
}

TEST_F(KeloTaviSetupTest, AnotherRunningSetupGivesMinusOne)
{
    TempFolder install(L"kt setup second");
    install.remove();
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kSetupMutex);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(runSetup(L"-silence \"" + install.path() + L"\""), -1);
    CloseHandle(mutex);
    EXPECT_FALSE(exists(install.path()));
    expectNothingInstalled();
}

TEST_F(KeloTaviSetupTest, RejectedFolderGivesMinusThreeAndWritesNothing)
{
    TempFolder sibling(L"kt setup sibling");
    for (const std::wstring &folder :
         {std::wstring(L"C:\\"), std::wstring(L"kt relative"), sibling.path() + L"\\..\\kt escaped"}) {
        EXPECT_EQ(runSetup(L"-silence \"" + folder + L"\""), -3) << narrow(folder);
        expectNothingInstalled();
        EXPECT_FALSE(exists(L"C:\\3.8.0.4"));
        EXPECT_FALSE(exists(L"C:\\Launcher.xml"));
    }
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    EXPECT_FALSE(exists(std::wstring(temp) + L"kt escaped"));
}

TEST_F(KeloTaviSetupTest, CorruptPayloadGivesMinusFiveAndNoRegistry)
{
    TempFolder work(L"kt setup corrupt");
    const std::wstring program = work / L"KeloTaviSetup.exe";
    ASSERT_TRUE(CopyFileW(setupProgram().c_str(), program.c_str(), FALSE));
    // A payload that starts like a 7z archive and then breaks off.
    const char garbage[] = "7z\xBC\xAF\x27\x1C\x00\x04 this is not the rest of an archive";
    HANDLE update = BeginUpdateResourceW(program.c_str(), FALSE);
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(UpdateResourceW(update, L"ZIP", MAKEINTRESOURCEW(101),
                                MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                const_cast<char *>(garbage), sizeof garbage));
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE));

    EXPECT_EQ(runSetup(L"-silence \"" + (work / L"product") + L"\"", program), -5);
    expectNothingInstalled();
    EXPECT_TRUE(contains(readLog(), L"TaviSetupControl::onDecompressFinish, DR_DecompressInstallFailed."));
}

// The install actions after extraction, with the statistics server on loopback.
TEST_F(KeloTaviSetupTest, SilentInstallRunsEveryInstallAction)
{
    actionstest::StatisticsServer server;
    SetEnvironmentVariableW(L"KELOTAVI_STAT_HOST", server.host().c_str());
    TempFolder install(L"kt actions");
    const std::wstring folder = install.path() + L"\\";
    ASSERT_EQ(runSetup(L"-silence \"" + install.path() + L"\""), 0);

    // Folder layout.
    EXPECT_TRUE(exists(folder + L"KeloTavi.exe"));
    EXPECT_TRUE(exists(folder + L"Microsoft.VC90.CRT\\Microsoft.VC90.CRT.manifest"));
    for (const wchar_t *name : {L"KeloVirtualCam.ax", L"mpasplitter.ax", L"avcodec-53.dll",
                                L"swscale-2.dll", L"avutil-51.dll"})
        EXPECT_TRUE(exists(folder + L"Stable\\" + name)) << narrow(name);
    EXPECT_EQ(regString(HKEY_CURRENT_USER, kKeloKey, L"AxFile"),
              folder + L"Stable\\KeloVirtualCam.ax");

    // Effect lists: the user had none, so the payload's list and files are copied.
    EXPECT_TRUE(exists(productDataFolder() + L"\\aurae" + L"\\auraelist.xml"));
    EXPECT_TRUE(exists(productDataFolder() + L"\\aurae" + L"\\animation\\heart.gif"));
    EXPECT_TRUE(exists(productDataFolder() + L"\\aurae" + L"\\animationbroadcast\\fireworks.gif"));

    // The statistics tool, with its parameter quoted once more by the process start.
    EXPECT_EQ(waitForStandIn(L"installstat.exe", L"CommandLine"),
              L"\"" + folder + L"3.8.0.4\\installstat.exe\" \"\"|3.8.0.4|1|i|0|1|\"\"");
    EXPECT_EQ(waitForStandIn(L"installstat.exe", L"WorkingFolder") + L"\\", folder);

    // The statistics request.
    const std::string request = server.requestLine();
    EXPECT_EQ(request.rfind("GET /KeloTaviInstall.php?mac=", 0), 0u) << request;
    EXPECT_EQ(request.find("mac=&"), std::string::npos) << "the machine id is made before the request";
    EXPECT_NE(request.find("&version=3.8.0.4&installed=1 HTTP/"), std::string::npos) << request;
    SetEnvironmentVariableW(L"KELOTAVI_STAT_HOST", L"127.0.0.1:9");
    TempFolder::removeTree(productDataFolder() + L"\\aurae");
}

TEST_F(KeloTaviSetupTest, AnUnreachableStatisticsServerStillEndsWithZero)
{
    actionstest::StatisticsServer silent(actionstest::StatisticsServer::Silent);
    SetEnvironmentVariableW(L"KELOTAVI_STAT_HOST", silent.host().c_str());
    TempFolder install(L"kt actions silent");
    const DWORD start = GetTickCount();
    EXPECT_EQ(runSetup(L"-silence \"" + install.path() + L"\""), 0);
    EXPECT_LT(GetTickCount() - start, 30000u);
    SetEnvironmentVariableW(L"KELOTAVI_STAT_HOST", L"127.0.0.1:9");
    TempFolder::removeTree(productDataFolder() + L"\\aurae");
}
