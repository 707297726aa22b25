// A real window on the X display: items painted through the view, the scene, the paint
// engine and UpdateLayeredWindow, read back from the screen at chosen points. The
// captured pictures are kept in <build>/screens/.
#include "tests/support/ui/pngbytes.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/windowtesting.h"

#include "toolkit/core/moapplication.h"
#include "toolkit/core/mocolor.h"
#include "toolkit/core/modefaultvieweventhandler.h"
#include "toolkit/core/mofont.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/moimage.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/moregion.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/core/mowindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace Gdip = Gdiplus::DllExports;

constexpr int kLeft = 120;
constexpr int kTop = 90;
constexpr int kWidth = 300;
constexpr int kHeight = 200;

class TextItem : public MoGraphicsItem
{
public:
    TextItem(const MoRectF &geometry, const MoString &text) : m_text(text) { setGeometry(geometry); }
    void paint(MoPainter *painter, const void *) override
    {
        MoFont font(MoString(L"微软雅黑"), 16);
        painter->drawText(boundingRect(), m_text, font);
    }

private:
    MoString m_text;
};

class ImageItem : public MoGraphicsItem
{
public:
    ImageItem(const MoRectF &geometry, const MoImage &image) : m_image(image) { setGeometry(geometry); }
    void paint(MoPainter *painter, const void *) override
    {
        const MoRectF r = boundingRect();
        painter->drawImage(static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(r.width()),
                           static_cast<int>(r.height()), m_image);
    }

private:
    MoImage m_image;
};

// A 40 x 40 image: green on the left half, yellow on the right.
MoImage twoColourImage()
{
    Gdiplus::GpBitmap *bitmap = nullptr;
    Gdip::GdipCreateBitmapFromScan0(40, 40, 0, PixelFormat32bppARGB, nullptr, &bitmap);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            Gdip::GdipBitmapSetPixel(bitmap, x, y, x < 20 ? 0xFF00C000 : 0xFFFFFF00);
    const std::string png = pngBytes(bitmap);
    Gdip::GdipDisposeImage(bitmap);
    return MoImage(MoString(L"picture:twocolour"), MoByteArray(png.data(), static_cast<int>(png.size())));
}

// The window shown at the picture place. Other programs' windows may share the display: it
// is raised above them before every read of the screen.
HWND s_shown = nullptr;

ScreenShot capture()
{
    SetWindowPos(s_shown, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return ScreenShot(kLeft, kTop, kWidth, kHeight);
}

struct Point {
    const char *what;
    int x;
    int y;
    uint32_t colour;
};

void check(const ScreenShot &shot, const std::vector<Point> &points)
{
    for (const Point &p : points)
        EXPECT_TRUE(closeTo(shot.pixel(p.x, p.y), p.colour))
            << p.what << " at " << p.x << "," << p.y << ": " << hex(shot.pixel(p.x, p.y)) << " for "
            << hex(p.colour);
}

// The test's own items on the scene for the guard's life: they leave it before they go.
class SceneItems
{
public:
    SceneItems(MoGraphicsScene &scene, std::initializer_list<MoGraphicsItem *> items) : m_scene(scene), m_items(items)
    {
        for (MoGraphicsItem *item : m_items)
            m_scene.addItem(item);
    }
    SceneItems(const SceneItems &) = delete;
    SceneItems &operator=(const SceneItems &) = delete;
    ~SceneItems()
    {
        for (MoGraphicsItem *item : m_items)
            m_scene.removeItem(item);
    }

private:
    MoGraphicsScene &m_scene;
    std::vector<MoGraphicsItem *> m_items;
};

// A view of a scene whose first item is a dark blue background, shown at the picture place.
class WindowPicture : public ::testing::Test
{
protected:
    WindowPicture()
    {
        view.setEventHandler(new MoDefaultViewEventHandler(&view));
        scene.addItem(&background);
    }
    ~WindowPicture() override { scene.removeItem(&background); }

    HWND show()
    {
        view.show(SW_SHOWNOACTIVATE, MoRect(kLeft, kTop, kWidth, kHeight));
        s_shown = view.window()->hwnd();
        return s_shown;
    }

    MoApplication app;
    MoGraphicsScene scene;
    MoGraphicsView view {&scene, nullptr, nullptr};
    FillItem background {MoRectF(0, 0, kWidth, kHeight), MoColor(0x20, 0x30, 0x60)};
};

} // namespace

