// The controller's decisions: install model and folder from the command line, and what
// each check and extraction result leads to, with windows (through a recording bridge)
// and in silent mode (the quit request left in the main thread's queue).
#include "setupv2/setup/tavisetupcontrol.h"

#include "setuptestsupport.h"
#include "setupv2/setup/itavisetupui.h"
#include "tests/support/polling.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/motimer.h"

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <thread>
#include <vector>

using namespace setuptest;

namespace {

class RecordingUI : public ITaviSetupUI
{
public:
    std::vector<std::wstring> calls;
    ITaviSetupControl *control = nullptr;

    void showCheckWindow() override { calls.push_back(L"showCheckWindow"); }
    void showSetupMainUI(const std::wstring &path) override { calls.push_back(L"showSetupMainUI " + path); }
    void setControl(ITaviSetupControl *c) override { control = c; }
    void onShowRetryUI() override { calls.push_back(L"onShowRetryUI"); }
    void onShowKeloRunning() override { calls.push_back(L"onShowKeloRunning"); }
    void onShowAxUsing() override { calls.push_back(L"onShowAxUsing"); }
    void showAxUsingBox() override { calls.push_back(L"showAxUsingBox"); }
    void onShowSetupExist() override { calls.push_back(L"onShowSetupExist"); }
    void onShowSetupInvalid() override { calls.push_back(L"onShowSetupInvalid"); }
    void onShowProgress(double fraction, const std::wstring &text) override
    {
        calls.push_back(L"onShowProgress " + std::to_wstring(static_cast<int>(fraction * 100)) + L" " + text);
    }
    void onPrepareShowMainUI(const std::wstring &path) override { calls.push_back(L"onPrepareShowMainUI " + path); }
    void onDecompressFinish() override { calls.push_back(L"onDecompressFinish"); }
    void onQuitSetup(TaviDecompressResult result) override
    {
        calls.push_back(L"onQuitSetup " + std::to_wstring(result));
    }
};

// The code of a pending quit request of this thread, or none.
bool takeQuit(int *code)
{
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return false;
    *code = static_cast<int>(msg.wParam);
    return true;
}

const int kNoQuit = 12345;

int quitCode()
{
    int code = kNoQuit;
    takeQuit(&code);
    return code;
}

} // namespace

class TaviSetupControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        int ignored;
        while (takeQuit(&ignored)) {
        }
    }

    static TaviInstallModel analyze(TaviSetupControl &control, const std::wstring &commandLine)
    {
        return control._analyzeInstallModel(commandLine);
    }
    static const std::wstring &setupPath(TaviSetupControl &control) { return control.setupPath; }
    static void setSilent(TaviSetupControl &control, bool silent) { control.silent = silent; }
};

TEST_F(TaviSetupControlTest, CommandLineChoosesModelAndFolder)
{
    const std::wstring defaultFolder = specialFolderPath(CSIDL_LOCAL_APPDATA) + L"\\marlo\\kelotavi";
    struct Case
    {
        const wchar_t *commandLine;
        TaviInstallModel model;
        std::wstring folder;
    };
    const std::vector<Case> cases = {
        {L"setup.exe -silence", IM_Silence, defaultFolder},
        {L"setup.exe -silence D:\\apps\\kt", IM_Silence, L"D:\\apps\\kt"},
        {L"setup.exe -silence=D:\\apps\\kt", IM_Silence, L"D:\\apps\\kt"},
        {L"\"C:\\dl\\setup.exe\" -silence \"D:\\my apps\\kt\"", IM_Silence, L"D:\\my apps\\kt"},
        // A folder name may hold "=": only the first one joins the switch to its folder.
        {L"setup.exe -silence=C:\\My=Apps\\kt", IM_Silence, L"C:\\My=Apps\\kt"},
        {L"setup.exe -silence C:\\My=Apps\\kt", IM_Silence, L"C:\\My=Apps\\kt"},
        {L"setup.exe -silence=\"D:\\my=apps\\k t\\\"", IM_Silence, L"D:\\my=apps\\k t\\"},
        {L"setup.exe -silence = D:\\apps\\kt", IM_Silence, L"D:\\apps\\kt"},
        {L"setup.exe -silence=", IM_Silence, defaultFolder},
        {L"setup.exe -Silence D:\\apps\\kt", IM_Normal, L""},
        {L"setup.exe", IM_Normal, L""},
    };
    for (const Case &c : cases) {
        RecordingUI ui;
        TaviSetupControl control(&ui);
        EXPECT_EQ(analyze(control, c.commandLine), c.model) << narrow(c.commandLine);
        EXPECT_EQ(setupPath(control), c.folder) << narrow(c.commandLine);
        EXPECT_EQ(control.isSilent(), c.model == IM_Silence);
        EXPECT_EQ(ui.control, static_cast<ITaviSetupControl *>(&control));
    }
}

