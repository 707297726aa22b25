// Receivers that end a window while it is being shown or while one of its payload messages is
// handled, and deleters that re-enter the window's drain of its queued message data.
//
// Payloads are counted, not pointed to: a message's lParam is the number of its payload and
// the deleter and the receiver each note which numbers they freed, so a payload freed twice
// or never shows as a count other than 1. Each case runs in a process of its own with freed
// blocks (global delete and the pool) filled and kept (tests/support/freedblocks.h).
#define KT_KEEP_POOL_BLOCKS
#include "tests/support/freedblocks.h"

#include "toolkit/core/moapplication.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/movieweventhandler.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/core/mowinevent.h"

#include "tests/support/polling.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

const bool s_faults = (reportFaultsAndExit(), true);

// --- counted payloads -------------------------------------------------------------------------

constexpr int kPayloads = 64;
int g_freed[kPayloads];
int g_taken[kPayloads];
int g_next = 0;

LPARAM newPayload()
{
    return g_next++;
}

void countingDeleter(UINT, WPARAM, LPARAM lParam)
{
    if (lParam >= 0 && lParam < kPayloads)
        ++g_freed[lParam];
}

// Every payload handed out was freed by the deleter or taken by a receiver, exactly once.
std::string payloadBook()
{
    std::string odd;
    for (int i = 0; i < g_next; ++i) {
        const int ends = g_freed[i] + g_taken[i];
        if (ends != 1)
            odd += " #" + std::to_string(i) + " freed " + std::to_string(g_freed[i]) + " taken "
                + std::to_string(g_taken[i]) + ";";
    }
    return odd;
}

constexpr UINT kFirst = WM_USER + 30;

// --- receivers and deleters that end the window mid-way ----------------------------------------

MoGraphicsView *s_view = nullptr;
int s_remove = 0;
bool s_receiverRan = false;
// The size the first show asks for.
constexpr int kWidth = 160;
constexpr int kHeight = 100;

void destroyOnShow(MoGraphicsView *view, MoEvent *)
{
    s_receiverRan = true;
    keepFreedBlocks();
    view->window()->destroy();
}

void deleteWindowOnShow(MoGraphicsView *view, MoEvent *)
{
    s_receiverRan = true;
    keepFreedBlocks();
    view->setWindow(nullptr); // the view made it: this deletes it
}

void deleteViewOnShow(MoGraphicsView *view, MoEvent *)
{
    s_receiverRan = true;
    keepFreedBlocks();
    s_view = nullptr;
    delete view;
}

// Destroys the window once it has the size its first show gives it.
void destroyOnShowSize(MoGraphicsView *view, MoEvent *event)
{
    const MoRect window = static_cast<MoResizeEvent *>(event)->windowRect();
    if (window.width() != kWidth || window.height() != kHeight || !view->window())
        return;
    s_receiverRan = true;
    keepFreedBlocks();
    view->window()->destroy();
}

// The receiver of the first payload message ends the window and declines the message.
void destroyOnPayload(MoGraphicsView *view, MoEvent *)
{
    if (!view->window())
        return;
    s_receiverRan = true;
    keepFreedBlocks();
    view->window()->destroy();
}

// A deleter that unregisters itself while the window's drain walks its deleters.
void unregisteringDeleter(UINT message, WPARAM wParam, LPARAM lParam)
{
    countingDeleter(message, wParam, lParam);
    if (s_view && s_view->window() && s_remove-- > 0) {
        s_receiverRan = true;
        s_view->window()->setMessageDataDeleter(message, nullptr);
    }
}

// A deleter that runs a message loop while the window is being destroyed.
void pumpingDeleter(UINT message, WPARAM wParam, LPARAM lParam)
{
    countingDeleter(message, wParam, lParam);
    s_receiverRan = true;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        DispatchMessageW(&msg);
    }
}

struct AloneCase
{
    const char *name;
    const char *what;
};

const AloneCase kAloneCases[] = {
    {"ShowReceiverDestroys", "the show event's receiver destroys the native window"},
    {"ShowReceiverDeletesWindow", "the show event's receiver deletes the window object"},
    {"ShowReceiverDeletesView", "the show event's receiver deletes the view"},
    {"SizeReceiverDestroysOnFirstShow",
     "the receiver of the size the first show gives destroys the window"},
    {"PayloadReceiverDestroys", "the first payload's receiver destroys the window, declining"},
    {"DeleterUnregistersItself", "the deleter unregisters itself during the window's drain"},
    {"DeleterPumpsMessages", "the deleter runs a message loop during the window's drain"},
};

