#include "toolkit/core/moapplication.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/core/mowindowadapter.h"

#include "tests/support/ui/windowtesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Counts the window-position changes the thread's windows are asked to make.
class PositionChanges
{
public:
    PositionChanges() { s_count = 0; m_hook = SetWindowsHookExW(WH_CALLWNDPROC, &hook, nullptr, GetCurrentThreadId()); }
    ~PositionChanges() { UnhookWindowsHookEx(m_hook); }
    int count() const { return s_count; }

private:
    static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT *>(lParam)->message == WM_WINDOWPOSCHANGING)
            ++s_count;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static int s_count;
    HHOOK m_hook;
};
int PositionChanges::s_count = 0;

BOOL CALLBACK collectHostWindow(HWND hwnd, LPARAM list)
{
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (wcscmp(name, L"TSL_HOST_WINDOW") == 0)
        reinterpret_cast<std::vector<HWND> *>(list)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> hostWindowsOfThisThread()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), &collectHostWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

RECT windowRect(HWND hwnd)
{
    RECT r = {};
    GetWindowRect(hwnd, &r);
    return r;
}

RECT workArea()
{
    RECT r = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

void dropQueuedMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}


constexpr UINT kPayloadMessage = WM_USER + 107;

} // namespace

TEST(MoWindowHost, TheFirstShowMakesOneLayeredHostWindow)
{
    MoWindow window;
    EXPECT_EQ(window.hwnd(), nullptr);
    EXPECT_EQ(window.clientSize(), MoSize(0, 0));
    window.show(SW_SHOWNOACTIVATE, MoRect(MoPoint(100, 50), MoPoint(499, 349)));
    const HWND hwnd = window.hwnd();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"TSL_HOST_WINDOW", &wc));
    EXPECT_EQ(wc.style, 0x000Bu);
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_HCURSOR), 0) << "only the toolkit sets the cursor";
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & 0x800F0000u, 0x800F0000u);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)) & 0x000C0000u, 0x000C0000u);

    const RECT r = windowRect(hwnd);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 300);
    EXPECT_EQ(window.clientSize(), MoSize(400, 300)) << "the whole window is client area";

    window.show(SW_SHOWNOACTIVATE, MoRect(0, 0, 10, 10));
    EXPECT_EQ(window.hwnd(), hwnd);
    EXPECT_EQ(hostWindowsOfThisThread().size(), 1u);
    EXPECT_EQ(windowRect(hwnd).left, 100) << "a second show keeps the geometry";

    window.setTitle(MoString(L"安装向导"));
    wchar_t title[16] = {};
    GetWindowTextW(hwnd, title, 16);
    EXPECT_STREQ(title, L"安装向导");
    EXPECT_EQ(window.title(), MoString(L"安装向导"));
}

TEST(MoWindowHost, SetGeometryMovesOnlyWhenTheRectChanges)
{
    MoWindow window;
    window.show(SW_SHOWNOACTIVATE, MoRect(0, 0, 50, 50));
    ASSERT_NE(window.hwnd(), nullptr);
    PositionChanges changes;
    window.setGeometry(MoRect(MoPoint(100, 50), MoPoint(499, 349)));
    EXPECT_EQ(changes.count(), 1);
    window.setGeometry(MoRect(MoPoint(100, 50), MoPoint(499, 349)));
    EXPECT_EQ(changes.count(), 1) << "the same rect calls nothing";
}

TEST(MoWindowHost, CenteringKeepsTheWindowInsideTheWorkArea)
{
    const RECT work = workArea();
    MoWindow window;
    window.show(SW_SHOWNOACTIVATE, MoRect(0, 0, 300, 200));
    ASSERT_NE(window.hwnd(), nullptr);

    // A visible 200-pixel owner 10 pixels right of the work area's left edge.
    const HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, work.left + 10,
                                       work.top + 100, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    window.centerWindow(owner);
    EXPECT_EQ(windowRect(window.hwnd()).left, work.left) << "not outside the work area";
    EXPECT_EQ(windowRect(window.hwnd()).top, work.top + 150 - 100);

    // An invisible centre window is dropped: the work area's centre.
    ShowWindow(owner, SW_HIDE);
    window.centerWindow(owner);
    const RECT r = windowRect(window.hwnd());
    EXPECT_EQ(r.left, (work.left + work.right) / 2 - 150);
    EXPECT_EQ(r.top, (work.top + work.bottom) / 2 - 100);
    DestroyWindow(owner);

    MoWindow unshown;
    unshown.centerWindow(nullptr); // no native window: nothing to do
    EXPECT_EQ(unshown.hwnd(), nullptr);
}

