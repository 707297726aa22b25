// The uninstaller's messages: whoever ends up with a progress report's data frees it, on
// every path, also when the worker thread's post races the window's close.
#include "base/chandle.h"
#include "setupv2/common/setupfont.h"
#include "setupv2/common/tavimessagetarget.h"
#include "setupv2/uninstall/ui/tavimainwindow.h"
#include "setupv2/uninstall/ui/taviprogresspanel.h"
#include "setupv2/uninstall/ui/tavipromptwindow.h"
#include "setupv2/uninstall/ui/taviuninstallmessages.h"
#include "setupv2/uninstall/ui/taviuninstallui.h"
#include "tests/support/trackedallocations.h"
#include "tests/support/ui/windowtesting.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/mocolumnpositioner.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/movieweventhandler.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/core/mowinevent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

std::wstring s_path;
double s_fraction = -1;

// A receiver that takes the data over, like the progress window.
void receive(MoGraphicsView *, MoEvent *event)
{
    MoWindowEvent *message = static_cast<MoWindowEvent *>(event);
    if (message->message() != MSG_CLEAN_PROGRESS)
        return;
    const TaviCleanProgress data = TaviCleanProgress::take(message->wParam(), message->lParam());
    s_path = *data.path;
    s_fraction = *data.fraction;
    event->setAccepted(true);
}

bool post(TaviMessageTarget &target, const std::wstring &path, double fraction)
{
    TrackAllocations tracking;
    return TaviCleanProgress::post(target, path, fraction);
}

// Long enough that the string keeps its text on the heap too.
const std::wstring kPath
    = L"C:\\Users\\user\\AppData\\Local\\marlo\\kelotavi\\3.8.0.4\\avcodec-53.dll";

} // namespace

TEST(CleanProgressMessage, DataIsFreedOnEveryPath)
{
    MoApplication application;
    MoGraphicsScene scene;
    MoWindow window;
    MoGraphicsView view(&scene, nullptr, &window);
    MoViewEventHandler *handler = new MoViewEventHandler(&view);
    handler->setEventHook(MoWindowEvent::staticClassInfo(), &receive);
    view.setEventHandler(handler);
    window.show(SW_SHOWNOACTIVATE, MoRect(0, 0, 40, 40));
    const HWND hwnd = window.hwnd();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    TaviMessageTarget target(kFirstUninstallMessage, kLastUninstallMessage,
                             &releaseUninstallMessage);

    // Before the window is shown.
    EXPECT_FALSE(post(target, kPath, 0.25));
    EXPECT_EQ(TrackAllocations::live(), 0);

    // Taken over by the receiver: count 50 of 200 arrives as 0.25 with its path.
    target.attach(hwnd);
    ASSERT_TRUE(post(target, kPath, 50 / 200.0));
    EXPECT_GE(TrackAllocations::live(), 2);
    ASSERT_TRUE(pumpUntil([] { return s_fraction >= 0; }));
    EXPECT_EQ(s_path, kPath);
    EXPECT_EQ(s_fraction, 0.25);
    EXPECT_EQ(TrackAllocations::live(), 0) << "the receiver frees what it took";

    // Still queued when the window goes, with a message that carries nothing.
    ASSERT_TRUE(post(target, kPath, 0.75));
    ASSERT_TRUE(post(target, kPath, 1.5));
    ASSERT_TRUE(target.post(MSG_CLEAN_FINISH));
    EXPECT_GE(TrackAllocations::live(), 4);
    EXPECT_EQ(target.retire(), 3);
    EXPECT_EQ(TrackAllocations::live(), 0) << "dropped with the window";

    // Posted after the window has gone, also while its handle is still valid.
    EXPECT_FALSE(post(target, kPath, 0.25));
    window.destroy();
    EXPECT_FALSE(post(target, kPath, 0.25));
    // A target left on a destroyed window: the post fails and frees.
    target.attach(hwnd);
    EXPECT_FALSE(post(target, kPath, 0.25));
    EXPECT_EQ(TrackAllocations::live(), 0);
}

