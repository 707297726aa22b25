// The running-program checker, with its question and its process end behind seams.
#include "setupv2/uninstall/taviuninstallchecker.h"
#include "recordinglistener.h"
#include "uninstalltest.h"

#include <functional>
#include <memory>

namespace {

class TestChecker : public TaviUninstallChecker
{
public:
    ~TestChecker() override { stop(); }

    std::function<int(const std::wstring &)> answer = [](const std::wstring &) { return IDNO; };
    std::vector<std::wstring> questions;
    std::atomic<int> ended{0};

protected:
    int askUser(const std::wstring &text) override
    {
        questions.push_back(text);
        return answer(text);
    }
    void endProcess() override { ++ended; }
};

std::wstring fakeFilter()
{
    return besideTest(L"KeloVirtualCam.ax");
}

} // namespace

TEST(UninstallChecker, WithoutListenerPassesWithoutLooking)
{
    Probe program(freshFolder(L"check-nolistener") + L"KeloTavi.exe", L"kt-uninst-nolistener");
    ASSERT_TRUE(program.started());
    TestChecker checker;
    checker.start(false);
    EXPECT_EQ(checker.ended.load(), 0);
    EXPECT_TRUE(checker.questions.empty());
}

TEST(UninstallChecker, PassesWhenNothingRunsAndIgnoresOtherCase)
{
    Probe other(freshFolder(L"check-case") + L"kelotavi.exe", L"kt-uninst-case");
    ASSERT_TRUE(other.started());
    RecordingListener listener;
    TestChecker checker;
    checker.setListener(&listener);
    checker.start(false);
    EXPECT_EQ(listener.running.load(), 0);
    EXPECT_EQ(listener.passed.load(), 1);
    EXPECT_EQ(checker.ended.load(), 0);
}

TEST(UninstallChecker, RunningProgramWaitsAndRetryChecksAgainInTheSamePass)
{
    // Started from any folder, the program still blocks the uninstall.
    auto program = std::make_unique<Probe>(freshFolder(L"check-running") + L"KeloTavi.exe",
                                           L"kt-uninst-running");
    ASSERT_TRUE(program->started());
    RecordingListener listener;
    TestChecker checker;
    checker.setListener(&listener);
    checker.start(true);
    // A pass that did not wait for the user would report again before the retry below: the
    // counts read at each retry and once the thread has ended show it.
    ASSERT_TRUE(RecordingListener::waitFor(listener.running, 1));
    EXPECT_TRUE(checker.isRunning()) << "waits for the user";
    EXPECT_EQ(listener.running.load(), 1);

    checker.start(true);  // "重试" while still running: one more look, no second thread
    ASSERT_TRUE(RecordingListener::waitFor(listener.running, 2));
    EXPECT_EQ(listener.running.load(), 2);
    EXPECT_EQ(listener.passed.load(), 0);

    program.reset();
    checker.start(true);
    ASSERT_TRUE(RecordingListener::waitFor(listener.passed, 1));
    checker.wait();
    EXPECT_EQ(listener.running.load(), 2);
    EXPECT_EQ(checker.ended.load(), 0);
}

TEST(UninstallChecker, StoppingAWaitingPassEndsTheUninstaller)
{
    Probe program(freshFolder(L"check-stop") + L"KeloTavi.exe", L"kt-uninst-stop");
    ASSERT_TRUE(program.started());
    RecordingListener listener;
    TestChecker checker;
    checker.setListener(&listener);
    checker.start(true);
    ASSERT_TRUE(RecordingListener::waitFor(listener.running, 1));
    checker.stop();
    EXPECT_EQ(checker.ended.load(), 1);
    EXPECT_EQ(listener.passed.load(), 0);
}

TEST(UninstallChecker, FilterUsersAreListedAndNoEndsTheUninstaller)
{
    const std::wstring folder = freshFolder(L"check-filter");
    Probe first(folder + L"kt_axuser_a.exe", L"kt-uninst-axa", fakeFilter());
    Probe second(folder + L"kt_axuser_b.exe", L"kt-uninst-axb", fakeFilter());
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(second.started());
    RecordingListener listener;
    TestChecker checker;
    checker.setListener(&listener);
    checker.start(false);

    ASSERT_EQ(checker.questions.size(), 1u);
    const std::wstring &text = checker.questions[0];
    EXPECT_EQ(text.rfind(L"检测到以下程序正在使用keloTavi虚拟摄像头，请先关闭以下程序:\r\n\r\n[", 0), 0u);
    EXPECT_NE(text.find(L"kt_axuser_a.exe\nkt_axuser_b.exe"), std::wstring::npos) << "one per line";
    const std::wstring tail = L"]\r\n\r\n点击“是”重试，点击“否”退出卸载程序。";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(checker.ended.load(), 1);
    EXPECT_EQ(listener.passed.load(), 0);
}

TEST(UninstallChecker, YesLooksAgain)
{
    const std::wstring folder = freshFolder(L"check-yes");
    auto user = std::make_unique<Probe>(folder + L"kt_axuser_c.exe", L"kt-uninst-axc", fakeFilter());
    ASSERT_TRUE(user->started());
    RecordingListener listener;
    TestChecker checker;
    checker.setListener(&listener);
    checker.answer = [&](const std::wstring &) {
        if (checker.questions.size() > 5)
            return IDNO;
        user.reset();  // the user closed the program, then pressed "是"
        return IDYES;
    };
    checker.start(false);
    EXPECT_EQ(checker.questions.size(), 1u);
    EXPECT_EQ(listener.passed.load(), 1);
    EXPECT_EQ(checker.ended.load(), 0);
}
