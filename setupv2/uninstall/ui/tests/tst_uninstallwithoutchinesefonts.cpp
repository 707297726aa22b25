// The uninstaller's windows on a system without the Chinese families they name ("微软雅黑",
// "宋体"): run in the build folder's second Wine prefix, where those names are not replaced,
// every text is drawn in the fallback family. Each window is taken from the screen, kept in
// <build>/screens/ and checked at its texts' pixels.
#include "setupv2/common/setupfont.h"
#include "setupv2/common/tavititlebar.h"
#include "setupv2/uninstall/itaviuninstallcontrol.h"
#include "setupv2/uninstall/ui/tavimainwindow.h"
#include "setupv2/uninstall/ui/taviprogresspanel.h"
#include "setupv2/uninstall/ui/tavipromptwindow.h"
#include "setupv2/uninstall/ui/taviuninstallui.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/windowtesting.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/mocolumnpositioner.h"
#include "toolkit/core/mofontfamily.h"
#include "toolkit/core/moimagecache.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/mopushbutton.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// Away from the centre where windows open and from the setup's pictures.
constexpr int kLeft = 20;
constexpr int kTop = 560;
constexpr int kWidth = 351;
constexpr int kHeight = 193;

class IdleControl : public ITaviUninstallControl
{
public:
    void startCheck() override { }
};

struct Text
{
    const char *name;
    MoGraphicsSimpleTextItem *item;
};

// Pixels of the rectangle (window coordinates) that stand out from its commonest colour,
// the background whatever it is (white page, title strip, button face, also a disabled one
// with its pale text).
int inkIn(const ScreenShot &picture, const MoRect &r)
{
    std::map<uint32_t, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[picture.pixel(x, y)];
    uint32_t background = 0;
    int most = 0;
    for (const auto &count : counts) {
        if (count.second > most) {
            most = count.second;
            background = count.first;
        }
    }
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += !closeTo(picture.pixel(x, y), background, 16);
    return ink;
}

// Each text measured in the fallback family and drawn: the window at a fixed place above
// the others, its picture kept under the name once every text shows.
void expectTextsDrawn(HWND window, const char *pictureName, const std::vector<Text> &texts)
{
    for (const Text &text : texts) {
        SCOPED_TRACE(text.name);
        EXPECT_GT(text.item->width(), 16) << "measured in the fallback family";
        EXPECT_GT(text.item->height(), 8);
    }
    SetWindowPos(window, HWND_TOPMOST, kLeft, kTop, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    const auto allDrawn = [&](const ScreenShot &picture) {
        for (const Text &text : texts)
            if (inkIn(picture, text.item->sceneBoundingRect().toRect()) <= 30)
                return false;
        return true;
    };
    pumpUntil([&] { return allDrawn(ScreenShot(kLeft, kTop, kWidth, kHeight)); });
    const ScreenShot picture(kLeft, kTop, kWidth, kHeight);
    picture.save(pictureName);
    for (const Text &text : texts) {
        SCOPED_TRACE(text.name);
        EXPECT_GT(inkIn(picture, text.item->sceneBoundingRect().toRect()), 30)
            << "pixels of the text";
    }
}

// The page's own text (the question or the notice).
MoGraphicsSimpleTextItem *textOf(MoGraphicsItem *page)
{
    for (MoGraphicsItem *child : page->childItems())
        if (auto *text = dynamic_cast<MoGraphicsSimpleTextItem *>(child))
            return text;
    return nullptr;
}

class UninstallWithoutChineseFontsTest : public ::testing::Test
{
protected:
    UninstallWithoutChineseFontsTest() { m_ui.setControl(&m_control); }
    ~UninstallWithoutChineseFontsTest() override { MoImageCache::instance()->clear(); }

    void SetUp() override
    {
        // The prefix this test runs in: none of the families the windows name.
        for (const wchar_t *family : {L"微软雅黑", L"宋体", L"SimSun"})
            ASSERT_FALSE(moFontFamilyInstalled(family)) << "a prefix without the Chinese families";
        probeSetupFont();
        EXPECT_FALSE(g_yaheiFontAvailable);
    }

    MoApplication m_application;
    IdleControl m_control;
    TaviUninstallUI m_ui;
};

} // namespace

TEST_F(UninstallWithoutChineseFontsTest, ThePromptShowsEveryText)
{
    m_ui.showPromptWindow();
    TaviPromptWindow *prompt = m_ui.promptWindow();
    const HWND hwnd = prompt->winId();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    MoGraphicsSimpleTextItem *question = textOf(prompt->questionPage());
    ASSERT_NE(question, nullptr);
    expectTextsDrawn(hwnd, "uninstall-prompt-without-chinese-fonts.png",
                     {{"title", prompt->titleBar()->titleText()},
                      {"question", question},
                      {"confirm button", prompt->confirmButton()->textItem()},
                      {"cancel button", prompt->cancelButton()->textItem()}});

    // The checker finds the program running: the notice page.
    std::thread([this] { m_ui.showRunningPage(std::wstring()); }).join();
    ASSERT_TRUE(pumpUntil([&] { return prompt->runningPage()->isVisible(); }));
    MoGraphicsSimpleTextItem *notice = textOf(prompt->runningPage());
    ASSERT_NE(notice, nullptr);
    expectTextsDrawn(hwnd, "uninstall-prompt-running-without-chinese-fonts.png",
                     {{"notice", notice}, {"retry button", prompt->confirmButton()->textItem()}});
}

TEST_F(UninstallWithoutChineseFontsTest, TheProgressWindowShowsEveryText)
{
    m_ui.showMainWindow();
    TaviMainWindow *window = m_ui.mainWindow();
    const HWND hwnd = window->winId();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    TaviProgressPanel *panel = window->panel();
    // Two paths make one line of the list.
    std::thread([this] {
        for (const wchar_t *file : {L"KeloTavi.exe", L"ReleaseNotes.txt"})
            m_ui.onDeleteProgress(
                std::wstring(L"C:\\Program Files\\marlo\\kelotavi\\3.8.0.4\\") + file, 50, 200);
    }).join();
    ASSERT_TRUE(pumpUntil([&] { return panel->fileColumn()->childItems().size() == 1; }));
    expectTextsDrawn(
        hwnd, "uninstall-progress-without-chinese-fonts.png",
        {{"title", window->titleBar()->titleText()},
         {"status", panel->statusText()},
         {"path", static_cast<MoGraphicsSimpleTextItem *>(panel->fileColumn()->childItems().at(0))},
         {"finish button", window->finishButton()->textItem()}});

    std::thread([this] { m_ui.onCleanFinish(); }).join();
    ASSERT_TRUE(pumpUntil([&] { return panel->isFinished(); }));
    expectTextsDrawn(
        hwnd, "uninstall-finished-without-chinese-fonts.png",
        {{"finished", panel->finishText()}, {"finish button", window->finishButton()->textItem()}});
}
