// Receivers that destroy the native window, the view or the scene in the middle of
// delivering a message; posted messages pending when a window goes; window and GDI objects
// over many windows.
//
// Each re-entrancy case runs in helper_windowreentrancy, a process of its own in which
// freed memory is poisoned and kept, so that a later access through a freed object faults
// every time; the case must end with 0.
#include "toolkit/core/moapplication.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/movieweventhandler.h"
#include "toolkit/core/mowindow.h"

#include "tests/support/gdiobjecttracker.h"
#include "tests/support/helperprocess.h"
#include "tests/support/testpaths.h"
#include "tests/support/toplevelwindow.h"
#include "tests/support/ui/windowtesting.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

void runCases(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const std::string narrow(name);
        const HelperResult run = runHelper(besideTest(L"helper_windowreentrancy.exe"),
                                           std::wstring(narrow.begin(), narrow.end()), 120000);
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0u) << std::hex << run.exitCode << "\n" << run.output;
    }
}

} // namespace

// A receiver may destroy the window whose message it is handling (the toolkit's own close
// button does: MoFrameWindow::close from a click). Whatever the message, the adapter must not
// touch its freed host afterwards, and a message nobody accepted still has its data freed once.
TEST(WindowReentrancy, ReceiverDestroysTheNativeWindowInsideItsMessage)
{
    runCases({"LeftDoubleClick", "NonClientDoubleClick", "Resize", "UserMessageNotAccepted",
              "BackInTheClientArea", "Paint", "LeftRelease", "KeyUp", "Character"});
}

// A hook that deletes the view (the frame window's shortcut does, when the clicked
// button's listener deletes its window), the scene or the item ends the delivery: the
// handler freed with its owner is never called.
TEST(HookReentrancy, AHookDeletingItsViewOrSceneEndsTheDelivery)
{
    runCases({"ViewHookDeletesTheView", "SceneHookDeletesTheScene", "ItemHookDeletesTheItem"});
}

// The default view handler drops items that leave the scene from its hover stack, also for
// a scene the view got after the handler was made: a deleted item is never sent its leave.
TEST(HoverReentrancy, AHoveredItemDeletedIsNeverTouchedAgain)
{
    runCases({"SceneBeforeHandler", "HandlerBeforeScene"});
}

class WindowEndTest : public testing::Test
{
protected:
    MoApplication m_application;
};

TEST_F(WindowEndTest, MessagesStillQueuedAreFreedOnceHoweverTheWindowGoes)
{
    struct Case
    {
        const char *name;
        void (*end)(MoGraphicsView *view);
    };
    const Case cases[] = {
        {"destroy()", [](MoGraphicsView *view) { view->window()->destroy(); }},
        {"view deleted (it owns the window)", [](MoGraphicsView *view) { delete view; }},
        {"window object deleted",
         [](MoGraphicsView *view) {
             view->setWindow(nullptr); // the view made it: this deletes it
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Payload::alive() = 0;
        MoGraphicsScene scene;
        auto *view = new MoGraphicsView(&scene, nullptr, nullptr);
        view->setEventHandler(new MoViewEventHandler(view));
        view->show(SW_SHOWNOACTIVATE, MoRect(220, 160, 120, 90));
        ASSERT_NE(view->window(), nullptr);
        const HWND hwnd = view->window()->hwnd();
        ASSERT_NE(hwnd, nullptr) << "an X display is needed";
        view->window()->setMessageDataDeleter(WM_USER + 3, &Payload::release);
        view->window()->setMessageDataDeleter(WM_USER + 4, &Payload::release);
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(MoWindow::postMessageData(
                hwnd, WM_USER + 3, 0, reinterpret_cast<LPARAM>(new Payload), &Payload::release));
            EXPECT_TRUE(MoWindow::postMessageData(
                hwnd, WM_USER + 4, 0, reinterpret_cast<LPARAM>(new Payload), &Payload::release));
        }
        EXPECT_EQ(Payload::alive(), 10);
        c.end(view);
        if (std::string(c.name) != "view deleted (it owns the window)")
            delete view;
        // Posted after the window went: refused, freed at once.
        EXPECT_FALSE(MoWindow::postMessageData(
            hwnd, WM_USER + 3, 0, reinterpret_cast<LPARAM>(new Payload), &Payload::release));
        pumpUntil([] { return Payload::alive() == 0; });
        EXPECT_EQ(Payload::alive(), 0);
    }
}

TEST_F(WindowEndTest, OpeningAndClosingWindowsLeavesNoWindowsOrGdiObjectsBehind)
{
    auto cycle = [] {
        MoGraphicsScene scene;
        scene.addItem(new FillItem(MoRectF(5, 5, 40, 40), MoColor(200, 10, 10)));
        MoGraphicsView view(&scene, nullptr, nullptr);
        view.setEventHandler(new MoViewEventHandler(&view));
        view.show(SW_SHOWNOACTIVATE, MoRect(240, 180, 150, 100));
        if (MoWindow *window = view.window())
            UpdateWindow(window->hwnd());
        dispatchQueuedMessages();
        for (MoGraphicsItem *item : scene.topLevelItems())
            delete item;
    };
    cycle();
    dispatchQueuedMessages();
    const int windowsBefore = processWindowCount();
    // Only what the windows make counts: Wine makes regions and DCs of its own, lazily and
    // for a while, as the X server's events come.
    const GdiObjectTracker gdi;
    ASSERT_TRUE(gdi.isTracking());
    for (int i = 0; i < 15; ++i) // each window's end waits about 2 s for Wine's X11 driver
        cycle();
    dispatchQueuedMessages();
    const int windowsAfter = processWindowCount();
    std::printf("15 windows: process windows %d -> %d, GDI objects made %d, kept %d\n", windowsBefore,
                windowsAfter, gdi.made(), gdi.kept());
    EXPECT_EQ(windowsAfter, windowsBefore);
    EXPECT_GE(gdi.made(), 15) << "the windows' GDI objects are seen";
    EXPECT_EQ(gdi.kept(), 0);
}
