// The uninstaller's windows on the X display, driven by the bridge's messages and by real
// mouse messages; their pictures are read back from the screen at chosen pixels and kept
// in <build>/screens/.
#include "setupv2/common/setupfont.h"
#include "setupv2/common/tavititlebar.h"
#include "setupv2/uninstall/itaviuninstallcontrol.h"
#include "setupv2/uninstall/ui/tavimainwindow.h"
#include "setupv2/uninstall/ui/taviprogresspanel.h"
#include "setupv2/uninstall/ui/tavipromptwindow.h"
#include "setupv2/uninstall/ui/taviuninstallmessages.h"
#include "setupv2/uninstall/ui/taviuninstallresources.h"
#include "setupv2/uninstall/ui/taviuninstallui.h"
#include "tests/support/faultreport.h"
#include "tests/support/trackedallocations.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/windowtesting.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/mocolumnpositioner.h"
#include "toolkit/core/moimagecache.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/mopushbutton.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A crash says where, and ends the program with its code.
const bool s_faultsReported = (reportFaultsAndExit(), true);

// The palette of the pictures (toolkit/widgets/theme/drawgui.py).
constexpr uint32_t kAccent = 0x2E9E6A;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kTitleStrip = 0xF0F9F4;
constexpr uint32_t kLine = 0xBECDC5;
constexpr uint32_t kTrack = 0xDCE5E0;
constexpr uint32_t kWarning = 0xF0A030;

// Where the windows are put for their pictures: the top-left quarter, away from the
// centre where windows open and the bottom-right quarter where the drag tests work.
constexpr int kLeft = 20;
constexpr int kTop = 20;
constexpr int kUninstallWidth = 351;
constexpr int kUninstallHeight = 193;

// The window whose pictures are taken. Other programs' windows may share the display: it is
// raised above them before every read of the screen.
HWND s_pictured = nullptr;

ScreenShot pictureOnTop()
{
    SetWindowPos(s_pictured, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return ScreenShot(kLeft, kTop, kUninstallWidth, kUninstallHeight);
}

class CountingControl : public ITaviUninstallControl
{
public:
    void startCheck() override { ++checks; }
    int checks = 0;
};

class UninstallWindowsTest : public ::testing::Test
{
protected:
    UninstallWindowsTest()
    {
        probeSetupFont();
        m_ui.setControl(&m_control);
    }
    ~UninstallWindowsTest() override { MoImageCache::instance()->clear(); }

    // Above the other test programs' windows, at a fixed place.
    static void place(HWND hwnd)
    {
        s_pictured = hwnd;
        SetWindowPos(hwnd, HWND_TOPMOST, kLeft, kTop, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // A press and a release at the item's centre, as the mouse sends them.
    static void click(HWND hwnd, const MoGraphicsItem *item)
    {
        const MoRectF r = item->sceneBoundingRect();
        const LPARAM at = MAKELPARAM(static_cast<int>(r.x() + r.width() / 2),
                                     static_cast<int>(r.y() + r.height() / 2));
        PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
        PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
        // The pointer moves on, off every button.
        PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 120));
    }
    static ScreenShot shot() { return pictureOnTop(); }

    MoApplication m_application;
    CountingControl m_control;
    TaviUninstallUI m_ui;
};

struct Point
{
    const char *what;
    int x;
    int y;
    uint32_t colour;
};

// Waits until every point shows its colour (the window has been painted there and any
// hover has faded), at most a generous bound, then checks all of them.
void expectPicture(const char *name, const std::vector<Point> &points)
{
    std::optional<ScreenShot> shot;
    pumpUntil([&] {
        shot.emplace(pictureOnTop());
        for (const Point &p : points)
            if (!closeTo(shot->pixel(p.x, p.y), p.colour, 6))
                return false;
        return true;
    });
    const ScreenShot &picture = *shot;
    picture.save(name);
    for (const Point &p : points)
        EXPECT_TRUE(closeTo(picture.pixel(p.x, p.y), p.colour, 6))
            << name << ": " << p.what << " at " << p.x << "," << p.y << " is "
            << hex(picture.pixel(p.x, p.y)) << ", not " << hex(p.colour);
}

// The item's rectangle in window pixels (the scene covers the native window).
MoRect rectOf(const MoGraphicsItem *item)
{
    return item->sceneBoundingRect().toRect();
}

int inkPixels(const ScreenShot &picture, const MoRect &r)
{
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += !closeTo(picture.pixel(x, y), kWhite, 40);
    return ink;
}

} // namespace

