#include "base/cthreadbase.h"

#include <gtest/gtest.h>

#include <atomic>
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
    ASSERT_TRUE(w.start(0, true));
    Sleep(20);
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
