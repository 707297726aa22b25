#include "base/chandle.h"
#include "base/cthreadbase.h"
#include "tests/support/polling.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/moelapsedtimer.h"
#include "toolkit/core/motimer.h"
#include "toolkit/core/motimerservicewindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

class Counter : public MoTrackable
{
public:
    void onTimeout()
    {
        ++count;
        thread = GetCurrentThreadId();
        if (action)
            action();
    }
    int count = 0;
    DWORD thread = 0;
    std::function<void()> action;
};

// How long an awaited outcome may take: generous, since a loaded machine delays every timer;
// the pump returns as soon as the outcome is there.
constexpr DWORD kOutcomeMs = 120000;

UINT_PTR WINAPI failingSetTimer(HWND, UINT_PTR, UINT, TIMERPROC)
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

MoTimerServiceWindow *service()
{
    return MoTimerServiceWindow::instance();
}

class Runner : public CThreadBase
{
public:
    explicit Runner(std::function<void()> body) : m_body(std::move(body)) {}
    ~Runner() override { stop(); }
    void execute() override { m_body(); }

private:
    std::function<void()> m_body;
};

// A worker starts a timer whose receiver stops it: its one timeout arrives on this thread.
void expectWorkerStartArrives()
{
    MoTimer timer;
    Counter counter;
    counter.action = [&] { timer.stop(); };
    timer.timeout.connect(&counter, &Counter::onTimeout);
    {
        Runner worker([&] { timer.start(20); });
        worker.start();
        worker.wait();
    }
    pumpUntil([&] { return counter.count >= 1; }, kOutcomeMs);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.thread, GetCurrentThreadId());
    EXPECT_FALSE(timer.isActive());
}

} // namespace

TEST(MoTimer, StartStopAndInactiveState)
{
    MoTimer timer;
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.interval(), -1);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    Counter counter;
    timer.timeout.connect(&counter, &Counter::onTimeout);
    timer.start(10);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 10);
    pumpUntil([&] { return counter.count >= 2; }, kOutcomeMs);
    EXPECT_GE(counter.count, 2);
    EXPECT_EQ(counter.thread, GetCurrentThreadId());
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.interval(), -1);
}

TEST(MoTimer, SameIntervalKeepsIdAndPhaseNewIntervalTakesAHigherId)
{
    MoTimer timer;
    Counter counter;
    timer.timeout.connect(&counter, &Counter::onTimeout);
    timer.start(150);
    const int id = timer.timerId();
    // Restarted with the same interval, it must keep its phase: its timeout falls due an
    // interval after the first start, however often it is restarted. A restart that postponed
    // it would never leave a timeout due right after a restart, so this loop would not end.
    const DWORD started = GetTickCount();
    MSG msg = {};
    bool due = false;
    while (!due && GetTickCount() - started < kOutcomeMs) {
        timer.start(150);
        due = PeekMessageW(&msg, service()->hwnd(), WM_TIMER, WM_TIMER, PM_REMOVE);
    }
    ASSERT_TRUE(due) << "no timeout due right after a restart";
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(id));
    DispatchMessageW(&msg);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(timer.timerId(), id);
    timer.start(30);
    EXPECT_GT(timer.timerId(), id);
    EXPECT_EQ(timer.interval(), 30);
}

TEST(MoTimer, ServiceWindowLivesWithTheRunningTimersAndIdsAreNotReused)
{
    MoTimer a, b;
    a.start(1000);
    const HWND window = service()->hwnd();
    ASSERT_NE(window, nullptr);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    EXPECT_STREQ(className, L"MoTimerServiceWindow");
    EXPECT_FALSE(IsWindowVisible(window));
    b.start(1000);
    EXPECT_EQ(service()->hwnd(), window);
    const int firstB = b.timerId();
    a.stop();
    EXPECT_TRUE(IsWindow(window));
    b.stop();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(service()->hwnd(), nullptr);

    a.start(1000);
    EXPECT_NE(service()->hwnd(), nullptr);
    EXPECT_GT(a.timerId(), firstB);
}

