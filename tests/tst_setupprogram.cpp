// The built setup program, run as a child process under Wine: what a silent install
// leaves behind (files, registry, shortcuts, setup.ini, log) and its exit codes.
#include "setupv2/setup/tests/statisticsserver.h"

#include "setupv2/setup/tests/extracttestsupport.h"
#include "setupv2/setup/tests/setuptestsupport.h"

#include "base/ccomscope.h"
#include "tests/support/helperprocess.h"

#include <windows.h>
#include <shlobj.h>

#include <map>
#include <set>
#include <vector>

using namespace setuptest;

namespace {

const wchar_t kSetupMutex[] = L"{5A7E2C91-3B4D-4F18-9C62-8E1D0B7A4F35}";

std::wstring setupProgram()
{
    return buildPath(L"bin\\KeloTaviSetup.exe");
}

std::wstring productDataFolder()
{
    return specialFolderPath(CSIDL_APPDATA) + L"\\marlo\\kelotavi";
}

std::wstring defaultInstallFolder()
{
    return specialFolderPath(CSIDL_LOCAL_APPDATA) + L"\\marlo\\kelotavi";
}

std::wstring readLog()
{
    const std::string bytes = readFile(productDataFolder() + L"\\setup\\setupV2.log");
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
        s_startupEvent.reset(
            CreateEventW(nullptr, TRUE, TRUE, L"DEF_SINGLE_VARIDURO_EVENT_20140227"));
    }
    static void TearDownTestSuite() { s_startupEvent.reset(); }

    void SetUp() override { cleanUp(); }
    void TearDown() override { cleanUp(); }

    void cleanUp()
    {
        removeInstallTraces();
        deleteDirectoryTree(defaultInstallFolder());
        DeleteFileW((productDataFolder() + L"\\setup\\setupV2.log").c_str());
        DeleteFileW((productDataFolder() + L"\\setup.ini").c_str());
    }

    // Runs the program with the arguments and returns its exit code (bounded wait).
    static int runSetup(const std::wstring &arguments, const std::wstring &program = setupProgram())
    {
        const CProcess setup = startHelper(program, arguments);
        if (!setup.isValid()) {
            ADD_FAILURE() << "cannot start " << narrow(program) << ", error " << GetLastError();
            return 999;
        }
        const DWORD code = waitForExitCode(setup, 120000);
        if (code == STILL_ACTIVE) {
            ADD_FAILURE() << "setup did not end";
            return 999;
        }
        return static_cast<int>(code);
    }