TEST_F(TaviSetupControlTest, SilentResultsBecomeExitCodes)
{
    struct Case
    {
        const char *what;
        void (*report)(TaviSetupControl &);
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"setup exists", [](TaviSetupControl &c) { c.onCheckResult(CR_SetupExist); }, -1},
        {"setup invalid", [](TaviSetupControl &c) { c.onCheckResult(CR_SetupInvalid); }, -2},
        {"filter in use", [](TaviSetupControl &c) { c.onCheckResult(CR_SetupVirtualCamUsing); }, -6},
        {"program running", [](TaviSetupControl &c) { c.onKeloRunning(); }, -4},
        {"file failed", [](TaviSetupControl &c) { c.onDecompressFail(L"a.dll"); }, -5},
        {"install failed", [](TaviSetupControl &c) { c.onDecompressFinish(DR_DecompressInstallFailed); }, -5},
        {"component failed", [](TaviSetupControl &c) { c.onDecompressFinish(DR_DecompressComponentFailed); }, -5},
        {"download failed", [](TaviSetupControl &c) { c.onDecompressFinish(DR_DownloadComponentFailed); }, -5},
        {"unknown check result",
         [](TaviSetupControl &c) { c.onCheckResult(TaviCheckResult(7)); }, kNoQuit},
        {"unknown extraction result",
         [](TaviSetupControl &c) { c.onDecompressFinish(TaviDecompressResult(9)); }, kNoQuit},
        {"progress", [](TaviSetupControl &c) { c.onDecompressProgress(0.5, L"x"); }, kNoQuit},
    };
    for (const Case &c : cases) {
        RecordingUI ui;
        TaviSetupControl control(&ui);
        setSilent(control, true);
        c.report(control);
        EXPECT_EQ(quitCode(), c.exitCode) << c.what;
        if (c.exitCode == -6)
            EXPECT_EQ(ui.calls, std::vector<std::wstring>{L"showAxUsingBox"});
        else
            EXPECT_TRUE(ui.calls.empty()) << c.what;
    }
}

TEST_F(TaviSetupControlTest, SilentInvalidFolderQuitsWithMinusThree)
{
    for (const wchar_t *folder : {L"C:\\", L"relative\\kt", L"C:\\kt\\..\\windows"}) {
        TaviSetupControl control(nullptr);
        analyze(control, std::wstring(L"setup.exe -silence ") + folder);
        control.onCheckResult(CR_Success);
        EXPECT_EQ(quitCode(), -3) << narrow(folder);
    }
}

TEST_F(TaviSetupControlTest, InteractiveResultsGoToTheWindows)
{
    RecordingUI ui;
    TaviSetupControl control(&ui);
    control.setSetupPath(L"D:\\kt");
    control.onCheckResult(CR_Success);
    control.onCheckResult(CR_SetupExist);
    control.onCheckResult(CR_SetupInvalid);
    control.onCheckResult(TaviCheckResult(7));
    control.onKeloRunning();
    control.onDecompressProgress(0.45, L"正在解压文件：a.dll");
    control.onDecompressFail(L"a.dll");
    control.onDecompressFinish(DR_DecompressComponentFailed);
    control.onDecompressFinish(TaviDecompressResult(9));
    control.reservedCommand();
    const std::vector<std::wstring> expected = {
        L"onPrepareShowMainUI D:\\kt", L"onShowSetupExist", L"onShowSetupInvalid",
        L"onShowKeloRunning", L"onShowProgress 45 正在解压文件：a.dll", L"onShowRetryUI",
        L"onQuitSetup 2",
    };
    EXPECT_EQ(ui.calls, expected);
    EXPECT_EQ(quitCode(), kNoQuit);
}

TEST_F(TaviSetupControlTest, QuitFromAWorkerThreadEndsTheMainThreadsLoop)
{
    RecordingUI ui;
    TaviSetupControl control(&ui);
    std::thread worker([&control] { control.onCheckResult(CR_SetupVirtualCamUsing); });
    worker.join();
    EXPECT_EQ(quitCode(), -6);
}

TEST_F(TaviSetupControlTest, InteractiveRoadShowsTheCheckWindowThenAsksForTheMainWindow)
{
    MoApplication application;
    // The check window's view keeps a toolkit timer running on this thread.
    MoTimer viewTimer;
    viewTimer.start(30);
    RecordingUI ui;
    TaviSetupControl control(&ui);
    // This test program's command line has no silent switch.
    EXPECT_EQ(control.startSetup(), 0);
    ASSERT_EQ(ui.calls, std::vector<std::wstring>{L"showCheckWindow"});

    pumpUntil([&] { return ui.calls.size() >= 2; });
    const std::wstring defaultFolder = specialFolderPath(CSIDL_LOCAL_APPDATA) + L"\\marlo\\kelotavi";
    const std::vector<std::wstring> expected = {L"showCheckWindow",
                                                L"onPrepareShowMainUI " + defaultFolder};
    EXPECT_EQ(ui.calls, expected);
    EXPECT_FALSE(control.isSilent());
    EXPECT_EQ(quitCode(), kNoQuit);
    deleteDirectoryTree(defaultFolder);
}