TEST(MoTimer, DestroyingAnActiveTimerRemovesIt)
{
    auto *timer = new MoTimer;
    timer->start(5);
    ASSERT_EQ(service()->timerCount(), 1);
    delete timer;
    EXPECT_EQ(service()->timerCount(), 0);
    EXPECT_EQ(service()->hwnd(), nullptr);
    EXPECT_TRUE(dispatchPostedMessages()); // a WM_TIMER already queued for the old id is ignored
}

TEST(MoTimer, TimeoutMayStopItsOwnTimer)
{
    MoTimer timer;
    Counter counter;
    counter.action = [&] { timer.stop(); };
    timer.timeout.connect(&counter, &Counter::onTimeout);
    timer.start(0);
    pumpUntil([&] { return counter.count >= 1; }, kOutcomeMs);
    EXPECT_EQ(counter.count, 1);
    EXPECT_FALSE(timer.isActive());
    // Were it still running, it would fire as often as another 0-ms timer does.
    MoTimer other;
    Counter otherCounter;
    other.timeout.connect(&otherCounter, &Counter::onTimeout);
    other.start(0);
    pumpUntil([&] { return otherCounter.count >= 3; }, kOutcomeMs);
    EXPECT_GE(otherCounter.count, 3);
    EXPECT_EQ(counter.count, 1);
}

TEST(MoTimer, FailedSetTimerIsNotStoredAndLeavesOtherTimersRunning)
{
    MoTimer running;
    Counter counter;
    running.timeout.connect(&counter, &Counter::onTimeout);
    running.start(10);
    MoTimer orphan;
    MoTimerServiceWindow::setSetTimerFunction(&failingSetTimer);
    orphan.start(10);
    const int result = orphan.timerId();
    MoTimerServiceWindow::setSetTimerFunction(nullptr);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(service()->timerCount(), 1);
    EXPECT_FALSE(orphan.isActive());
    EXPECT_EQ(orphan.interval(), -1);
    pumpUntil([&] { return counter.count >= 2; }, kOutcomeMs);
    EXPECT_GE(counter.count, 2);
    // The only timer failing leaves no window behind.
    running.stop();
    MoTimerServiceWindow::setSetTimerFunction(&failingSetTimer);
    orphan.start(10);
    MoTimerServiceWindow::setSetTimerFunction(nullptr);
    EXPECT_EQ(service()->hwnd(), nullptr);
}

TEST(MoTimer, StartFromAWorkerThreadRunsOnTheGuiThread)
{
    MoTimer keepAlive;
    keepAlive.start(1000); // the GUI thread's service window exists
    expectWorkerStartArrives();
}

TEST(MoTimer, DestroyedOnAWorkerThreadIsRemovedOnTheGuiThread)
{
    auto *timer = new MoTimer;
    Counter counter;
    timer->timeout.connect(&counter, &Counter::onTimeout);
    timer->start(1);
    // A WM_TIMER message for it is due, left in the queue.
    EXPECT_TRUE(waitUntil(
        [] {
            MSG msg;
            return PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE) != FALSE;
        },
        kOutcomeMs));
    {
        Runner worker([&] { delete timer; });
        worker.start();
        worker.wait();
    }
    pumpUntil([] { return service()->timerCount() == 0; }, kOutcomeMs);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(service()->timerCount(), 0);
    EXPECT_EQ(service()->hwnd(), nullptr);
}

TEST(MoTimer, StartFromAWorkerWhileNoTimerRunsArrives)
{
    {
        MoApplication app;
        EXPECT_TRUE(service()->isRequestRouteOpen());
        // The application's start-up timer ends; then no timer runs and no service window
        // exists.
        pumpUntil([] { return service()->timerCount() == 0; }, kOutcomeMs);
        ASSERT_EQ(service()->timerCount(), 0);
        ASSERT_EQ(service()->hwnd(), nullptr);

        expectWorkerStartArrives();
        EXPECT_EQ(service()->hwnd(), nullptr);
    }
    EXPECT_FALSE(service()->isRequestRouteOpen()) << "closed with the application";
}

