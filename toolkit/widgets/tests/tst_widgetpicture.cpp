// A finished window on the X display: a frame window with its shadow, title bar, label,
// push buttons (one hovered), check boxes and a progress bar at one half, captured from
// the screen over a white backdrop and checked at chosen pixels. The picture is kept in
// <build>/screens/frame_window.png.
#include "base/mourl.h"
#include "toolkit/core/moclassregistration.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/tests/screenshot.h"
#include "toolkit/widgets/mocheckbox.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moimagewidget.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/mopushbutton.h"
#include "toolkit/widgets/motitlebar.h"

#include "toolkit/widgets/tests/widgettest.h"

#include <vector>

namespace {

const MoClassRegistrar kClasses[] = {&MoWidgetItem::registerClass, &MoFrameWindow::registerClass,
                                     &MoPushButton::registerClass, &MoLabel::registerClass,
                                     &MoImageWidget::registerClass, &MoTitleBar::registerClass,
                                     &MoCheckBox::registerClass, &MoProgressBar::registerClass};
const MoClassRegistration s_registration(kClasses);

constexpr int kWidth = 420;
constexpr int kHeight = 300;
constexpr uint32_t kBarColour = 0x2E9E6A;
const char kBarAddress[] = "picture:progressbar";
// The capture reaches this far beyond the window on every side.
constexpr int kAround = 40;

// A plain white window behind the frame window.
class Backdrop
{
public:
    explicit Backdrop(const RECT &r)
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"KtPictureBackdrop";
        RegisterClassW(&wc);
        m_hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, wc.lpszClassName, L"",
                                 WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                                 nullptr, wc.hInstance, nullptr);
        UpdateWindow(m_hwnd);
    }
    ~Backdrop() { DestroyWindow(m_hwnd); }

private:
    HWND m_hwnd;
};

// 24 x 10, the accent colour with a lighter top line: the progress bar's picture.
MoImage barImage()
{
    Gdiplus::GpBitmap *bitmap = nullptr;
    Gdiplus::DllExports::GdipCreateBitmapFromScan0(24, 10, 0, PixelFormat32bppARGB, nullptr, &bitmap);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 24; ++x)
            Gdiplus::DllExports::GdipBitmapSetPixel(bitmap, x, y, y == 0 ? 0xFF3EB27C : 0xFF000000 | kBarColour);
    const std::string png = pngBytes(bitmap);
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
    // Cached under the address's own text, where loadImage looks first.
    return MoImage(MoUrl(kBarAddress).toString(), MoByteArray(png.data(), static_cast<int>(png.size())));
}

MoPoint windowPoint(const MoGraphicsItem *item, int x, int y)
{
    const MoRectF r = item->sceneBoundingRect();
    return MoPoint(static_cast<int>(r.x()) + x, static_cast<int>(r.y()) + y);
}

int inkPixels(const ScreenShot &shot, const MoGraphicsItem *item, uint32_t background)
{
    const MoRectF r = item->sceneBoundingRect();
    int count = 0;
    for (int y = static_cast<int>(r.y()); y < r.y() + r.height(); ++y)
        for (int x = static_cast<int>(r.x()); x < r.x() + r.width(); ++x)
            count += !closeTo(shot.pixel(x + kAround, y + kAround), background, 24);
    return count;
}

} // namespace

class WidgetPicture : public WidgetTest
{
};