TEST_F(WindowPicture, ItemsOnTheScreenAndARepaintAfterAMove)
{
    FillItem red(MoRectF(20, 20, 80, 60), MoColor(255, 0, 0));
    FillItem veil(MoRectF(60, 40, 80, 60), MoColor(255, 255, 255));
    veil.setOpacity(0.5);
    TextItem text(MoRectF(150, 20, 140, 40), MoString(L"安装 Setup"));
    ImageItem image(MoRectF(200, 120, 40, 40), twoColourImage());
    const SceneItems items(scene, {&red, &veil, &text, &image});
    ASSERT_NE(show(), nullptr) << "an X display is needed";

    pumpUntil([&] { return closeTo(capture().pixel(30, 30), 0xFF0000); });
    {
        const ScreenShot shot = capture();
        shot.save("window_picture.png");
        check(shot, {{"background", 5, 5, 0x203060},
                     {"red", 30, 30, 0xFF0000},
                     {"white half over red", 80, 50, 0xFF8080},
                     {"white half over the background", 130, 90, 0x9098B0},
                     {"image, left half", 205, 140, 0x00C000},
                     {"image, right half", 235, 140, 0xFFFF00},
                     {"below the image", 220, 170, 0x203060}});
        int textPixels = 0;
        for (int y = 20; y < 60; ++y)
            for (int x = 150; x < 290; ++x)
                textPixels += !closeTo(shot.pixel(x, y), 0x203060, 8);
        EXPECT_GT(textPixels, 40) << "the text was drawn";
    }

    // Moved down: its old place shows the background (and the veil over it) again.
    red.setPos(20, 120);
    pumpUntil([&] { return closeTo(capture().pixel(30, 150), 0xFF0000); });
    const ScreenShot moved = capture();
    moved.save("window_picture_moved.png");
    check(moved, {{"old place of red", 30, 30, 0x203060},
                  {"old place under the veil", 80, 50, 0x9098B0},
                  {"red at its new place", 30, 150, 0xFF0000},
                  {"image unchanged", 235, 140, 0xFFFF00}});
}

TEST_F(WindowPicture, AClipRegionTakesThePlaceOfTheClipRect)
{
    // A frame whose children are clipped to a rounded rectangle, and an item clipping
    // its own painting to one; both with large corners, so the cut is plain to see.
    FillItem frame(MoRectF(20, 20, 120, 80), MoColor(0, 0, 255));
    frame.setFlag(MoGraphicsItem::ItemClipsChildrenToShape);
    auto *child = new FillItem(MoRectF(0, 0, 120, 80), MoColor(255, 0, 0));
    child->setParentItem(&frame);
    FillItem self(MoRectF(160, 20, 120, 80), MoColor(255, 255, 0));
    self.setFlag(MoGraphicsItem::ItemClipsToShape);
    {
        // The items keep copies: the given region may go at once.
        const MoRegion rounded(MoRect(0, 0, 120, 80), 60, 60);
        EXPECT_EQ(frame.clipRegion(), nullptr);
        frame.setClipRegion(&rounded);
        self.setClipRegion(&rounded);
        ASSERT_NE(frame.clipRegion(), nullptr);
        EXPECT_NE(frame.clipRegion(), &rounded);
        EXPECT_NE(frame.clipRegion(), self.clipRegion());
    }
    const SceneItems items(scene, {&frame, &self});
    ASSERT_NE(show(), nullptr) << "an X display is needed";
    struct ClipPoint {
        const char *what;
        int x;
        int y;
        uint32_t rounded;
        uint32_t square;
    };
    // The frame's own painting is not clipped (it clips its children only).
    const ClipPoint points[] = {{"child's corner", 22, 22, 0x0000FF, 0xFF0000},
                            {"child's middle", 80, 60, 0xFF0000, 0xFF0000},
                            {"child's top edge, middle", 80, 21, 0xFF0000, 0xFF0000},
                            {"own corner", 162, 22, 0x203060, 0xFFFF00},
                            {"own middle", 220, 60, 0xFFFF00, 0xFFFF00}};
    const auto check = [&](const ScreenShot &shot, bool rounded) {
        for (const ClipPoint &p : points) {
            const uint32_t expected = rounded ? p.rounded : p.square;
            EXPECT_TRUE(closeTo(shot.pixel(p.x, p.y), expected))
                << p.what << (rounded ? ", rounded" : ", square") << ": " << hex(shot.pixel(p.x, p.y)) << " for "
                << hex(expected);
        }
    };

    pumpUntil([&] { return closeTo(capture().pixel(80, 60), 0xFF0000); });
    const ScreenShot shot = capture();
    shot.save("window_clip_region.png");
    check(shot, true);

    // Without the region the clip rect, here the bounding rect, applies again.
    frame.setClipRegion(nullptr);
    self.setClipRegion(nullptr);
    EXPECT_EQ(frame.clipRegion(), nullptr);
    frame.update();
    self.update();
    pumpUntil([&] { return closeTo(capture().pixel(22, 22), 0xFF0000); });
    const ScreenShot square = capture();
    square.save("window_clip_rect.png");
    check(square, false);
}