TEST(MoTimer, DestroyedOnAWorkerWhileItsTimeoutRunsWaitsForIt)
{
    auto *timer = new MoTimer;
    Counter counter;
    const CHandle inTimeout(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<bool> timeoutDone{false};
    counter.action = [&] {
        SetEvent(inTimeout.get());
        Sleep(200);
        timeoutDone = true;
    };
    timer->timeout.connect(&counter, &Counter::onTimeout);
    timer->start(1);
    std::atomic<bool> deleted{false};
    std::atomic<bool> deletedAfterTimeout{false};
    Runner worker([&] {
        if (WaitForSingleObject(inTimeout.get(), 60000) != WAIT_OBJECT_0)
            return;
        delete timer;
        deletedAfterTimeout = timeoutDone.load();
        deleted = true;
    });
    worker.start();
    pumpUntil([&] { return deleted.load(); }, kOutcomeMs);
    worker.wait();
    ASSERT_TRUE(deleted.load());
    EXPECT_TRUE(deletedAfterTimeout.load());
    pumpUntil([] { return service()->timerCount() == 0; }, kOutcomeMs);
    EXPECT_EQ(service()->timerCount(), 0);
    EXPECT_EQ(service()->hwnd(), nullptr);
}

TEST(MoTimer, TimeoutMayDeleteItsOwnTimer)
{
    auto *timer = new MoTimer;
    Counter counter;
    counter.action = [&] { delete timer; };
    timer->timeout.connect(&counter, &Counter::onTimeout);
    timer->start(0);
    pumpUntil([&] { return counter.count >= 1; }, kOutcomeMs);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(service()->timerCount(), 0);
    EXPECT_EQ(service()->hwnd(), nullptr);
}

TEST(MoTimer, WorkerCreatesStartsAndDeletesTimersWhileTheGuiThreadRunsThem)
{
    Counter counter;
    const CHandle fired(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    counter.action = [&] {
        Sleep(1); // timeouts in flight while the worker deletes
        SetEvent(fired.get());
    };
    {
        MoTimer primer; // the receiver's liveness record is made on this thread
        primer.timeout.connect(&counter, &Counter::onTimeout);
    }
    std::atomic<int> cycles{0};
    Runner worker([&] {
        for (int i = 0; i < 400; ++i) {
            auto *timer = new MoTimer;
            timer->timeout.connect(&counter, &Counter::onTimeout);
            timer->start(i % 3);
            if (i % 4 == 1)
                timer->stop();
            Sleep(i % 10 == 0 ? 30 : i % 3);
            delete timer;
            ++cycles;
        }
        // However slow the machine, at least one timeout has arrived before the worker ends.
        auto *last = new MoTimer;
        last->timeout.connect(&counter, &Counter::onTimeout);
        last->start(0);
        while (counter.count == 0)
            WaitForSingleObject(fired.get(), kOutcomeMs);
        delete last;
    });
    worker.start();
    pumpUntil([&] { return !worker.isRunning(); }, 2 * kOutcomeMs);
    worker.wait();
    EXPECT_EQ(cycles.load(), 400);
    EXPECT_GT(counter.count, 0);
    pumpUntil([] { return service()->timerCount() == 0 && !service()->hwnd(); }, kOutcomeMs);
    EXPECT_EQ(service()->timerCount(), 0);
    EXPECT_EQ(service()->hwnd(), nullptr) << "no service window is left behind";
}

TEST(MoTickCount64, CountsWrapsOfTheThirtyTwoBitSource)
{
    static uint32_t ticks[] = {0xFFFFFF00u, 256u, 512u, 100u};
    static int next = 0;
    moSetTickCount32Source([] { return ticks[next++]; }, false);
    EXPECT_EQ(moTickCount64(), 0xFFFFFF00ull);
    EXPECT_EQ(moTickCount64(), (1ull << 32) + 256);
    EXPECT_EQ(moTickCount64(), (1ull << 32) + 512);
    EXPECT_EQ(moTickCount64(), (2ull << 32) + 100);
    moSetTickCount32Source(nullptr, true);
    const uint64_t now = moTickCount64();
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(GetTickCount64()), 1000.0);
}

TEST(MoElapsedTimer, ValidityAndElapsed)
{
    MoElapsedTimer timer;
    EXPECT_FALSE(timer.isValid());
    timer.start();
    EXPECT_TRUE(timer.isValid());
    const int64_t first = timer.elapsed();
    EXPECT_GE(first, 0);
    Sleep(80);
    EXPECT_GE(timer.elapsed(), first + 50); // the tick count moves in steps of about 16 ms
    timer.invalidate();
    EXPECT_FALSE(timer.isValid());
}
