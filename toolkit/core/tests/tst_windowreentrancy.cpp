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

#include "tests/support/helperprocess.h"
#include "tests/support/testpaths.h"
#include "tests/support/ui/windowtesting.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <winternl.h>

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
        pumpUntil(5000, [] { return Payload::alive() == 0; });
        EXPECT_EQ(Payload::alive(), 0);
    }
}

// The handle table read here has the 64-bit layout.
#if defined(_WIN64)

namespace {

// Top-level windows of this process (hidden ones too).
int processWindowCount()
{
    struct Counter
    {
        DWORD pid;
        int count;
    } counter{GetCurrentProcessId(), 0};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto *c = reinterpret_cast<Counter *>(data);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid == c->pid)
                ++c->count;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&counter));
    return counter.count;
}

// GDI objects of this process: GetGuiResources, or where that answers 0 (a stub in Wine)
// the entries in use of the process's GDI handle table (PEB GdiSharedHandleTable).
int gdiObjectCount()
{
    if (const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return static_cast<int>(reported);
    struct Entry
    {
        unsigned long long object;
        unsigned long owner;
        unsigned short unique;
        unsigned char type;
        unsigned char flags;
        unsigned long long user;
    };
    using QueryProcess = NTSTATUS(NTAPI *)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<QueryProcess>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION process = {};
    if (!query
        || query(GetCurrentProcess(), ProcessBasicInformation, &process, sizeof(process), nullptr) != 0)
        return -1;
    const char *peb = reinterpret_cast<const char *>(process.PebBaseAddress);
    const Entry *table = *reinterpret_cast<const Entry *const *>(peb + 0xF8);
    if (!table)
        return -1;
    int count = 0;
    for (int i = 0; i < 0x10000; ++i)
        count += table[i].type != 0;
    return count;
}

// Handles what the windows' ends left in the queue.
void dispatchQueued()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace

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
        dispatchQueued();
        for (MoGraphicsItem *item : scene.topLevelItems())
            delete item;
    };
    cycle();
    dispatchQueued();
    const int windowsBefore = processWindowCount();
    const int gdiBefore = gdiObjectCount();
    ASSERT_GT(gdiBefore, 0) << "the GDI objects can be counted";
    for (int i = 0; i < 15; ++i) // each window's end waits about 2 s for Wine's X11 driver
        cycle();
    dispatchQueued();
    const int windowsAfter = processWindowCount();
    const int gdiAfter = gdiObjectCount();
    std::printf("15 windows: process windows %d -> %d, GDI objects %d -> %d\n", windowsBefore,
                windowsAfter, gdiBefore, gdiAfter);
    EXPECT_EQ(windowsAfter, windowsBefore);
    EXPECT_LE(gdiAfter, gdiBefore + 2);
}

#endif
