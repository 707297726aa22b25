// A finished window on the X display: a frame window with its shadow, title bar, label,
// push buttons (one hovered), check boxes, a progress bar at one half and a message box on
// its popup layer, captured from the screen over a white backdrop and checked at chosen
// pixels. The picture is kept in <build>/screens/frame_window.png.
#include "base/mourl.h"
#include "tests/support/ui/screenshot.h"
#include "toolkit/core/moclassregistration.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/widgets/mocheckbox.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moimagewidget.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/moloadimage.h"
#include "toolkit/widgets/momessagebox.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/mopushbutton.h"
#include "toolkit/widgets/motitlebar.h"

#include "toolkit/widgets/tests/widgettest.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const MoClassRegistrar kClasses[] = {&MoWidgetItem::registerClass, &MoFrameWindow::registerClass,
                                     &MoPushButton::registerClass, &MoLabel::registerClass,
                                     &MoImageWidget::registerClass, &MoTitleBar::registerClass,
                                     &MoCheckBox::registerClass, &MoProgressBar::registerClass,
                                     &MoMessageBox::registerClass};
const MoClassRegistration s_registration(kClasses);

// Wide enough for the widgets on the left of the message box's dialog in the middle.
constexpr int kWidth = 900;
constexpr int kHeight = 300;
constexpr uint32_t kBarColour = 0x2E9E6A;
const char kBarAddress[] = "picture://progressbar";
const char kDialogAddress[] = "picture://dialog";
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
    HWND hwnd() const { return m_hwnd; }

private:
    HWND m_hwnd;
};

// An opaque picture cached under the address, whose first row may differ from the rest.
MoImage plainImage(const char *address, int width, int height, uint32_t firstRow, uint32_t rest)
{
    Gdiplus::GpBitmap *bitmap = nullptr;
    Gdiplus::DllExports::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Gdiplus::DllExports::GdipBitmapSetPixel(bitmap, x, y, 0xFF000000 | (y == 0 ? firstRow : rest));
    const std::string png = pngBytes(bitmap);
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
    // Cached under the address's own text, where loadImage looks first.
    return MoImage(MoUrl(address).toString(), MoByteArray(png.data(), static_cast<int>(png.size())));
}

