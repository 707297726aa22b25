// The environment check: the single-instance mutex, the silent shortcut, and the
// interactive run whose 1000 ms step runs on the GUI thread after the filter was
// extracted into "Check". This program carries the demo payload as its resource.
#include "setupv2/setup/tavisetupchecker.h"

#include "setuptestsupport.h"
#include "setupv2/setup/itavisetuplistener.h"
#include "setupv2/setup/tavisetupresult.h"
#include "tests/support/polling.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/motimerservicewindow.h"

#include <windows.h>

#include <atomic>

using namespace setuptest;

namespace {

const wchar_t kSetupMutex[] = L"{5A7E2C91-3B4D-4F18-9C62-8E1D0B7A4F35}";

class CheckListener : public ITaviSetupListener
{
public:
    explicit CheckListener(bool silentMode) : silent(silentMode) {}

    void onCheckResult(TaviCheckResult r) override
    {
        threadId = GetCurrentThreadId();
        result = r;
        ++reports;
    }
    void onKeloRunning() override {}
    void onDecompressProgress(double, const std::wstring &) override {}
    void onDecompressFail(const std::wstring &) override {}
    void onDecompressFinish(TaviDecompressResult) override {}
    bool isSilent() override { return silent; }

    // Runs this thread's messages until a report arrives; the elapsed time.
    DWORD pumpUntilReported()
    {
        const DWORD start = GetTickCount();
        pumpUntil([this] { return reports > 0; });
        return GetTickCount() - start;
    }

    bool silent;
    std::atomic<int> reports{0};
    std::atomic<int> result{-1};
    std::atomic<DWORD> threadId{0};
};

// A checker on a fresh install folder, reporting to its own listener.
struct CheckRun
{
    CheckRun(const wchar_t *folderName, bool silent) : install(folderName), listener(silent)
    {
        checker.setListener(&listener);
        checker.setSetupPath(install.path() + L"\\");
    }

    TempFolder install;
    CheckListener listener;
    TaviSetupChecker checker;
};

} // namespace

// The application makes this thread the GUI thread that runs the toolkit's timers.
class TaviSetupCheckerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_application = new MoApplication; }
    static void TearDownTestSuite() { delete s_application; }
    static MoApplication *s_application;
};

MoApplication *TaviSetupCheckerTest::s_application = nullptr;

// A mutex of that name makes every mode report another setup, whether this process has
// held it since an earlier successful check or not: the cases run in any order.
TEST_F(TaviSetupCheckerTest, AnotherSetupsMutexIsReportedFirstInEveryMode)
{
    const CHandle other(CreateMutexW(nullptr, FALSE, kSetupMutex));
    ASSERT_TRUE(other);
    for (bool silent : {true, false}) {
        CheckRun run(L"kt checker exists", silent);
        run.checker.start(false, false);
        EXPECT_EQ(run.listener.result, CR_SetupExist);
        EXPECT_EQ(run.listener.reports, 1);
        EXPECT_FALSE(pathExists(run.install / L"Check"));
    }
}

// The first successful check of a process keeps the mutex until the process ends: whichever
// case got there first, a later check reports another setup, on the caller's thread.
TEST_F(TaviSetupCheckerTest, ASuccessfulCheckKeepsItsMutexForEveryLaterCheck)
{
    CheckRun first(L"kt checker first", true);
    first.checker.start(false, false);
    EXPECT_EQ(first.listener.reports, 1);
    EXPECT_EQ(first.listener.threadId, GetCurrentThreadId());
    EXPECT_TRUE(CHandle(OpenMutexW(SYNCHRONIZE, FALSE, kSetupMutex)).isValid());

    CheckRun later(L"kt checker later", true);
    later.checker.start(false, false);
    EXPECT_EQ(later.listener.result, CR_SetupExist);
    EXPECT_EQ(later.listener.threadId, GetCurrentThreadId());
}

TEST_F(TaviSetupCheckerTest, SilentCheckSucceedsAtOnceWithoutCheckFolder)
{
    CheckRun run(L"kt checker silent", true);
    // A retry skips the mutex test, which an earlier successful check of this process fails;
    // the worker reports itself, no step on the GUI thread.
    ASSERT_TRUE(run.checker.start(true, true));
    run.checker.stopTaskThread();
    EXPECT_EQ(run.listener.reports, 1);
    EXPECT_EQ(run.listener.result, CR_Success);
    EXPECT_NE(run.listener.threadId, GetCurrentThreadId());
    EXPECT_FALSE(pathExists(run.install / L"Check"));
}

TEST_F(TaviSetupCheckerTest, InteractiveStepRunsOnTheGuiThreadAndARetryAnswersAtOnce)
{
    // The check window's view runs a timer of its own, so the timer service window
    // exists on this thread when the worker arms the step.
    MoTimer viewTimer;
    viewTimer.start(30);
    CheckRun run(L"kt checker 交互", false);
    TaviSetupChecker &checker = run.checker;
    CheckListener &listener = run.listener;

    // A retry skips the mutex test (which an earlier successful check would fail).
    ASSERT_TRUE(checker.start(true, true));
    const DWORD elapsed = listener.pumpUntilReported();
    ASSERT_EQ(listener.reports, 1);
    EXPECT_EQ(listener.result, CR_Success);
    EXPECT_EQ(listener.threadId, GetCurrentThreadId());
    EXPECT_GE(elapsed, 900u);
    EXPECT_TRUE(pathExists(run.install / L"Check\\KeloVirtualCam.ax"));

    checker.stopTaskThread();
    ASSERT_TRUE(checker.start(true, true));
    checker.stopTaskThread();
    EXPECT_EQ(listener.reports, 2);
    EXPECT_EQ(listener.result, CR_Success);
    EXPECT_NE(listener.threadId, GetCurrentThreadId());
}

TEST_F(TaviSetupCheckerTest, DestroyedCheckerNeverReportsLate)
{
    CheckListener listener(false);
    {
        CheckRun run(L"kt checker stopped", false);
        run.checker.setListener(&listener);
        ASSERT_TRUE(run.checker.start(true, true));
        run.checker.stopTaskThread();
    }
    // Its thread has ended and the checker is gone: a late report could only come from what
    // is already queued or from a timer it left running.
    EXPECT_TRUE(dispatchPostedMessages());
    EXPECT_EQ(listener.reports, 0);
    const MoTimerServiceWindow *timers = MoTimerServiceWindow::instance();
    EXPECT_EQ(timers ? timers->timerCount() : 0, 0);
}
