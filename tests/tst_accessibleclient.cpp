// An assistive client at work through Active Accessibility: the test support's client layer
// in this process, and the client program helper_msaaclient in a process of its own, on a
// plain Win32 window (oleacc's standard objects).
#include "tests/support/accessibleelement.h"
#include "tests/support/helperprocess.h"
#include "tests/support/msaaclient.h"
#include "tests/support/polling.h"
#include "tests/support/testpaths.h"
#include "tests/support/toplevelwindow.h"

#include "base/ccomscope.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

std::string place(const RECT &r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + ","
           + std::to_string(r.bottom - r.top);
}

std::string windowPlace(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return place(r);
}

// The same of its client area.
std::string clientPlace(HWND window)
{
    RECT r = {};
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&r), 2);
    return place(r);
}

// A plain top-level window holding a standard push button and a static text.
class PlainWindow
{
public:
    static constexpr const wchar_t *kTitle = L"kt msaa plain window";

    PlainWindow()
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"KtMsaaPlainWindow";
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, windowClass.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60,
                                 320, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
        button = CreateWindowExW(0, L"BUTTON", L"Press me", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 120, 30,
                                 window, reinterpret_cast<HMENU>(1), windowClass.hInstance, nullptr);
        text = CreateWindowExW(0, L"STATIC", L"Just a text", WS_CHILD | WS_VISIBLE, 20, 80, 120, 20, window,
                               nullptr, windowClass.hInstance, nullptr);
        dispatchQueuedMessages();
    }
    ~PlainWindow() { DestroyWindow(window); }
    PlainWindow(const PlainWindow &) = delete;
    PlainWindow &operator=(const PlainWindow &) = delete;

    HWND window = nullptr;
    HWND button = nullptr;
    HWND text = nullptr;
};

class AccessibleClientTest : public ::testing::Test
{
protected:
    CComScope com;
};

} // namespace

// oleacc's standard objects under Wine 8 name, place and count a window's children but do
// not hit-test or press them (accHitTest answers VT_EMPTY, accDoDefaultAction E_NOTIMPL,
// and a standard button's role is the client's): those are shown on the toolkit's window.
TEST_F(AccessibleClientTest, FindsAWindowAndReadsItsStandardChildrenInThisProcess)
{
    const PlainWindow plain;
    ASSERT_NE(plain.button, nullptr) << "an X display is needed";
    WindowQuery query;
    query.title = PlainWindow::kTitle;
    query.processId = GetCurrentProcessId();
    ASSERT_EQ(findTopLevelWindow(query), plain.window);
    query.className = L"KtMsaaPlainWindow";
    EXPECT_EQ(findTopLevelWindow(query), plain.window);
    query.accept = [](HWND window) { return AccessibleElement::fromWindow(window).find(L"Press me").isValid(); };
    EXPECT_EQ(findTopLevelWindow(query), plain.window);
    query.accept = [](HWND window) { return AccessibleElement::fromWindow(window).find(L"No such name").isValid(); };
    EXPECT_EQ(findTopLevelWindow(query), nullptr);
    query.accept = nullptr;
    query.className = L"Button";
    EXPECT_EQ(findTopLevelWindow(query), nullptr) << "top-level windows only";

    const AccessibleElement root = AccessibleElement::fromWindow(plain.window);
    ASSERT_TRUE(root.isValid());
    EXPECT_EQ(root.role(), ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(root.name(), PlainWindow::kTitle);
    const std::vector<AccessibleElement> children = root.children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].name(), L"Press me");
    EXPECT_EQ(children[1].name(), L"Just a text");

    const AccessibleElement button = root.find(L"Press me");
    ASSERT_TRUE(button.isValid());
    EXPECT_TRUE(button.isVisible());
    EXPECT_TRUE(root == AccessibleElement(root.object()));
    EXPECT_FALSE(root == AccessibleElement(root.object(), 1));
    EXPECT_FALSE(root == button);
    RECT expected = {};
    GetWindowRect(plain.button, &expected);
    const RECT place = button.location();
    EXPECT_EQ(place.left, expected.left);
    EXPECT_EQ(place.top, expected.top);
    EXPECT_EQ(place.right, expected.right);
    EXPECT_EQ(place.bottom, expected.bottom);
    EXPECT_FALSE(root.find(L"No such name").isValid());

    ShowWindow(plain.text, SW_HIDE);
    EXPECT_FALSE(root.find(L"Just a text").isValid()) << "hidden";
    EXPECT_TRUE(root.find(L"Just a text", false).isValid());
}

TEST_F(AccessibleClientTest, WaitingForANameThatNeverComesEndsAtTheBound)
{
    const PlainWindow plain;
    ASSERT_NE(plain.window, nullptr);
    EXPECT_TRUE(waitForAccessible(plain.window, L"Press me").isValid());
    EXPECT_FALSE(waitForAccessible(plain.window, L"No such name", 300).isValid());
    WindowQuery query;
    query.title = L"kt msaa no such window";
    EXPECT_EQ(waitForTopLevelWindow(query, 300), nullptr);
    EXPECT_FALSE(AccessibleElement::fromWindow(nullptr).isValid());
}

TEST_F(AccessibleClientTest, AnotherProcessFindsTheWindowAndWalksItsStandardChildren)
{
    const PlainWindow plain;
    ASSERT_NE(plain.button, nullptr);
    const HelperResult client = runHelperServingWindows(
        besideTest(L"helper_msaaclient.exe"),
        std::to_wstring(GetCurrentProcessId()) + L" \"" + PlainWindow::kTitle + L"\" tree find \"Press me\"");
    ASSERT_TRUE(client.started);
    EXPECT_FALSE(client.timedOut);
    EXPECT_EQ(client.exitCode, 0u) << client.output;
    const std::vector<std::string> seen = linesOf(client.output);
    ASSERT_EQ(seen.size(), 4u) << client.output;
    // Focused or not, as the other programs on the shared display leave the foreground.
    const std::string windowTail = "|" + clientPlace(plain.window);
    EXPECT_TRUE(seen[0] == "window kt msaa plain window|10|0x100004" + windowTail
                || seen[0] == "window kt msaa plain window|10|0x100000" + windowTail)
        << seen[0];
    EXPECT_EQ(seen[1], "Press me|10|0x100000|" + windowPlace(plain.button));
    EXPECT_EQ(seen[2], "Just a text|10|0x100000|" + windowPlace(plain.text));
    EXPECT_EQ(seen[3], "found " + seen[1]);
}
