// The setup's welcome page on a system without the Chinese families its windows name
// ("微软雅黑", "宋体"): run in the build folder's second Wine prefix, where those names are
// not replaced, every text is drawn in the fallback family. The page is taken from the
// screen, kept as <build>/screens/setup-welcome-without-chinese-fonts.png and checked at
// its labels' pixels.
#include "setupv2/common/setupfont.h"
#include "setupv2/setup/ui/tavisetupclasses.h"
#include "setupv2/setup/ui/tests/tavisetupuitest.h"
#include "tests/support/ui/screenshot.h"
#include "toolkit/core/mofontfamily.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const bool s_classesRegistered = (registerSetupClasses(), true);

// Below the place of the setup's other window pictures.
constexpr int kPictureLeft = 660;
constexpr int kPictureTop = 480;
constexpr int kPageWidth = 610;
constexpr int kPageHeight = 460;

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

TEST_F(TaviSetupUITest, TheWelcomePageShowsEveryLabelWithoutTheChineseFonts)
{
    // The prefix this test runs in: none of the families the windows name.
    for (const wchar_t *family : {L"微软雅黑", L"宋体", L"SimSun"})
        ASSERT_FALSE(moFontFamilyInstalled(family)) << "a prefix without the Chinese families";
    probeSetupFont();
    EXPECT_FALSE(g_yaheiFontAvailable);

    TaviMainWindow *window = openMainWindow(L"C:\\kt fonts");
    ASSERT_TRUE(window && window->winId());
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
    pumpUntil([&] {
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