// Attached to a toolkit window, the target hands it its release: a report that no receiver
// takes is freed on arrival, and what is queued when the window goes is freed with it.
TEST(CleanProgressMessage, AReportNoReceiverTakesIsFreedByTheWindow)
{
    MoApplication application;
    MoGraphicsScene scene;
    MoWindow window;
    MoGraphicsView view(&scene, nullptr, &window);
    view.setEventHandler(new MoViewEventHandler(&view));
    window.show(SW_SHOWNOACTIVATE, MoRect(0, 0, 40, 40));
    ASSERT_NE(window.hwnd(), nullptr) << "an X display is needed";
    TaviMessageTarget target(kFirstUninstallMessage, kLastUninstallMessage,
                             &releaseUninstallMessage);
    target.attach(&window);

    ASSERT_TRUE(post(target, kPath, 0.5));
    EXPECT_GE(TrackAllocations::live(), 2);
    EXPECT_TRUE(pumpUntil([] { return TrackAllocations::live() == 0; }))
        << "the window frees what nobody took";

    ASSERT_TRUE(post(target, kPath, 0.75));
    ASSERT_TRUE(target.post(MSG_CLEAN_FINISH));
    ASSERT_TRUE(post(target, kPath, 1.0));
    window.destroy();
    EXPECT_EQ(TrackAllocations::live(), 0) << "dropped with the window";
    EXPECT_FALSE(post(target, kPath, 0.25));
    EXPECT_EQ(TrackAllocations::live(), 0);
}

class UninstallBridgeTest : public ::testing::Test
{
protected:
    UninstallBridgeTest() { probeSetupFont(); }

    MoApplication m_application;
    TaviUninstallUI m_ui;
};

// The cleaner's thread keeps reporting while the user closes the progress window: what
// the window took, what was queued when it closed and what came after are all freed.
TEST_F(UninstallBridgeTest, ReportsRacingTheProgressWindowsCloseAreFreed)
{
    m_ui.showMainWindow();
    TaviMainWindow *window = m_ui.mainWindow();
    const HWND hwnd = window->winId();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    MoGraphicsItem *lines = window->panel()->fileColumn();
    constexpr int kReports = 300;
    constexpr int kBeforeTheClose = kReports / 3;
    std::atomic<int> reported {0};
    // The cleaner waits once a third is posted, until the window has closed.
    const CHandle heldBack(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const CHandle goOn(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(heldBack.isValid() && goOn.isValid());
    std::thread cleaner([&] {
        TrackAllocations tracking;
        for (int count = 1; count <= kReports; ++count, ++reported) {
            if (count == kBeforeTheClose + 1) {
                SetEvent(heldBack.get());
                WaitForSingleObject(goOn.get(), INFINITE);
            }
            m_ui.onDeleteProgress(kPath + std::to_wstring(count), count, kReports);
        }
        m_ui.onCleanFinish();
    });
    // Some are received, then the window closes while the rest wait to come.
    const bool held = pumpUntil([&] {
        return WaitForSingleObject(heldBack.get(), 0) == WAIT_OBJECT_0
            && lines->childItems().size() > 0;
    });
    EXPECT_TRUE(held) << "the cleaner held back after reports the window received";
    window->close();
    EXPECT_FALSE(IsWindow(hwnd));
    const int reportedAtTheClose = reported;
    const int linesAtTheClose = lines->childItems().size();
    SetEvent(goOn.get());
    cleaner.join();
    EXPECT_EQ(reportedAtTheClose, kBeforeTheClose);
    EXPECT_EQ(reported - reportedAtTheClose, kReports - kBeforeTheClose)
        << "reports came after the close";
    EXPECT_TRUE(dispatchPostedMessages());
    EXPECT_EQ(lines->childItems().size(), linesAtTheClose)
        << "nothing was received after the close";
    EXPECT_EQ(TrackAllocations::live(), 0) << "every payload was freed";
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE)) << "nothing reached the gone window";
}

// Without a window, or once it has closed, the checker's posts have no effect: they do not
// land in the posting thread's own queue either.
TEST_F(UninstallBridgeTest, PromptPostsWithoutAWindowGoNowhere)
{
    const auto postFromChecker = [this](bool close) {
        bool ownQueueEmpty = false;
        std::thread([&] {
            if (close)
                m_ui.closePromptWindow();
            else
                m_ui.showRunningPage(std::wstring());
            MSG msg;
            ownQueueEmpty = !PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        }).join();
        return ownQueueEmpty;
    };
    EXPECT_TRUE(postFromChecker(false)) << "before the prompt is shown";

    m_ui.showPromptWindow();
    const HWND hwnd = m_ui.promptWindow()->winId();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(postFromChecker(true));
    EXPECT_TRUE(pumpUntil([&] { return !IsWindow(hwnd); }));
    EXPECT_TRUE(postFromChecker(false)) << "after the prompt has closed";
    EXPECT_TRUE(postFromChecker(true));
    EXPECT_EQ(m_ui.promptWindow()->mode(), TaviPromptWindow::QuestionMode);
}