TEST_F(WidgetPicture, FrameWindowWithWidgets)
{
    const MoImage bar = barImage();
    MoFrameWindow *window = new MoFrameWindow;
    window->setWindowTitle(MoString(L"KeloTavi 安装"));
    window->setGeometry(0, 0, kWidth, kHeight);
    auto *title = new MoTitleBar(window);
    auto *label = new MoLabel(window);
    label->setText(MoString(L"选择安装选项"));
    label->setPos(20, 62);
    auto *install = new MoPushButton(window);
    install->setText(MoString(L"立即安装"));
    install->setTextOnlyLayout();
    install->setPos(20, 100);
    auto *custom = new MoPushButton(window);
    custom->setText(MoString(L"自定义"));
    custom->setTextOnlyLayout();
    custom->setPos(120, 100);
    auto *autorun = new MoCheckBox(window);
    autorun->setText(MoString(L"开机时自动运行"));
    autorun->adjustSize();
    autorun->setChecked(true);
    autorun->setPos(20, 150);
    auto *shortcut = new MoCheckBox(window);
    shortcut->setText(MoString(L"创建桌面快捷方式"));
    shortcut->adjustSize();
    shortcut->setPos(20, 178);
    auto *progress = new MoProgressBar(window);
    progress->setBarImage(MoUrl(kBarAddress).toString());
    ASSERT_FALSE(progress->bar()->image().isNull());
    progress->setGeometry(20, 220, 240, 10);
    progress->setValue(0.5);

    window->show(SW_SHOWNOACTIVATE);
    const HWND hwnd = window->winId();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    RECT r = {};
    GetWindowRect(hwnd, &r);
    const RECT around = {r.left - kAround, r.top - kAround, r.right + kAround, r.bottom + kAround};
    Backdrop backdrop(around);
    // Other test programs share the display: this window stays above their windows.
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // The hover image fades in over 150 ms; wait for the end of the fade itself.
    custom->background()->setHovered(true);
    MoGraphicsMarginsPixmapItem *hover = custom->background()->stateItem(MoGraphicsFrameItem::Hover);
    EXPECT_TRUE(pumpUntil([&] { return hover->opacity() >= 1.0; }));

    const int w = kWidth + 2 * kAround, h = kHeight + 2 * kAround;
    const auto capture = [&] { return ScreenShot(around.left, around.top, w, h); };
    const auto at = [](const MoPoint &p) { return MoPoint(p.x() + kAround, p.y() + kAround); };
    const MoPoint barPoint = at(windowPoint(progress->bar(), 4, 5));
    // The last frame of the fade is on the screen when the hover edge shows at full strength.
    const MoPoint hoverEdge = at(windowPoint(custom, 0, 15));
    EXPECT_TRUE(pumpUntil([&] {
        const ScreenShot shot = capture();
        return closeTo(shot.pixel(barPoint.x(), barPoint.y()), kBarColour) &&
               closeTo(shot.pixel(hoverEdge.x(), hoverEdge.y()), 0x3EB27C);
    })) << "the window was painted";
    const ScreenShot shot = capture();
    shot.save("frame_window.png");

    struct Point
    {
        const char *what;
        MoPoint p;
        uint32_t colour;
    };
    // Wine draws a layered window's pixels unblended, in their premultiplied colour (as
    // over black), and cuts out those of alpha 0: the fill (143, 201, 151) at alpha 245.
    const uint32_t fill = 0x89C191;
    const std::vector<Point> points = {
        {"backdrop", MoPoint(10, 10), 0xFFFFFF},
        {"window fill", at(MoPoint(300, 200)), fill},
        {"button face", at(windowPoint(install, 6, 6)), 0xFFFFFF},
        {"button edge", at(windowPoint(install, 0, 15)), 0xBECDC5},
        {"hovered button face", at(windowPoint(custom, 6, 6)), 0xF0F9F4},
        {"hovered button edge", hoverEdge, 0x3EB27C},
        {"checked box", at(windowPoint(autorun->icon(), 2, 8)), 0x2E9E6A},
        {"unchecked box", at(windowPoint(shortcut->icon(), 4, 4)), 0xFFFFFF},
        {"unchecked box edge", at(windowPoint(shortcut->icon(), 0, 8)), 0xBECDC5},
        {"bar at its start", barPoint, kBarColour},
        {"bar at its end", at(windowPoint(progress->bar(), 114, 5)), kBarColour},
        {"track after the bar", at(windowPoint(progress, 180, 7)), 0xFFFFFF},
    };
    for (const Point &p : points)
        EXPECT_TRUE(closeTo(shot.pixel(p.p.x(), p.p.y()), p.colour, 6))
            << p.what << " at " << p.p.x() << "," << p.p.y() << ": " << hex(shot.pixel(p.p.x(), p.p.y()))
            << " for " << hex(p.colour);
    EXPECT_EQ(progress->bar()->width(), 118) << "half of the 236-pixel area";
    // The content's corners are rounded: its corner pixel shows no fill.
    EXPECT_FALSE(closeTo(shot.pixel(kAround + 5, kAround + kHeight - 6), fill, 24)) << "bottom-left corner";
    EXPECT_TRUE(closeTo(shot.pixel(kAround + 8, kAround + kHeight - 9), fill)) << "inside the corner";

    // The shadow outside the content's left edge: its alpha ramps down from the edge, the
    // premultiplied green channel (40 at full alpha) with it; alpha 0 is cut out.
    const int y = kAround + kHeight / 2;
    int previous = 255;
    for (int x = kAround + 4; x > kAround; --x) {
        const int green = static_cast<int>((shot.pixel(x, y) >> 8) & 0xFF);
        EXPECT_LT(green, previous) << "shadow at " << x - kAround;
        previous = green;
    }
    EXPECT_NEAR(static_cast<int>((shot.pixel(kAround + 4, y) >> 8) & 0xFF), 11, 2) << "alpha 70 next to the edge";
    EXPECT_LE(static_cast<int>((shot.pixel(kAround, y) >> 8) & 0xFF), 1) << "alpha 1 at the window's edge";
    EXPECT_TRUE(closeTo(shot.pixel(kAround - 1, y), 0xFFFFFF)) << "outside the window";

    // Chinese texts drawn as glyphs, not boxes or nothing.
    EXPECT_GT(inkPixels(shot, label->textItem(), fill), 60) << "label text";
    EXPECT_GT(inkPixels(shot, title->caption()->textItem(), fill), 60) << "caption text";
    EXPECT_GT(inkPixels(shot, autorun->textItem(), fill), 60) << "check box text";
    delete window;
}