bool isShowCase()
{
    return aloneCaseIs("ShowReceiverDestroys") || aloneCaseIs("ShowReceiverDeletesWindow")
        || aloneCaseIs("ShowReceiverDeletesView") || aloneCaseIs("SizeReceiverDestroysOnFirstShow");
}

bool isKnownCase()
{
    for (const AloneCase &c : kAloneCases)
        if (aloneCaseIs(c.name))
            return true;
    return false;
}

} // namespace

TEST(WindowEndedMidWayAlone, OneCase)
{
    if (!aloneCase())
        return;
    ASSERT_TRUE(isKnownCase()) << "no case run for \"" << aloneCase() << "\"";
    MoApplication application;
    MoGraphicsScene scene;
    auto *view = new MoGraphicsView(&scene, nullptr, nullptr);
    auto *handler = new MoViewEventHandler(view);
    view->setEventHandler(handler);
    s_view = view;
    const MoRect where(240, 180, kWidth, kHeight);
    bool ended = false;
    if (isShowCase()) {
        void (*onShow)(MoGraphicsView *, MoEvent *) = &deleteViewOnShow;
        if (aloneCaseIs("ShowReceiverDestroys"))
            onShow = &destroyOnShow;
        else if (aloneCaseIs("ShowReceiverDeletesWindow"))
            onShow = &deleteWindowOnShow;
        if (aloneCaseIs("SizeReceiverDestroysOnFirstShow"))
            handler->setEventHook(MoResizeEvent::staticClassInfo(), &destroyOnShowSize);
        else
            handler->setEventHook(MoWinOnShowEvent::staticClassInfo(), onShow);
        view->show(SW_SHOWNOACTIVATE, where);
        ended = !s_view || !s_view->window() || !s_view->window()->hwnd();
    } else {
        view->show(SW_SHOWNOACTIVATE, where);
        ASSERT_NE(view->window(), nullptr);
        const HWND hwnd = view->window()->hwnd();
        ASSERT_NE(hwnd, nullptr) << "an X display is needed";
        MoMessageDataDeleter deleter = &countingDeleter;
        if (aloneCaseIs("DeleterUnregistersItself")) {
            deleter = &unregisteringDeleter;
            s_remove = 2;
        } else if (aloneCaseIs("DeleterPumpsMessages")) {
            deleter = &pumpingDeleter;
        }
        for (UINT m = kFirst; m < kFirst + 4; ++m)
            view->window()->setMessageDataDeleter(m, deleter);
        for (int i = 0; i < 3; ++i)
            for (UINT m = kFirst; m < kFirst + 4; ++m)
                ASSERT_TRUE(MoWindow::postMessageData(hwnd, m, 0, newPayload(), deleter));
        if (aloneCaseIs("PayloadReceiverDestroys")) {
            handler->setEventHook(MoWindowEvent::staticClassInfo(), &destroyOnPayload);
            dispatchQueuedMessages();
        } else {
            keepFreedBlocks();
            view->window()->destroy();
        }
        ended = !IsWindow(hwnd);
        dispatchQueuedMessages();
    }
    if (s_view)
        delete s_view;
    freedblocks::g_keeping = false;
    const std::string book = payloadBook();
    std::printf("payloads %d, not freed exactly once:%s\n", g_next,
                book.empty() ? " none" : book.c_str());
    EXPECT_TRUE(s_receiverRan) << "the receiver or deleter ran";
    EXPECT_TRUE(freedMemoryUntouched());
    EXPECT_TRUE(ended);
    EXPECT_EQ(book, "");
}

// A receiver may end the window while the window is being shown or while one of its payload
// messages is handled, and a deleter may re-enter the window: nothing may touch freed memory
// afterwards, and each payload is freed exactly once. A deleter must not throw (mowindow.h).
TEST(WindowEndedMidWay, ReceiversAndDeletersThatEndTheWindowMidWay)
{
    for (const AloneCase &c : kAloneCases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.what);
        const HelperResult run = runCaseAlone("WindowEndedMidWayAlone", c.name);
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0u) << std::hex << run.exitCode << "\n" << run.output;
        std::printf("%-32s exit 0x%lx\n", c.name, run.exitCode);
        std::fflush(stdout);
    }
}
