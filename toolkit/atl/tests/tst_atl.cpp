#include "toolkit/atl/cappmodule.h"
#include "toolkit/atl/cmessageloop.h"
#include "toolkit/atl/cwindowimpl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingWindow : public CWindowImpl
{
public:
    bool processWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT &result, DWORD) override
    {
        messages.push_back(message);
        if (message == WM_CREATE) {
            handleDuringCreate = m_hWnd;
            result = 0;
            return true;
        }
        return false;
    }
    void onFinalMessage(HWND hwnd) override
    {
        finalHandle = hwnd;
        handleAtFinal = m_hWnd;
    }

    std::vector<UINT> messages;
    HWND handleDuringCreate = nullptr;
    HWND finalHandle = nullptr;
    HWND handleAtFinal = reinterpret_cast<HWND>(1);
};

HWND createPopup(RecordingWindow &w, int x, int y, int width, int height)
{
    RECT rc = {x, y, x + width, y + height};
    return w.Create(L"KtAtlTestWindow", nullptr, &rc, nullptr, WS_POPUP, WS_EX_TOOLWINDOW);
}

RECT workArea(HWND hwnd)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

RECT windowRect(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    return rc;
}

} // namespace

TEST(CWindowImpl, ObjectSeesItsHandleFromCreationToFinalMessage)
{
    RecordingWindow w;
    const HWND hwnd = createPopup(w, 0, 0, 100, 80);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(w.m_hWnd, hwnd);
    EXPECT_EQ(w.handleDuringCreate, hwnd);
    EXPECT_EQ(CWindowImpl::fromHandle(hwnd), &w);
    // The object is attached from the very first message on.
    ASSERT_FALSE(w.messages.empty());
    EXPECT_EQ(w.messages.front(), static_cast<UINT>(WM_NCCREATE));

    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_EQ(w.finalHandle, hwnd);
    EXPECT_EQ(w.handleAtFinal, nullptr);
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(w.messages.back(), static_cast<UINT>(WM_NCDESTROY));
}

// A window destroyed inside one of its own messages: the handle is gone at once, but the
// final message, after which an object may delete itself, waits until that message returned.
TEST(CWindowImpl, FinalMessageWaitsForTheOutermostMessage)
{
    class SelfDestroyingWindow : public RecordingWindow
    {
    public:
        bool processWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                  LRESULT &result, DWORD mapId) override
        {
            if (message != WM_USER)
                return RecordingWindow::processWindowMessage(hwnd, message, wParam, lParam, result,
                                                             mapId);
            ::DestroyWindow(hwnd);
            finalInsideMessage = finalHandle != nullptr;
            handleInsideMessage = m_hWnd;
            result = 7;
            return true;
        }
        bool finalInsideMessage = true;
        HWND handleInsideMessage = reinterpret_cast<HWND>(1);
    };
    SelfDestroyingWindow w;
    const HWND hwnd = createPopup(w, 0, 0, 100, 80);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 7);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(w.finalInsideMessage);
    EXPECT_EQ(w.handleInsideMessage, nullptr);
    EXPECT_EQ(w.finalHandle, hwnd);
    EXPECT_EQ(w.messages.back(), static_cast<UINT>(WM_NCDESTROY));
}

TEST(CMessageLoop, ReturnsTheCodeOfTheLastQuitRequest)
{
    PostQuitMessage(5);
    PostQuitMessage(7);
    CMessageLoop loop;
    EXPECT_EQ(loop.Run(), 7);
}

TEST(CMessageLoop, DispatchesUntilQuit)
{
    RecordingWindow w;
    ASSERT_NE(createPopup(w, 0, 0, 50, 50), nullptr);
    PostMessageW(w.m_hWnd, WM_USER + 7, 0, 0);
    PostQuitMessage(-3);
    CMessageLoop loop;
    EXPECT_EQ(loop.Run(), -3);
    EXPECT_EQ(w.messages.back(), static_cast<UINT>(WM_USER + 7));
    w.DestroyWindow();
}

TEST(CAppModule, KeepsOneLoopPerThreadBetweenInitAndTerm)
{
    CAppModule module;
    CMessageLoop loop;
    EXPECT_FALSE(module.AddMessageLoop(&loop));
    module.Init(nullptr, GetModuleHandleW(nullptr));
    EXPECT_EQ(module.mainThreadId(), GetCurrentThreadId());
    EXPECT_TRUE(module.AddMessageLoop(&loop));
    EXPECT_EQ(module.GetMessageLoop(), &loop);
    EXPECT_TRUE(module.RemoveMessageLoop());
    EXPECT_EQ(module.GetMessageLoop(), nullptr);
    module.Term();
    EXPECT_FALSE(module.RemoveMessageLoop());
}

TEST(CWindow, CentresOverAnInvisibleOwnerInTheWorkArea)
{
    RecordingWindow owner;
    ASSERT_NE(createPopup(owner, 0, 0, 200, 100), nullptr);
    RecordingWindow w;
    RECT rc = {0, 0, 400, 300};
    ASSERT_NE(w.Create(L"KtAtlTestWindow", owner.m_hWnd, &rc, nullptr, WS_POPUP, WS_EX_TOOLWINDOW), nullptr);
    ASSERT_TRUE(w.CenterWindow());
    const RECT area = workArea(w.m_hWnd);
    const RECT got = windowRect(w.m_hWnd);
    EXPECT_EQ(got.left, (area.left + area.right) / 2 - 200);
    EXPECT_EQ(got.top, (area.top + area.bottom) / 2 - 150);
    EXPECT_EQ(got.right - got.left, 400);
    w.DestroyWindow();
    owner.DestroyWindow();
}

TEST(CWindow, CentringKeepsTheWindowInsideTheWorkArea)
{
    RecordingWindow probe;
    ASSERT_NE(createPopup(probe, 0, 0, 10, 10), nullptr);
    const RECT area = workArea(probe.m_hWnd);
    probe.DestroyWindow();

    struct Case {
        int ownerX, ownerY, ownerW, ownerH, width, height;
        int expectX, expectY;
    };
    const Case cases[] = {
        // Wider than its owner, owner near the left edge: starts at the area's edge.
        {area.left + 10, area.top + 200, 200, 100, 300, 50, area.left, area.top + 225},
        // Owner near the bottom right: pulled back to end at the area's edges.
        {area.right - 50, area.bottom - 40, 100, 80, 300, 200, area.right - 300, area.bottom - 200},
        // Fits: plain centre.
        {area.left + 300, area.top + 300, 200, 100, 100, 50, area.left + 350, area.top + 325},
    };
    for (const Case &c : cases) {
        RecordingWindow owner;
        ASSERT_NE(createPopup(owner, c.ownerX, c.ownerY, c.ownerW, c.ownerH), nullptr);
        ShowWindow(owner.m_hWnd, SW_SHOWNA);
        RecordingWindow w;
        RECT rc = {0, 0, c.width, c.height};
        ASSERT_NE(w.Create(L"KtAtlTestWindow", owner.m_hWnd, &rc, nullptr, WS_POPUP, WS_EX_TOOLWINDOW), nullptr);
        ASSERT_TRUE(w.CenterWindow());
        const RECT got = windowRect(w.m_hWnd);
        EXPECT_EQ(got.left, c.expectX) << "owner at " << c.ownerX;
        EXPECT_EQ(got.top, c.expectY) << "owner at " << c.ownerX;
        w.DestroyWindow();
        owner.DestroyWindow();
    }
}