TEST(MoWindowHost, TopLevelSetAndTheApplicationsEnd)
{
    MoWindow *first = new MoWindow;
    MoWindow *second = new MoWindow;
    HWND firstHwnd = nullptr;
    HWND secondHwnd = nullptr;
    int created = 0;
    struct Counter : MoTrackable {
        int *count;
        void add() { ++*count; }
    } counter;
    counter.count = &created;
    {
        MoApplication app;
        first->created.connect(&counter, &Counter::add);
        first->show(SW_SHOWNOACTIVATE, MoRect(0, 0, 40, 40));
        second->show(SW_SHOWNOACTIVATE, MoRect(50, 0, 40, 40));
        firstHwnd = first->hwnd();
        secondHwnd = second->hwnd();
        ASSERT_NE(secondHwnd, nullptr);
        EXPECT_EQ(created, 1);
        EXPECT_EQ(app.topLevelWindows().size(), 2);
    }
    // The application destroyed both native windows on its way out.
    EXPECT_FALSE(IsWindow(firstHwnd));
    EXPECT_FALSE(IsWindow(secondHwnd));
    EXPECT_EQ(first->hwnd(), nullptr);
    EXPECT_EQ(first->show(SW_SHOW, MoRect(0, 0, 40, 40)), 0) << "no host any more";
    EXPECT_EQ(first->hwnd(), nullptr);
    delete first;
    delete second;
    dropQueuedMessages();
}

TEST(MoWindowHost, ClosingTheLastWindowEndsExec)
{
    MoApplication app;
    MoWindow window;
    int destroyedSignals = 0;
    struct Counter : MoTrackable {
        int *count;
        void add() { ++*count; }
    } counter;
    counter.count = &destroyedSignals;
    window.destroyed.connect(&counter, &Counter::add);
    window.show(SW_SHOWNOACTIVATE, MoRect(0, 0, 40, 40));
    ASSERT_NE(window.hwnd(), nullptr);
    // The queued data dropped with the window must not take the quit request with it.
    Payload::alive() = 0;
    window.setMessageDataDeleter(kPayloadMessage, &Payload::release);
    PostMessageW(window.hwnd(), WM_CLOSE, 0, 0);
    PostMessageW(window.hwnd(), kPayloadMessage, 0, reinterpret_cast<LPARAM>(new Payload));
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(Payload::alive(), 0);
    EXPECT_EQ(destroyedSignals, 1);
    EXPECT_TRUE(app.topLevelWindows().isEmpty());
    EXPECT_EQ(window.hwnd(), nullptr);
}

TEST(MoWindowHost, AWindowDeletedByItsOwnDestroySignalLeavesCleanly)
{
    MoApplication app;
    MoWindow *window = new MoWindow;
    struct Deleter : MoTrackable {
        MoWindow *window;
        void kill() { delete window; }
    } deleter;
    deleter.window = window;
    window->destroyed.connect(&deleter, &Deleter::kill);
    window->show(SW_SHOWNOACTIVATE, MoRect(0, 0, 40, 40));
    const HWND hwnd = window->hwnd();
    ASSERT_NE(hwnd, nullptr);
    DestroyWindow(hwnd);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(app.topLevelWindows().isEmpty());
    dropQueuedMessages();
}

TEST(MoWindowAdapter, WindowLevelAnswers)
{
    MoWindow window;
    window.show(SW_SHOWNOACTIVATE, MoRect(200, 100, 100, 80));
    const HWND hwnd = window.hwnd();
    ASSERT_NE(hwnd, nullptr);

    // No item claims a point: every point drags the window.
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(210, 110)), HTCAPTION);

    // Without a view the close command the system makes of Alt+F4 is answered by the
    // adapter: the window stays.
    PostMessageW(hwnd, WM_SYSKEYDOWN, VK_F4, 0x20000001);
    PostMessageW(hwnd, WM_SYSKEYUP, VK_F4, 0xE0000001);
    PostMessageW(hwnd, WM_NULL, 0, 0);
    EXPECT_TRUE(pumpUntil([&] {
        MSG msg;
        return !PeekMessageW(&msg, hwnd, 0, 0, PM_NOREMOVE);
    })) << "the keys were handled";
    EXPECT_TRUE(IsWindow(hwnd));

    // Maximised: the work area with two pixels to spare on every side.
    MINMAXINFO info = {};
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const RECT work = workArea();
    EXPECT_EQ(info.ptMaxSize.x, work.right - work.left + 4);
    EXPECT_EQ(info.ptMaxSize.y, work.bottom - work.top + 4);
    EXPECT_EQ(info.ptMaxPosition.x, work.left - 2);
    EXPECT_EQ(info.ptMaxPosition.y, work.top - 2);
    ShowWindow(hwnd, SW_MAXIMIZE);
    const RECT maximised = windowRect(hwnd);
    EXPECT_EQ(maximised.right - maximised.left, work.right - work.left + 4);
    EXPECT_EQ(maximised.bottom - maximised.top, work.bottom - work.top + 4);
}