namespace {

// Puts an opaque picture of one colour on the layered window, as its own surface would be.
void coverWindow(HWND hwnd, uint32_t colour)
{
    RECT r = {};
    GetWindowRect(hwnd, &r);
    SIZE size = {r.right - r.left, r.bottom - r.top};
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    uint32_t *bits = nullptr;
    const std::unique_ptr<HDC__, decltype(&DeleteDC)> memory(CreateCompatibleDC(nullptr), &DeleteDC);
    ASSERT_NE(memory.get(), nullptr);
    const std::unique_ptr<HBITMAP__, decltype(&DeleteObject)> dib(
        CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, reinterpret_cast<void **>(&bits), nullptr, 0),
        &DeleteObject);
    ASSERT_NE(dib.get(), nullptr);
    std::fill(bits, bits + size.cx * size.cy, 0xFF000000 | colour);
    const HGDIOBJ old = SelectObject(memory.get(), dib.get());
    POINT destination = {r.left, r.top};
    POINT source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_TRUE(UpdateLayeredWindow(hwnd, nullptr, &destination, &size, memory.get(), &source, 0, &blend, ULW_ALPHA));
    SelectObject(memory.get(), old);
}

} // namespace

// A change puts only the area it repainted on the screen: a picture put on the window from
// outside stays everywhere else. A new size puts the whole window there again.
TEST_F(WindowPicture, ARepaintPutsOnlyItsAreaOnTheScreen)
{
    FillItem red(MoRectF(20, 20, 80, 60), MoColor(255, 0, 0));
    FillItem yellow(MoRectF(180, 20, 80, 60), MoColor(255, 255, 0));
    const SceneItems items(scene, {&red, &yellow});
    const HWND hwnd = show();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    const auto painted = [&] { return !scene.isFlushPending() && !GetUpdateRect(hwnd, nullptr, FALSE); };
    pumpUntil([&] { return painted() && closeTo(capture().pixel(220, 50), 0xFFFF00); });
    ASSERT_TRUE(closeTo(capture().pixel(220, 50), 0xFFFF00)) << "shown";
    // The first paint after a show puts the whole window on the screen.
    red.update();
    pumpUntil(painted);
    ASSERT_TRUE(painted());

    constexpr uint32_t kMarker = 0xFF00FF;
    coverWindow(hwnd, kMarker);
    pumpUntil([&] { return closeTo(capture().pixel(220, 50), kMarker); });
    ASSERT_TRUE(closeTo(capture().pixel(220, 50), kMarker)) << "covered from outside";

    yellow.setOpacity(0.5);
    pumpUntil([&] { return closeTo(capture().pixel(220, 50), 0x909830); });
    const ScreenShot partial = capture();
    partial.save("window_partial_push.png");
    check(partial, {{"half yellow, top left", 181, 21, 0x909830},
                    {"half yellow, middle", 220, 50, 0x909830},
                    {"half yellow, bottom right", 258, 78, 0x909830},
                    {"red, not repainted", 30, 30, kMarker},
                    {"background between", 140, 50, kMarker},
                    {"background below", 220, 150, kMarker},
                    {"background, corner", 5, 5, kMarker}});

    SetWindowPos(hwnd, nullptr, 0, 0, kWidth, kHeight + 10, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pumpUntil([&] { return closeTo(capture().pixel(30, 30), 0xFF0000); });
    check(capture(), {{"red", 30, 30, 0xFF0000},
                      {"half yellow", 220, 50, 0x909830},
                      {"background between", 140, 50, 0x203060},
                      {"background, corner", 5, 5, 0x203060}});
}