TEST_F(UninstallWindowsTest, PromptAsksThenConfirmHidesItAndRetryComesBack)
{
    EXPECT_EQ(m_ui.showPromptWindow(), 0);
    TaviPromptWindow *prompt = m_ui.promptWindow();
    const HWND hwnd = prompt->winId();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    place(hwnd);
    EXPECT_EQ(prompt->classInfo()->name(), MoString(L"TaviPromptWindow"));
    EXPECT_EQ(prompt->windowTitle(), MoString(L"KeloTavi 卸载"));
    EXPECT_FALSE(prompt->testAttribute(MoFrameWindow::Resizable));
    EXPECT_EQ(prompt->mode(), TaviPromptWindow::QuestionMode);
    EXPECT_TRUE(prompt->questionPage()->isVisible());
    EXPECT_FALSE(prompt->runningPage()->isVisible());

    // Laid out as designed: content 11 pixels in, buttons 20 above the bottom, cancel 84
    // from the right, confirm 10 left of it.
    const MoRect cancel = rectOf(prompt->cancelButton());
    const MoRect confirm = rectOf(prompt->confirmButton());
    EXPECT_EQ(cancel.right(), 351 - 11 - 84 - 1);
    EXPECT_EQ(cancel.bottom(), 193 - 11 - 20 - 1);
    EXPECT_EQ(cancel.width(), 74);
    EXPECT_EQ(confirm.right(), cancel.left() - 10 - 1);
    EXPECT_EQ(confirm.top(), cancel.top());
    const MoRect close = rectOf(prompt->titleBar()->closeButton());
    EXPECT_EQ(close.right(), 351 - 11 - 5 - 1);
    EXPECT_EQ(close.top(), 11 + 2);

    expectPicture("uninstall_prompt.png",
                  {{"confirm button", confirm.left() + 4, confirm.top() + 14, kAccent},
                   {"title strip", 40, 11 + 4, kTitleStrip},
                   {"body", 30, 120, kWhite},
                   {"cancel button face", cancel.left() + 4, cancel.top() + 14, kWhite},
                   {"cancel button edge", cancel.left(), cancel.top() + 14, kLine},
                   {"question icon", 11 + 80 + 5, 11 + 34 + 32 + 16, kAccent}});
    const ScreenShot picture = shot();
    EXPECT_GT(inkPixels(picture, MoRect(11 + 80 + 32 + 16, 11 + 34 + 32, 120, 32)), 40)
        << "the question";
    EXPECT_GT(inkPixels(picture, MoRect(confirm.left() + 20, confirm.top() + 6, 34, 16)), 20)
        << "确定";

    click(hwnd, prompt->confirmButton());
    EXPECT_TRUE(pumpUntil([&] { return !IsWindowVisible(hwnd) && m_control.checks == 1; }));

    // The checker finds the program running: the prompt comes back with its running page.
    std::thread([this] { m_ui.showRunningPage(std::wstring()); }).join();
    EXPECT_TRUE(pumpUntil([&] { return IsWindowVisible(hwnd) != FALSE; }));
    place(hwnd);
    EXPECT_EQ(prompt->mode(), TaviPromptWindow::RunningMode);
    EXPECT_FALSE(prompt->questionPage()->isVisible());
    EXPECT_TRUE(prompt->runningPage()->isVisible());
    EXPECT_EQ(prompt->confirmButton()->textItem()->text(), MoString(L"重试"));
    // Shown again under the pointer that clicked "确定": the pointer moves off the button.
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 120));
    expectPicture("uninstall_prompt_running.png",
                  {{"warning icon", 11 + 33 + 6, 11 + 34 + 32 + 16, kWarning},
                   {"retry button", confirm.left() + 4, confirm.top() + 14, kAccent}});
    EXPECT_GT(inkPixels(shot(), MoRect(11 + 33 + 32 + 10, 11 + 34 + 30, 200, 40)), 100)
        << "the notice";

    click(hwnd, prompt->confirmButton());
    EXPECT_TRUE(pumpUntil([&] { return !IsWindowVisible(hwnd) && m_control.checks == 2; }));

    // The check passed.
    std::thread([this] { m_ui.closePromptWindow(); }).join();
    EXPECT_TRUE(pumpUntil([&] { return !IsWindow(hwnd); }));
    EXPECT_EQ(m_control.checks, 2);
}

TEST_F(UninstallWindowsTest, CancelAndTheCloseButtonEndThePromptWithoutACheck)
{
    for (const bool closeButton : {false, true}) {
        TaviUninstallUI ui;
        ui.setControl(&m_control);
        ui.showPromptWindow();
        TaviPromptWindow *prompt = ui.promptWindow();
        const HWND hwnd = prompt->winId();
        ASSERT_NE(hwnd, nullptr);
        click(hwnd,
              closeButton ? static_cast<MoGraphicsItem *>(prompt->titleBar()->closeButton())
                          : prompt->cancelButton());
        EXPECT_TRUE(pumpUntil([&] { return !IsWindow(hwnd); })) << closeButton;
    }
    EXPECT_EQ(m_control.checks, 0);
}

