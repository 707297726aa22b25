// The setup's welcome page on a system without the Chinese families its windows name
// ("微软雅黑", "宋体"): run in the build folder's second Wine prefix, where those names are
// not replaced, every text is drawn in the fallback family. The page is taken from the
// screen, kept as <build>/screens/setup-welcome-without-chinese-fonts.png and checked at
// its labels' pixels.
#include "setupv2/common/setupfont.h"
#include "setupv2/setup/itavisetupcontrol.h"
#include "setupv2/setup/ui/tavimainwindow.h"
#include "setupv2/setup/ui/tavisetupclasses.h"
#include "setupv2/setup/ui/tavisetupui.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/windowtesting.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/mofontfamily.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/mopushbutton.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const bool s_classesRegistered = (registerSetupClasses(), true);

// Below the place of the setup's other window pictures.
constexpr int kPictureLeft = 660;
constexpr int kPictureTop = 480;
constexpr int kPageWidth = 610;
constexpr int kPageHeight = 460;

// The engine's side: nothing to do on the welcome page.
class IdleControl : public ITaviSetupControl
{
public:
    void retryCheck(bool) override { }
    void stopCheck() override { }
    void setSetupPath(const std::wstring &) override { }
    void forceQuit() override { }
    void startDecompress(bool) override { }
    void stopDecompress() override { }
    void runKeloRun() override { }
    void setAutoRun() override { }
    void viewReleaseNote() override { }
    void collectMarlo() override { }
    void reservedCommand() override { }
    void downloadFullSetup() override { }
    void setStartPage() override { }
    void sendInstallStastics() override { }
};

// Pixels of the rectangle (page coordinates) that differ from the page's white.
int inkIn(const ScreenShot &picture, const MoRect &r)
{
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += !closeTo(picture.pixel(x, y), 0xFFFFFF, 40);
    return ink;
}

} // namespace

// Friend of the bridge and of the main window: reads their parts.
class TaviSetupUITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        application = new MoApplication;
        bridge()->setControl(&control);
    }
    void TearDown() override
    {
        TaviSetupUI::destroyInstance();
        delete application;
    }

    static TaviSetupUI *bridge() { return static_cast<TaviSetupUI *>(TaviSetupUI::instance()); }
    static TaviMainWindow *mainWindow() { return bridge()->mainWindow; }
    static MoGraphicsSimpleTextItem *pathLabel(TaviMainWindow *w) { return w->pathLabel; }
    static MoGraphicsSimpleTextItem *licenceLabel(TaviMainWindow *w) { return w->licenceLabel; }
    static MoGraphicsSimpleTextItem *titleText(TaviMainWindow *w) { return w->titleText; }

    MoApplication *application = nullptr;
    IdleControl control;
};

TEST_F(TaviSetupUITest, TheWelcomePageShowsEveryLabelWithoutTheChineseFonts)
{
    // The prefix this test runs in: none of the families the windows name.
    for (const wchar_t *family : {L"微软雅黑", L"宋体", L"SimSun"})
        ASSERT_FALSE(moFontFamilyInstalled(family)) << "a prefix without the Chinese families";
    probeSetupFont();
    EXPECT_FALSE(g_yaheiFontAvailable);

    bridge()->showCheckWindow();
    bridge()->onPrepareShowMainUI(L"C:\\kt fonts");
    ASSERT_TRUE(pumpUntil(10000, [] { return mainWindow() && mainWindow()->winId(); }));
    TaviMainWindow *window = mainWindow();
    ASSERT_EQ(window->page(), TaviMainWindow::WelcomePage);

    struct Label
    {
        const char *name;
        MoGraphicsSimpleTextItem *item;
    };
    const Label labels[] = {{"install folder", pathLabel(window)},
                            {"licence link", licenceLabel(window)},
                            {"title", titleText(window)}};
    for (const Label &label : labels) {
        SCOPED_TRACE(label.name);
        EXPECT_GT(label.item->width(), 20) << "measured in the fallback family";
        EXPECT_GT(label.item->height(), 8);
    }

    SetWindowPos(window->winId(), HWND_TOPMOST, kPictureLeft, kPictureTop, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
    const MoRect folder = pathLabel(window)->sceneBoundingRect().toRect();
    pumpUntil(20000, [&] {
        return inkIn(ScreenShot(kPictureLeft, kPictureTop, kPageWidth, kPageHeight), folder) > 30;
    });
    const ScreenShot picture(kPictureLeft, kPictureTop, kPageWidth, kPageHeight);
    picture.save("setup-welcome-without-chinese-fonts.png");
    for (const Label &label : labels) {
        SCOPED_TRACE(label.name);
        EXPECT_GT(inkIn(picture, label.item->sceneBoundingRect().toRect()), 30)
            << "pixels of the text";
    }
}
