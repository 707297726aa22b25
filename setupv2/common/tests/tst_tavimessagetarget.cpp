#include "setupv2/common/tavimessagetarget.h"

#include "tests/support/polling.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/moclassregistration.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mowidgetitem.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <climits>
#include <thread>

namespace {

// A payload that counts its live instances, so that every path can show it freed them.
struct Counted
{
    Counted() { ++live; }
    ~Counted() { --live; }
    static std::atomic<int> live;
};
std::atomic<int> Counted::live {0};

// The target's range: one message with two payloads, one without.
const UINT kFirstMessage = WM_USER + 50;
const UINT kCountedMessage = WM_USER + 51;
const UINT kPlainMessage = WM_USER + 52;
const UINT kLastMessage = WM_USER + 53;

void releaseCounted(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kCountedMessage) {
        takePayload<Counted>(wParam);
        takePayload<Counted>(static_cast<UINT_PTR>(lParam));
    }
}

// What a window does with the message: takes both payloads. At most `most` of them: a worker
// that keeps posting can refill the queue as fast as it is emptied.
int receiveAll(HWND window, int most = INT_MAX)
{
    int received = 0;
    MSG msg;
    while (received < most && PeekMessageW(&msg, window, kFirstMessage, kLastMessage, PM_REMOVE)) {
        releaseCounted(msg.message, msg.wParam, msg.lParam);
        ++received;
    }
    return received;
}

class MessageTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Counted::live = 0;
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
        EXPECT_EQ(Counted::live, 0);
    }

    bool postCounted() { return target.post(kCountedMessage, newPayload<Counted>(), newPayload<Counted>()); }

    HWND window = nullptr;
    TaviMessageTarget target {kFirstMessage, kLastMessage, &releaseCounted};
};

} // namespace

TEST_F(MessageTargetTest, PayloadsAreFreedOnEveryPath)
{
    // Received: the window takes them.
    target.attach(window);
    ASSERT_TRUE(postCounted());
    EXPECT_EQ(Counted::live, 2);
    EXPECT_EQ(receiveAll(window), 1);
    EXPECT_EQ(Counted::live, 0);

    // Queued when the window goes away: discarded with their payloads.
    ASSERT_TRUE(postCounted());
    ASSERT_TRUE(postCounted());
    EXPECT_EQ(target.retire(), 2);
    EXPECT_EQ(Counted::live, 0);

    // After that nothing reaches the window.
    EXPECT_FALSE(postCounted());
    EXPECT_FALSE(target.post(kPlainMessage));
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(receiveAll(window), 0);

    // A window destroyed behind the target's back: the post fails and frees.
    target.attach(window);
    DestroyWindow(window);
    window = nullptr;
    EXPECT_FALSE(postCounted());
    EXPECT_EQ(Counted::live, 0);
}

TEST_F(MessageTargetTest, RetiringKeepsWhatIsNotTheTargets)
{
    target.attach(window);
    ASSERT_TRUE(postCounted());
    PostQuitMessage(7);
    ASSERT_TRUE(postCounted());
    // The range's ends are the target's; the messages around it are not.
    for (const UINT message : {kFirstMessage - 1, kFirstMessage, kLastMessage, kLastMessage + 1})
        ASSERT_TRUE(PostMessageW(window, message, 0, 0));
    EXPECT_EQ(target.retire(), 4);
    EXPECT_EQ(Counted::live, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    for (const UINT message : {kFirstMessage - 1, kLastMessage + 1})
        EXPECT_TRUE(PeekMessageW(&msg, window, message, message, PM_REMOVE)) << message;
    EXPECT_FALSE(PeekMessageW(&msg, window, 0, 0, PM_REMOVE));
}

TEST_F(MessageTargetTest, WorkerPostingWhileTheWindowRetiresLeaksNothing)
{
    target.attach(window);
    std::atomic<int> posted {0};
    std::atomic<bool> stopped {false};
    std::thread worker([&] {
        while (postCounted())
            ++posted;
        stopped = true;
    });
    // Let some arrive, receive them, then retire while the worker still posts (a full
    // queue stops it early, which is the failed-post path).
    while (posted < 200 && !stopped)
        Sleep(0);
    receiveAll(window, 200);
    target.retire();
    worker.join();
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(receiveAll(window), 0);
}

// --- on toolkit windows, whose end retires the target ------------------------------------------

namespace {

const MoClassRegistrar kClasses[] = {&MoWidgetItem::registerClass, &MoFrameWindow::registerClass};
const MoClassRegistration s_registration(kClasses);

// A frame window on the display whose receiver takes the counted messages, and counts them.
struct TargetWindow
{
    MoFrameWindow *window = new MoFrameWindow;
    int received = 0;

    class Receiver : public MoTrackable
    {
    public:
        TargetWindow *owner = nullptr;
        void hear(MoGraphicsItem *, MoEvent *event)
        {
            auto *message = static_cast<MoWindowEvent *>(event);
            if (message->message() != kCountedMessage)
                return;
            releaseCounted(message->message(), message->wParam(), message->lParam());
            event->setAccepted(true);
            ++owner->received;
        }
    } receiver;

    explicit TargetWindow(int left)
    {
        receiver.owner = this;
        window->setGeometry(left, 150, 300, 200);
        window->eventSignalDispatch()->connect(MoWindowEvent::staticClassInfo(), &receiver,
                                               &Receiver::hear);
        window->show(SW_SHOWNOACTIVATE);
    }
    ~TargetWindow() { delete window; }
    TargetWindow(const TargetWindow &) = delete;
    TargetWindow &operator=(const TargetWindow &) = delete;
    MoWindow *native() const { return window->graphicsView()->window(); }
};

class ToolkitWindowTargetTest : public ::testing::Test
{
protected:
    void SetUp() override { Counted::live = 0; }
    void TearDown() override { EXPECT_EQ(Counted::live, 0) << "payloads never freed"; }

    bool postCounted()
    {
        return target.post(kCountedMessage, newPayload<Counted>(), newPayload<Counted>());
    }

    MoApplication application;
    TaviMessageTarget target {kFirstMessage, kLastMessage, &releaseCounted};
};

} // namespace

// Retired by hand, then again by the window's end: the second retire finds nothing, and the
// two drains free each payload once.
TEST_F(ToolkitWindowTargetTest, RetiredTwiceFreesEachPayloadOnce)
{
    TargetWindow w(200);
    ASSERT_NE(w.window->winId(), nullptr) << "an X display is needed";
    target.attach(w.native());
    ASSERT_TRUE(postCounted());
    ASSERT_TRUE(postCounted());
    EXPECT_EQ(target.retire(), 2);
    EXPECT_EQ(target.retire(), 0);
    EXPECT_FALSE(postCounted());
    w.window->close();
    EXPECT_EQ(target.retire(), 0);
    EXPECT_EQ(Counted::live, 0);
}

// Attached to a second window, the target follows it: the first window's end must not retire
// the target from the second one.
TEST_F(ToolkitWindowTargetTest, AttachedAgainItFollowsTheNewWindowOnly)
{
    TargetWindow first(120);
    TargetWindow second(460);
    ASSERT_NE(first.window->winId(), nullptr) << "an X display is needed";
    ASSERT_NE(second.window->winId(), nullptr);
    target.attach(first.native());
    target.attach(second.native());
    ASSERT_TRUE(postCounted());
    first.window->close();
    EXPECT_TRUE(postCounted()) << "the second window is still there";
    EXPECT_TRUE(pumpUntil([&] { return second.received == 2; }))
        << "payloads queued for the second window were discarded";
    EXPECT_EQ(first.received, 0);
}