    static void expectNothingInstalled()
    {
        EXPECT_FALSE(regKeyExists(HKEY_CURRENT_USER, kKeloKey));
        EXPECT_FALSE(regKeyExists(HKEY_CURRENT_USER, kComKey));
        EXPECT_FALSE(regKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
        EXPECT_FALSE(pathExists(specialFolderPath(CSIDL_DESKTOPDIRECTORY) + L"\\KeloTavi.lnk"));
    }

    static CHandle s_startupEvent;
    const CComScope m_com;
};

CHandle KeloTaviSetupTest::s_startupEvent;

TEST_F(KeloTaviSetupTest, SilentInstallLeavesTheProductBehind)
{
    TempFolder install(L"kt setup 安装");
    const std::wstring folder = install.path() + L"\\";
    ASSERT_EQ(runSetup(L"-silence \"" + install.path() + L"\""), 0);

    // The tree of the payload, without the environment check's copy.
    for (const wchar_t *file : {L"Launcher.xml", L"Uninstall.exe", L"3.8.0.4\\KeloTavi.exe",
                                L"3.8.0.4\\installstat.exe", L"3.8.0.4\\KeloVirtualCam.ax",
                                L"3.8.0.4\\ReleaseNotes.txt", L"3.8.0.4\\res\\aurae\\auraelist.xml"})
        EXPECT_TRUE(pathExists(folder + file)) << narrow(file);
    EXPECT_FALSE(pathExists(folder + L"Check"));
    // Every installed file has the bytes 7-Zip itself unpacks from the payload
    // (tst_payload_reference), at its own place or, for the copies the install makes, at the
    // place it was copied from; besides them only the install record and the folders.
    const std::wstring reference = buildPath(L"payloadreference\\install\\");
    const std::set<std::wstring> payload = kt::listTree(reference);
    ASSERT_EQ(payload.count(L"3.8.0.4\\KeloTavi.exe"), 1u) << "the payload unpacked by 7-Zip";
    std::map<std::wstring, std::wstring> sources
        = {{L"KeloTavi.exe", L"3.8.0.4\\KeloTavi.exe"},
           {L"Microsoft.VC90.CRT\\Microsoft.VC90.CRT.manifest",
            L"3.8.0.4\\Microsoft.VC90.CRT\\Microsoft.VC90.CRT.manifest"}};
    for (const std::wstring name : {L"KeloVirtualCam.ax", L"avcodec-53.dll", L"avutil-51.dll",
                                    L"mpasplitter.ax", L"swscale-2.dll"})
        sources[L"Stable\\" + name] = L"3.8.0.4\\" + name;
    std::set<std::wstring> expected
        = {L"InstallRecord.txt", L"install\\", L"Microsoft.VC90.CRT\\", L"Stable\\"};
    for (const std::wstring &entry : payload) {
        expected.insert(entry);
        if (entry.back() != L'\\')
            sources[entry] = entry;
    }
    for (const auto &[entry, source] : sources) {
        expected.insert(entry);
        std::string want, got;
        EXPECT_TRUE(readFile(reference + source, &want) && readFile(folder + entry, &got)
                    && got == want)
            << narrow(entry);
    }
    EXPECT_EQ(kt::listTree(folder), expected);

    const std::string ini = readFile(productDataFolder() + L"\\setup.ini");
    EXPECT_NE(ini.find("IfInstalled=0\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("NeedCleanOldVersion=1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("EnableShowGuideWindow=0\r\n"), std::string::npos) << ini;

    const std::wstring axFile = folder + L"Stable\\KeloVirtualCam.ax";
    expectInstallRegistry(folder, axFile, folder + L"3.8.0.4\\KeloTavi.exe");

    const std::wstring programs = specialFolderPath(CSIDL_PROGRAMS) + L"\\KeloTavi\\";
    const std::vector<std::pair<std::wstring, std::wstring>> links = {
        {specialFolderPath(CSIDL_DESKTOPDIRECTORY) + L"\\KeloTavi.lnk", folder + L"3.8.0.4\\KeloTavi.exe"},
        {programs + L"KeloTavi.lnk", folder + L"3.8.0.4\\KeloTavi.exe"},
        {specialFolderPath(CSIDL_STARTMENU) + L"\\KeloTavi.lnk", folder + L"3.8.0.4\\KeloTavi.exe"},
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
    const std::wstring regsvr = specialFolderPath(CSIDL_SYSTEM) + L"\\regsvr32.exe";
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
    EXPECT_TRUE(waitForProgramsBelow(install.path())) << "a program the setup started runs on";
}

TEST_F(KeloTaviSetupTest, SilentSwitchForms)
{
    {
        TempFolder install(L"kt-setup-equals");
        ASSERT_EQ(runSetup(L"-silence=" + install.path() + L"\\\\"), 0);
        EXPECT_EQ(regString(HKEY_CURRENT_USER, kKeloKey, L"InstallDir"), install.path() + L"\\");
        EXPECT_TRUE(pathExists(install / L"3.8.0.4\\KeloTavi.exe"));
        EXPECT_TRUE(waitForProgramsBelow(install.path()));
    }
    cleanUp();
    ASSERT_EQ(runSetup(L"-silence"), 0);
    EXPECT_EQ(regString(HKEY_CURRENT_USER, kKeloKey, L"InstallDir"), defaultInstallFolder() + L"\\");
    EXPECT_TRUE(pathExists(defaultInstallFolder() + L"\\3.8.0.4\\KeloTavi.exe"));
    EXPECT_TRUE(waitForProgramsBelow(defaultInstallFolder()));
}

TEST_F(KeloTaviSetupTest, AnotherRunningSetupGivesMinusOne)
{
    TempFolder install(L"kt setup second");
    install.remove();
    CHandle mutex(CreateMutexW(nullptr, FALSE, kSetupMutex));
    ASSERT_TRUE(mutex);
    EXPECT_EQ(runSetup(L"-silence \"" + install.path() + L"\""), -1);
    mutex.reset();
    EXPECT_FALSE(pathExists(install.path()));
    expectNothingInstalled();
}

TEST_F(KeloTaviSetupTest, RejectedFolderGivesMinusThreeAndWritesNothing)
{
    TempFolder sibling(L"kt setup sibling");
    for (const std::wstring &folder :
         {std::wstring(L"C:\\"), std::wstring(L"kt relative"), sibling.path() + L"\\..\\kt escaped"}) {
        EXPECT_EQ(runSetup(L"-silence \"" + folder + L"\""), -3) << narrow(folder);
        expectNothingInstalled();
        EXPECT_FALSE(pathExists(L"C:\\3.8.0.4"));
        EXPECT_FALSE(pathExists(L"C:\\Launcher.xml"));
    }
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    EXPECT_FALSE(pathExists(std::wstring(temp) + L"kt escaped"));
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

// A drive that fills up during the extraction: the install ends with its failure code,
// keeps no file cut short under its name and says in its log that the disk is full.
TEST_F(KeloTaviSetupTest, ADriveThatFillsUpFailsTheInstallAndKeepsNoCutFile)
{
    const std::wstring drive = buildPath(L"smalldrive") + L"\\";
    ULARGE_INTEGER size = {};
    ASSERT_TRUE(GetDiskFreeSpaceExW(drive.c_str(), nullptr, &size, nullptr)
                && size.QuadPart <= 2u << 20)
        << narrow(drive) << " is not the 1 MB drive that the test's CTest fixture mounts (as root)";
    const std::wstring folder = drive + L"product\\";
    deleteDirectoryTree(folder);

    // What the payload holds, installed where there is room.
    TempFolder reference(L"kt setup whole");
    ASSERT_EQ(runSetup(L"-silence \"" + reference.path() + L"\""), 0);
    removeInstallTraces();
    DeleteFileW((productDataFolder() + L"\\setup\\setupV2.log").c_str());

    EXPECT_EQ(runSetup(L"-silence \"" + folder + L"\""), -5);
    expectNothingInstalled();
    const std::set<std::wstring> written = kt::listTree(folder);
    EXPECT_LT(written.size(), kt::listTree(reference.pathWithSlash()).size()) << "the drive filled up";
    for (const std::wstring &entry : written) {
        if (entry.back() == L'\\')
            continue;
        std::string bytes;
        ASSERT_TRUE(readFile(folder + entry, &bytes)) << narrow(entry);
        EXPECT_EQ(bytes, readFile(reference / entry)) << narrow(entry) << " is not whole";
    }
    const std::wstring log = readLog();
    EXPECT_TRUE(contains(log, L"the disk is full")) << narrow(log);
    EXPECT_TRUE(contains(log, L"TaviSetupControl::onDecompressFinish, DR_DecompressInstallFailed."));
    deleteDirectoryTree(folder);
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
    EXPECT_TRUE(pathExists(folder + L"KeloTavi.exe"));
    EXPECT_TRUE(pathExists(folder + L"Microsoft.VC90.CRT\\Microsoft.VC90.CRT.manifest"));
    for (const wchar_t *name : {L"KeloVirtualCam.ax", L"mpasplitter.ax", L"avcodec-53.dll",
                                L"swscale-2.dll", L"avutil-51.dll"})
        EXPECT_TRUE(pathExists(folder + L"Stable\\" + name)) << narrow(name);
    EXPECT_EQ(regString(HKEY_CURRENT_USER, kKeloKey, L"AxFile"),
              folder + L"Stable\\KeloVirtualCam.ax");

    // Effect lists: the user had none, so the payload's list and files are copied.
    EXPECT_TRUE(pathExists(productDataFolder() + L"\\aurae" + L"\\auraelist.xml"));
    EXPECT_TRUE(pathExists(productDataFolder() + L"\\aurae" + L"\\animation\\heart.gif"));
    EXPECT_TRUE(pathExists(productDataFolder() + L"\\aurae" + L"\\animationbroadcast\\fireworks.gif"));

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
    deleteDirectoryTree(productDataFolder() + L"\\aurae");
}

TEST_F(KeloTaviSetupTest, AnUnreachableStatisticsServerStillEndsWithZero)
{
    actionstest::StatisticsServer silent(actionstest::StatisticsServer::Silent);
    SetEnvironmentVariableW(L"KELOTAVI_STAT_HOST", silent.host().c_str());
    TempFolder install(L"kt actions silent");
    // A setup waiting on the server for good would be ended by runSetup's bound, not give 0.
    EXPECT_EQ(runSetup(L"-silence \"" + install.path() + L"\""), 0);
    SetEnvironmentVariableW(L"KELOTAVI_STAT_HOST", L"127.0.0.1:9");
    deleteDirectoryTree(productDataFolder() + L"\\aurae");
}
