// The window adapter driven by real window messages, sent and posted to a real host window,
// and by real key presses; what reaches the view is recorded by hooks of the view's handler.
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/movieweventhandler.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/core/mowindow.h"

#include "tests/support/ui/windowtesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> s_log;

std::string className(const MoEvent *event)
{
    const std::wstring wide = event->classInfo()->name().toStdWString();
    return std::string(wide.begin(), wide.end()); // class names are ASCII
}

// "MoMouseDownEvent b1 c(10,20)" and, for non-client events, " nc h<code>".
void recordMouse(MoGraphicsView *, MoEvent *event)
{
    const MoMouseEvent *mouse = static_cast<MoMouseEvent *>(event);
    std::string line = className(event) + " b" + std::to_string(mouse->buttons()) + " c(" +
                       std::to_string(mouse->clientPos().x()) + "," + std::to_string(mouse->clientPos().y()) + ")";
    if (mouse->isNonClient())
        line += " nc h" + std::to_string(mouse->hitTestCode());
    if (const MoMouseMoveEvent *move = moCast<MoMouseMoveEvent>(event))
        line += " d(" + std::to_string(move->movement().x()) + "," + std::to_string(move->movement().y()) + ")";
    if (const MoMouseWheelEvent *wheel = moCast<MoMouseWheelEvent>(event))
        line += " k" + std::to_string(wheel->keyState()) + " w" + std::to_string(static_cast<int>(wheel->delta()));
    s_log.push_back(line);
}

void recordPlain(MoGraphicsView *, MoEvent *event)
{
    std::string line = className(event);
    if (const MoKeyEvent *key = moCast<MoKeyEvent>(event))
        line += " " + std::to_string(key->keyCode());
    s_log.push_back(line);
}

// WM_USER + 1 is taken with the result 42; others are left.
void windowMessage(MoGraphicsView *, MoEvent *event)
{
    MoWindowEvent *message = static_cast<MoWindowEvent *>(event);
    s_log.push_back("MoWindowEvent " + std::to_string(message->message() - WM_USER));
    if (message->message() == WM_USER + 1) {
        message->setResult(42);
        event->setAccepted(true);
    }
}

// The window asks on close: the system's close command is taken, nothing closes.
void askOnClose(MoGraphicsView *, MoEvent *event)
{
    const MoWinSysCommandEvent *command = static_cast<MoWinSysCommandEvent *>(event);
    s_log.push_back("MoWinSysCommandEvent " + std::to_string(command->wParam() & 0xFFF0));
    if ((command->wParam() & 0xFFF0) == SC_CLOSE)
        event->setAccepted(true);
}

// An item that reacts to Alt+F4 itself.
void takeAltF4(MoGraphicsView *view, MoEvent *event)
{
    recordPlain(view, event);
    if (static_cast<MoKeyEvent *>(event)->keyCode() == VK_F4)
        event->setAccepted(true);
}

// Real key presses, all queued at once: they reach the foreground window's thread.
void pressKeys(std::initializer_list<std::pair<WORD, bool>> keys)
{
    std::vector<INPUT> inputs;
    for (const auto &key : keys) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key.first;
        in.ki.dwFlags = key.second ? 0 : KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Items claim the client area's left half.
void hitTest(MoGraphicsView *, MoEvent *event)
{
    MoNcHitTestEvent *test = static_cast<MoNcHitTestEvent *>(event);
    if (test->clientPoint().x() < 50)
        test->setResult(HTCLIENT);
}


class WindowAdapterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        MoViewEventHandler *handler = new MoViewEventHandler(&view);
        for (const MoClassInfo *type :
             {MoMouseDownEvent::staticClassInfo(), MoMouseUpEvent::staticClassInfo(),
              MoMouseDbClickEvent::staticClassInfo(), MoMouseMoveEvent::staticClassInfo(),
              MoMouseWheelEvent::staticClassInfo()})
            handler->setEventHook(type, &recordMouse);
        for (const MoClassInfo *type : {MoMouseNcToClientEvent::staticClassInfo(), MoKeyDownEvent::staticClassInfo(),
                                        MoKeyUpEvent::staticClassInfo()})
            handler->setEventHook(type, &recordPlain);
        handler->setEventHook(MoWindowEvent::staticClassInfo(), &windowMessage);
        handler->setEventHook(MoNcHitTestEvent::staticClassInfo(), &hitTest);
        handler->setEventHook(MoWinSysCommandEvent::staticClassInfo(), &askOnClose);
        view.setEventHandler(handler);
        view.show(SW_SHOWNOACTIVATE, MoRect(kLeft, kTop, 100, 80));
        hwnd = view.window()->hwnd();
        ASSERT_NE(hwnd, nullptr) << "an X display is needed";
        s_log.clear();
    }

    static constexpr int kLeft = 300;
    static constexpr int kTop = 200;
    MoGraphicsScene scene;
    MoGraphicsView view{&scene, nullptr, nullptr};
    HWND hwnd = nullptr;
};

} // namespace