uint32_t green(uint32_t pixel)
{
    return (pixel >> 8) & 0xFF;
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
    // The bar: the accent colour with a lighter top line; the dialog: plain white, of the
    // dialog's size (drawn 1:1, the clip alone rounds its corners).
    const MoImage bar = plainImage(kBarAddress, 24, 10, 0x3EB27C, kBarColour);
    const MoImage dialogFace = plainImage(kDialogAddress, 320, 180, 0xFFFFFF, 0xFFFFFF);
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

    auto *box = new MoMessageBox(window->popupLayer());
    box->setTitle(MoString(L"安装提示"));
    box->setText(MoString(L"确定要取消安装吗？"));
    box->titleIcon()->setImage(loadImage(MoUrl("mogui:head.png")));
    box->messageIcon()->setImage(loadImage(MoUrl("mogui:icon_notice.png")));
    box->dialogBackground()->setImageUrl(MoUrl(kDialogAddress));
    box->show();

    window->show(SW_SHOWNOACTIVATE);
    const HWND hwnd = window->winId();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    RECT r = {};
    GetWindowRect(hwnd, &r);
    const RECT around = {r.left - kAround, r.top - kAround, r.right + kAround, r.bottom + kAround};
    Backdrop backdrop(around);
    // The hover image fades in over 150 ms; wait for the end of the fade itself.
    custom->background()->setHovered(true);
    MoGraphicsMarginsPixmapItem *hover = custom->background()->stateItem(MoGraphicsFrameItem::Hover);
    EXPECT_TRUE(pumpUntil([&] { return hover->opacity() >= 1.0; }));

    const int w = kWidth + 2 * kAround, h = kHeight + 2 * kAround;
    const auto at = [](const MoPoint &p) { return MoPoint(p.x() + kAround, p.y() + kAround); };
    // Wine draws a layered window's pixels unblended, in their premultiplied colour (as
    // over black), and cuts out those of alpha 0: the fill (143, 201, 151) at alpha 245.
    const uint32_t fill = 0x89C191;
    struct Point
    {
        const char *what;
        MoPoint p;
        uint32_t colour;
    };
    const std::vector<Point> points = {
        {"backdrop", MoPoint(10, 10), 0xFFFFFF},
        {"window fill", at(MoPoint(700, 200)), fill},
        {"button face", at(windowPoint(install, 6, 6)), 0xFFFFFF},
        {"button edge", at(windowPoint(install, 0, 15)), 0xBECDC5},
        {"hovered button face", at(windowPoint(custom, 6, 6)), 0xF0F9F4},
        {"hovered button edge", at(windowPoint(custom, 0, 15)), 0x3EB27C},
        {"checked box", at(windowPoint(autorun->icon(), 2, 8)), 0x2E9E6A},
        {"unchecked box", at(windowPoint(shortcut->icon(), 4, 4)), 0xFFFFFF},
        {"unchecked box edge", at(windowPoint(shortcut->icon(), 0, 8)), 0xBECDC5},
        {"bar at its start", at(windowPoint(progress->bar(), 4, 5)), kBarColour},
        {"bar at its end", at(windowPoint(progress->bar(), 114, 5)), kBarColour},
        {"track after the bar", at(windowPoint(progress, 180, 7)), 0xFFFFFF},
    };
    const MoGraphicsItem *dialog = box->dialog();
    const MoPoint dialogAt = at(windowPoint(dialog, 0, 0));
    EXPECT_EQ(dialogAt, at(MoPoint(5 + (kWidth - 10 - 320) / 2, 5 + (kHeight - 10 - 180) / 2)));

    // Every chosen pixel of one picture, the faults found written down.
    const auto faultsOf = [&](const ScreenShot &shot) {
        std::vector<std::string> faults;
        const auto expect = [&](bool ok, const std::string &what) {
            if (!ok)
                faults.push_back(what);
        };
        const auto pixelText = [&](int x, int y) {
            return std::to_string(x) + "," + std::to_string(y) + " " + hex(shot.pixel(x, y));
        };
        for (const Point &p : points)
            expect(closeTo(shot.pixel(p.p.x(), p.p.y()), p.colour, 6),
                   std::string(p.what) + " at " + pixelText(p.p.x(), p.p.y()) + " for " + hex(p.colour));
        // The content's corners are rounded: its corner pixel shows no fill.
        expect(!closeTo(shot.pixel(kAround + 5, kAround + kHeight - 6), fill, 24),
               "bottom-left corner " + pixelText(kAround + 5, kAround + kHeight - 6));
        expect(closeTo(shot.pixel(kAround + 8, kAround + kHeight - 9), fill),
               "inside the corner " + pixelText(kAround + 8, kAround + kHeight - 9));

        // The shadow outside the content's left edge: its alpha ramps down from the edge,
        // the premultiplied green channel (40 at full alpha) with it; alpha 0 is cut out.
        const int y = kAround + kHeight / 2;
        int previous = 255;
        for (int x = kAround + 4; x > kAround; --x) {
            const int g = static_cast<int>(green(shot.pixel(x, y)));
            expect(g < previous, "shadow at " + pixelText(x, y));
            previous = g;
        }
        expect(std::abs(static_cast<int>(green(shot.pixel(kAround + 4, y))) - 11) <= 2,
               "alpha 70 next to the edge " + pixelText(kAround + 4, y));
        expect(green(shot.pixel(kAround, y)) <= 1, "alpha 1 at the window's edge " + pixelText(kAround, y));
        expect(closeTo(shot.pixel(kAround - 1, y), 0xFFFFFF), "outside the window " + pixelText(kAround - 1, y));

        // Chinese texts drawn as glyphs, not boxes or nothing.
        expect(inkPixels(shot, label->textItem(), fill) > 60, "label text");
        expect(inkPixels(shot, title->caption()->textItem(), fill) > 60, "caption text");
        expect(inkPixels(shot, autorun->textItem(), fill) > 60, "check box text");
        expect(inkPixels(shot, box->titleText(), 0xFFFFFF) > 60, "message box title");
        expect(inkPixels(shot, box->messageText(), 0xFFFFFF) > 60, "message box text");

        // The message box's dialog: white, its corners cut round by the clip.
        const auto inDialog = [&](int x, int y) { return MoPoint(dialogAt.x() + x, dialogAt.y() + y); };
        for (const MoPoint &face :
             {inDialog(10, 100), inDialog(1, 90), inDialog(318, 90), inDialog(160, 178), inDialog(4, 4)})
            expect(closeTo(shot.pixel(face.x(), face.y()), 0xFFFFFF), "dialog face " + pixelText(face.x(), face.y()));
        for (const MoPoint &corner : {inDialog(0, 0), inDialog(319, 0), inDialog(0, 179), inDialog(319, 179)})
            expect(!closeTo(shot.pixel(corner.x(), corner.y()), 0xFFFFFF, 24),
                   "dialog corner " + pixelText(corner.x(), corner.y()));
        // Its shadow darkens the window's fill outside the dialog, strongest next to it,
        // and ends 5 pixels out.
        const MoPoint beyond = inDialog(-6, 90);
        expect(closeTo(shot.pixel(beyond.x(), beyond.y()), fill), "beyond the shadow " + pixelText(beyond.x(), beyond.y()));
        int outer = static_cast<int>(green(fill));
        for (int x = -4; x <= -1; ++x) {
            const MoPoint p = inDialog(x, 90);
            const int inner = static_cast<int>(green(shot.pixel(p.x(), p.y())));
            expect(inner < outer, "dialog shadow at " + pixelText(p.x(), p.y()));
            outer = inner;
        }
        expect(outer < static_cast<int>(green(fill)) - 20, "dialog shadow next to the dialog");
        return faults;
    };

    // Other test programs share the display and raise their own windows: the backdrop and
    // this window are raised again before each picture, until one shows every chosen pixel
    // (the last frame of the fade is on the screen, nothing lies above the window).
    std::vector<std::string> faults;
    EXPECT_TRUE(pumpUntil([&] {
        SetWindowPos(backdrop.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const ScreenShot shot(around.left, around.top, w, h);
        faults = faultsOf(shot);
        if (faults.empty())
            shot.save("frame_window.png");
        return faults.empty();
    }));
    for (const std::string &fault : faults)
        ADD_FAILURE() << fault;
    if (!faults.empty())
        ScreenShot(around.left, around.top, w, h).save("frame_window.png");
    EXPECT_EQ(progress->bar()->width(), 118) << "half of the 236-pixel area";
    delete window;
}