TEST_F(UninstallWindowsTest, ProgressWindowFollowsTheDeletionAndFinishes)
{
    EXPECT_EQ(m_ui.showMainWindow(), 0);
    TaviMainWindow *window = m_ui.mainWindow();
    const HWND hwnd = window->winId();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    place(hwnd);
    TaviProgressPanel *panel = window->panel();
    EXPECT_EQ(window->classInfo()->name(), MoString(L"TaviMainWindow"));
    EXPECT_FALSE(window->finishButton()->isEnabled());
    EXPECT_FALSE(window->titleBar()->closeButton()->isVisible());

    // The cleaner's thread reports three files, the last at count 50 of 200.
    std::thread([this] {
        TrackAllocations tracking;
        for (int count = 48; count <= 50; ++count)
            m_ui.onDeleteProgress(L"C:\\Program Files\\marlo\\kelotavi\\3.8.0.4\\file"
                                      + std::to_wstring(count) + L".dll",
                                  count, 200);
    }).join();
    EXPECT_TRUE(pumpUntil([&] { return panel->fileColumn()->childItems().size() == 1; }));
    EXPECT_GE(panel->progressBar()->value(), 0.25);
    EXPECT_EQ(TrackAllocations::live(), 0) << "the window frees what it handled";

    const MoRect bar = rectOf(panel->progressBar());
    const MoRect button = rectOf(window->finishButton());
    EXPECT_EQ(bar.width(), 301);
    EXPECT_EQ(button.right(), 351 - 11 - 125 - 1);
    expectPicture("uninstall_progress.png",
                  {{"bar", bar.left() + 2, bar.top() + 5, kAccent},
                   {"track", bar.right() - 2, bar.top() + 4, kTrack},
                   {"title strip", 40, 11 + 4, kTitleStrip}});
    EXPECT_FALSE(closeTo(shot().pixel(button.left() + 4, button.top() + 14), kAccent, 20))
        << "disabled";
    EXPECT_GT(inkPixels(shot(), rectOf(panel->statusText())), 40) << "正在卸载";
    EXPECT_GT(inkPixels(shot(), rectOf(panel->fileColumn()->childItems().at(0))), 40)
        << "the paths";

    std::thread([this] { m_ui.onCleanFinish(); }).join();
    EXPECT_TRUE(pumpUntil([&] { return panel->isFinished(); }));
    EXPECT_EQ(panel->fileColumn()->childItems().size(), 2) << "the odd last path";
    EXPECT_EQ(window->finishButton()->textItem()->text(), MoString(L"完成"));
    EXPECT_TRUE(window->finishButton()->isEnabled());
    EXPECT_TRUE(window->titleBar()->closeButton()->isVisible());
    expectPicture("uninstall_finished.png",
                  {{"finish button", button.left() + 4, button.top() + 14, kAccent},
                   {"finish icon", 11 + 100 + 6, 11 + 34 + 32 + 16, kWarning}});

    // Reports still queued when the window goes, and reports after it has gone.
    {
        TrackAllocations tracking;
        m_ui.onDeleteProgress(L"C:\\late\\one.dll", 51, 200);
        m_ui.onDeleteProgress(L"C:\\late\\two.dll", 52, 200);
    }
    EXPECT_GE(TrackAllocations::live(), 2);
    window->close();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(TrackAllocations::live(), 0) << "dropped with the window";
    std::thread([this] {
        TrackAllocations tracking;
        m_ui.onDeleteProgress(L"C:\\late\\three.dll", 53, 200);
        m_ui.onCleanFinish();
    }).join();
    EXPECT_EQ(TrackAllocations::live(), 0) << "posted after the window had gone";
}

TEST_F(UninstallWindowsTest, FinishButtonClosesTheProgressWindow)
{
    m_ui.showMainWindow();
    const HWND hwnd = m_ui.mainWindow()->winId();
    ASSERT_NE(hwnd, nullptr);
    click(hwnd, m_ui.mainWindow()->finishButton());
    m_ui.onCleanFinish();
    EXPECT_TRUE(pumpUntil([&] { return m_ui.mainWindow()->panel()->isFinished(); }));
    EXPECT_TRUE(IsWindow(hwnd)) << "the disabled button took no click";
    click(hwnd, m_ui.mainWindow()->finishButton());
    EXPECT_TRUE(pumpUntil([&] { return !IsWindow(hwnd); }));
}

// Any program on the desktop can post the uninstaller's windows their message numbers (plain
// WM_USER numbers); one that carries no payload of this process must not end it.
TEST_F(UninstallWindowsTest, MessagesFromOtherProgramsWithoutPayloadsAreSurvived)
{
    m_ui.showPromptWindow();
    m_ui.showMainWindow();
    const struct
    {
        const char *name;
        UINT message;
        bool toMain;
    } cases[] = {
        {"progress to the progress window", MSG_CLEAN_PROGRESS, true},
        {"the running page to the progress window", MSG_PROMPT_RUNNING, true},
        {"progress to the prompt", MSG_CLEAN_PROGRESS, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const HWND target = c.toMain ? m_ui.mainWindow()->winId() : m_ui.promptWindow()->winId();
        ASSERT_NE(target, nullptr) << "an X display is needed";
        // Another program knows the number, not the payloads: it sends zeros.
        PostMessageW(target, c.message, 0, 0);
        PostMessageW(target, c.message, 0, 0);
        ASSERT_TRUE(dispatchPostedMessages());
        EXPECT_TRUE(IsWindow(target));
    }
}