TEST_F(WindowAdapterTest, MouseMessagesBecomeSceneEvents)
{
    using Log = std::vector<std::string>;
    struct Row {
        const char *name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        Log events;
        bool captured;
    };
    const LPARAM screen = MAKELPARAM(kLeft + 7, kTop + 9);
    const Row rows[] = {
        {"left press", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20), {"MoMouseDownEvent b1 c(10,20)"}, true},
        {"left release", WM_LBUTTONUP, 0, MAKELPARAM(11, 20), {"MoMouseUpEvent b1 c(11,20)"}, false},
        {"left double click: click then press", WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 20),
         {"MoMouseDbClickEvent b1 c(10,20)", "MoMouseDownEvent b1 c(10,20)"}, true},
        {"left release", WM_LBUTTONUP, 0, MAKELPARAM(10, 20), {"MoMouseUpEvent b1 c(10,20)"}, false},
        {"middle double click: click only", WM_MBUTTONDBLCLK, MK_MBUTTON, MAKELPARAM(5, 6),
         {"MoMouseDbClickEvent b4 c(5,6)"}, false},
        {"right double click: press only", WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(5, 6),
         {"MoMouseDownEvent b2 c(5,6)"}, true},
        {"right release", WM_RBUTTONUP, 0, MAKELPARAM(5, 6), {"MoMouseUpEvent b2 c(5,6)"}, false},
        {"middle press", WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(1, 2), {"MoMouseDownEvent b4 c(1,2)"}, true},
        {"middle release", WM_MBUTTONUP, 0, MAKELPARAM(1, 2), {"MoMouseUpEvent b4 c(1,2)"}, false},
        {"wheel at a screen point", WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)), screen,
         {"MoMouseWheelEvent b0 c(7,9) k8 w-120"}, false},
        {"non-client press", WM_NCLBUTTONDOWN, HTCLIENT, screen, {"MoMouseDownEvent b1 c(7,9) nc h1"}, false},
        {"next non-client move releases it", WM_NCMOUSEMOVE, HTCLIENT, screen, {"MoMouseUpEvent b1 c(7,9) nc h1"},
         false},
        {"then a non-client move", WM_NCMOUSEMOVE, HTCLIENT, screen, {"MoMouseMoveEvent b0 c(7,9) nc h1 d(0,0)"},
         false},
        {"back in the client area", WM_MOUSEMOVE, 0, MAKELPARAM(10, 9),
         {"MoMouseNcToClientEvent", "MoMouseMoveEvent b0 c(10,9) d(3,0)"}, false},
        {"3 pixels right", WM_MOUSEMOVE, 0, MAKELPARAM(13, 9), {"MoMouseMoveEvent b0 c(13,9) d(3,0)"}, false},
        {"non-client right press", WM_NCRBUTTONDOWN, HTCLIENT, screen, {"MoMouseDownEvent b2 c(7,9) nc h1"}, false},
        {"next non-client move releases it", WM_NCMOUSEMOVE, HTCLIENT, screen, {"MoMouseUpEvent b2 c(7,9) nc h1"},
         false},
    };
    for (const Row &row : rows) {
        s_log.clear();
        // Sent from this thread and posted through the queue alike.
        PostMessageW(hwnd, row.message, row.wParam, row.lParam);
        pumpUntil([&] { return s_log.size() >= row.events.size(); });
        EXPECT_EQ(s_log, row.events) << row.name;
        EXPECT_EQ(GetCapture() == hwnd, row.captured) << row.name;
    }
}

