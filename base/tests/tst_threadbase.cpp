#include "base/cthreadbase.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <atomic>
#include <set>
#include <vector>

namespace {

class CountingWorker : public CThreadBase
{
public:
    ~CountingWorker() override { stop(); }
    void execute() override { ++runs; }
    std::atomic<int> runs{0};
};

// A body that keeps using its own members until asked to stop.
class PollingWorker : public CThreadBase
{
public:
    ~PollingWorker() override { stop(); }
    void execute() override
    {
        while (!isStopping()) {
            samples.push_back(static_cast<int>(samples.size()));
            Sleep(1);
        }
        finished = true;
    }
    std::vector<int> samples;
    bool finished = false;
};

// The ids of this process's threads.
std::set<DWORD> threadIds()
{
    std::set<DWORD> ids;
    const CHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more;
         more = Thread32Next(snapshot.get(), &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ids.insert(entry.th32ThreadID);
    return ids;
}

} // namespace

TEST(ThreadBase, NeverStartedOrStoppedTwice)
{
    CountingWorker w;
    w.wait();
    w.stop();
    w.stop();
    EXPECT_EQ(w.runs, 0);
    EXPECT_FALSE(w.isRunning());
}

TEST(ThreadBase, BodyRunsOnItsOwnThreadAndCanRestart)
{
    CountingWorker w;
    ASSERT_TRUE(w.start(0, false));
    w.wait();
    w.wait();
    EXPECT_EQ(w.runs, 1);
    w.stop();
    ASSERT_TRUE(w.start(7, false));
    EXPECT_EQ(w.startParam(), 7);
    w.stop();
    EXPECT_EQ(w.runs, 2);
    w.execute(); // the silent paths call the body directly
    EXPECT_EQ(w.runs, 3);
}

TEST(ThreadBase, SuspendedStartResumesOnWait)
{
    CountingWorker w;
    w.setResumeOnWait(true);
    const std::set<DWORD> before = threadIds();
    ASSERT_TRUE(w.start(0, true));
    // The new thread is held: suspending it once more finds it suspended already.
    int held = 0;
    for (const DWORD id : threadIds()) {
        if (before.count(id))
            continue;
        const CHandle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, id));
        ASSERT_TRUE(thread.isValid());
        held += SuspendThread(thread.get()) == 1;
        ResumeThread(thread.get());
    }
    EXPECT_EQ(held, 1);
    EXPECT_EQ(w.runs, 0);
    w.wait();
    EXPECT_EQ(w.runs, 1);
}

TEST(ThreadBase, StopJoinsABodyThatUsesItsMembers)
{
    for (int i = 0; i < 20; ++i) {
        auto *w = new PollingWorker;
        ASSERT_TRUE(w->start());
        Sleep(i % 3);
        w->stop();
        EXPECT_TRUE(w->finished);
        EXPECT_FALSE(w->isStopping());
        delete w;
    }
}

TEST(ThreadBase, DestructorOfARunningWorkerWaitsForTheBody)
{
    std::atomic<bool> done{false};
    struct SlowWorker : CThreadBase {
        explicit SlowWorker(std::atomic<bool> &d) : flag(d) {}
        ~SlowWorker() override { stop(); }
        void execute() override
        {
            Sleep(100);
            flag = true;
        }
        std::atomic<bool> &flag;
    };
    {
        SlowWorker w(done);
        ASSERT_TRUE(w.start());
    }
    EXPECT_TRUE(done);
}