TEST(MoWindowAdapter, MessageDataIsFreedOnEveryPath)
{
    Payload::alive() = 0;
    MoGraphicsScene scene;
    MoWindow window;
    window.setMessageDataDeleter(kPayloadMessage, &Payload::release);
    window.show(SW_SHOWNOACTIVATE, MoRect(0, 0, 40, 40));
    const HWND hwnd = window.hwnd();
    ASSERT_NE(hwnd, nullptr);

    // No view attached.
    PostMessageW(hwnd, kPayloadMessage, 0, reinterpret_cast<LPARAM>(new Payload));
    SendMessageW(hwnd, kPayloadMessage, 0, reinterpret_cast<LPARAM>(new Payload));
    pumpUntil([] { return Payload::alive() == 0; });
    EXPECT_EQ(Payload::alive(), 0) << "without a view";

    // A view whose scene takes nothing.
    MoGraphicsView view(&scene, nullptr, &window);
    SendMessageW(hwnd, kPayloadMessage, 0, reinterpret_cast<LPARAM>(new Payload));
    EXPECT_EQ(Payload::alive(), 0) << "nobody accepted it";

    // Still queued when the window is destroyed.
    MoWindow::postMessageData(hwnd, kPayloadMessage, 0, reinterpret_cast<LPARAM>(new Payload), &Payload::release);
    MoWindow::postMessageData(hwnd, kPayloadMessage, 0, reinterpret_cast<LPARAM>(new Payload), &Payload::release);
    EXPECT_EQ(Payload::alive(), 2);
    window.destroy();
    EXPECT_EQ(Payload::alive(), 0) << "dropped with the window";

    // Posted to a window that is gone.
    EXPECT_FALSE(MoWindow::postMessageData(hwnd, kPayloadMessage, 0, reinterpret_cast<LPARAM>(new Payload),
                                           &Payload::release));
    EXPECT_EQ(Payload::alive(), 0);
    dropQueuedMessages();
}

namespace {

int s_comObjectCalls = 0;

IUnknown *noComObject(MoGraphicsItem *)
{
    ++s_comObjectCalls;
    return nullptr;
}

bool noName(MoGraphicsItem *, MoString *)
{
    return false;
}

bool accessibleName(MoGraphicsItem *, MoString *name)
{
    *name = MoString(L"欢迎安装向导");
    return true;
}

} // namespace

TEST(MoWindowAdapter, AccessibilityRequestsForTheFrameItem)
{
    MoGraphicsScene scene;
    MoGraphicsItem frame;
    frame.setName(MoString(L"frame"));
    scene.addItem(&frame);
    MoWindow window;
    MoGraphicsView view(&scene, nullptr, &window);
    window.show(SW_SHOWNOACTIVATE, MoRect(0, 0, 40, 40));
    const HWND hwnd = window.hwnd();
    ASSERT_NE(hwnd, nullptr);

    wchar_t text[16] = {};
    MoAccessibleHooks hooks;
    hooks.comObject = &noComObject;
    hooks.name = &noName;
    MoWindowAdapter::setAccessibleHooks(hooks);
    window.setTitle(MoString(L"title"));
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)), 5) << "no frame item: the title";

    scene.setRoleItem(MoGraphicsSceneInterface::FrameWindowRole, &frame);
    s_comObjectCalls = 0;
    // OBJID_CLIENT arrives zero-extended on 64-bit Windows.
    SendMessageW(hwnd, WM_GETOBJECT, static_cast<WPARAM>(0xFFFFFFFFu), static_cast<LPARAM>(0xFFFFFFFCu));
    EXPECT_EQ(s_comObjectCalls, 1);
    SendMessageW(hwnd, WM_GETOBJECT, 0, OBJID_WINDOW);
    EXPECT_EQ(s_comObjectCalls, 1) << "only the client object is ours";

    text[0] = L'x';
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)), 0) << "no accessible interface";
    EXPECT_EQ(text[0], L'x');

    hooks.name = &accessibleName;
    MoWindowAdapter::setAccessibleHooks(hooks);
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 5, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_STREQ(text, L"欢迎安装");

    MoWindowAdapter::setAccessibleHooks(MoAccessibleHooks());
    scene.removeItem(&frame);
}