TEST_F(WindowAdapterTest, HitTestsKeysAndWindowMessages)
{
    // Where no item claims the point the window is a caption.
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(kLeft + 10, kTop + 10)), HTCLIENT);
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(kLeft + 60, kTop + 10)), HTCAPTION);

    // Alt+F4 reaches the view as keys; nobody takes them, so the system makes its close
    // command of them, which the window takes to ask.
    PostMessageW(hwnd, WM_SYSKEYDOWN, VK_F4, 0x20000001);
    PostMessageW(hwnd, WM_SYSKEYUP, VK_F4, 0xE0000001);
    pumpUntil([] { return s_log.size() >= 3; });
    PostMessageW(hwnd, WM_USER + 3, 0, 0); // behind whatever they caused
    pumpUntil([] { return s_log.size() >= 4; });
    EXPECT_EQ(s_log,
              (std::vector<std::string>{"MoKeyDownEvent 115", "MoKeyUpEvent 115",
                                        "MoWinSysCommandEvent 61536", "MoWindowEvent 3"}));
    EXPECT_TRUE(IsWindow(hwnd));
    s_log.clear();

    // Window messages: taken with a result, or left to default; sender data freed when left.
    Payload::alive() = 0;
    view.window()->setMessageDataDeleter(WM_USER + 1, &Payload::release);
    view.window()->setMessageDataDeleter(WM_USER + 2, &Payload::release);
    Payload *taken = new Payload;
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 1, 0, reinterpret_cast<LPARAM>(taken)), 42);
    EXPECT_EQ(Payload::alive(), 1) << "the receiver took it over";
    delete taken;
    EXPECT_TRUE(PostMessageW(hwnd, WM_USER + 2, 0, reinterpret_cast<LPARAM>(new Payload)));
    pumpUntil([] { return Payload::alive() == 0; });
    EXPECT_EQ(Payload::alive(), 0) << "nobody accepted it";
    EXPECT_EQ(s_log, (std::vector<std::string>{"MoWindowEvent 1", "MoWindowEvent 2"}));
}

// Alt+F4 typed on the keyboard: unless a receiver takes the keys, the system turns them into
// its close command, which reaches a window that asks on close.
TEST_F(WindowAdapterTest, AltF4FromTheKeyboardBecomesTheCloseRequest)
{
    using Log = std::vector<std::string>;
    struct Case
    {
        const char *name;
        MoViewEventHandler::Hook keyDown;
        Log events;
    };
    const Case cases[] = {
        {"nobody takes the keys",
         &recordPlain,
         {"MoKeyDownEvent 18", "MoKeyDownEvent 115", "MoWinSysCommandEvent 61536",
          "MoKeyUpEvent 115", "MoKeyUpEvent 18", "MoWindowEvent 9"}},
        {"an item takes Alt+F4",
         &takeAltF4,
         {"MoKeyDownEvent 18", "MoKeyDownEvent 115", "MoKeyUpEvent 115", "MoKeyUpEvent 18",
          "MoWindowEvent 9"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view.eventHandler()->setEventHook(MoKeyDownEvent::staticClassInfo(), c.keyDown);
        SetForegroundWindow(hwnd);
        ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == hwnd && GetFocus() == hwnd; }));
        s_log.clear();
        pressKeys({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}});
        EXPECT_TRUE(pumpUntil([] { return !s_log.empty() && s_log.back() == "MoKeyUpEvent 18"; }))
            << testing::PrintToString(s_log);
        // Behind whatever the keys caused.
        PostMessageW(hwnd, WM_USER + 9, 0, 0);
        pumpUntil([] { return !s_log.empty() && s_log.back() == "MoWindowEvent 9"; });
        EXPECT_EQ(s_log, c.events);
        EXPECT_TRUE(IsWindow(hwnd));
    }
}
