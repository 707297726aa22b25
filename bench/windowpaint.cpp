// Window repaint: a 610 x 460 layered window with 30 items (a background image, nine-patch
// frames, icons, text and one translucent layer) repainted through the view, the scene,
// the paint engine and UpdateLayeredWindow, against a bare program that draws the same
// content with GDI+ straight into a DIB section and calls UpdateLayeredWindow. Then one
// 100 x 30 item repainted alone against the full repaint. Measured side by side in one run.
#include "bench/barelayeredwindow.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/mocolor.h"
#include "toolkit/core/modefaultvieweventhandler.h"
#include "toolkit/core/mofont.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/moimage.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/core/mowindow.h"

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace Gdip = Gdiplus::DllExports;

constexpr int kWidth = 610;
constexpr int kHeight = 460;
constexpr int kFullRounds = 20;
constexpr int kPartialRounds = 100;
// Bare and toolkit runs alternate this many times; the medians are printed, so that other
// work on the machine during one run does not decide the ratios.
constexpr int kPairs = 7;
constexpr int kFrame = 8; // nine-patch corner size

// What both programs draw, in window coordinates.
enum class Kind { Image, NinePatch, Text, Layer };
struct Element
{
    Kind kind;
    int x, y, w, h;
};

std::vector<Element> content()
{
    std::vector<Element> list;
    list.push_back({Kind::Image, 0, 0, kWidth, kHeight});
    for (int i = 0; i < 8; ++i)
        list.push_back({Kind::NinePatch, 20 + (i % 4) * 145, 300 + (i / 4) * 50, 100, 30});
    for (int i = 0; i < 10; ++i)
        list.push_back({Kind::Image, 20 + i * 58, 40, 32, 32});
    for (int i = 0; i < 10; ++i)
        list.push_back({Kind::Text, 20 + (i % 2) * 290, 90 + (i / 2) * 36, 280, 30});
    list.push_back({Kind::Layer, 180, 120, 250, 150});
    return list; // 30 elements
}

const wchar_t kText[] = L"正在安装 KeloTavi，请稍候…";

Gdiplus::GpBitmap *makeBitmap(int w, int h, Gdiplus::ARGB (*argbAt)(int, int))
{
    Gdiplus::GpBitmap *bitmap = nullptr;
    Gdip::GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppPARGB, nullptr, &bitmap);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Gdip::GdipBitmapSetPixel(bitmap, x, y, argbAt(x, y));
    return bitmap;
}

Gdiplus::ARGB backgroundAt(int x, int y)
{
    return 0xFF000000u | static_cast<unsigned>(40 + y * 100 / kHeight) << 16 |
           static_cast<unsigned>(60 + x * 80 / kWidth) << 8 | 140u;
}
Gdiplus::ARGB iconAt(int x, int y)
{
    return ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 200) ? 0xFFF0A020u : 0x00000000u;
}
Gdiplus::ARGB frameAt(int x, int y)
{
    const bool edge = x < 2 || y < 2 || x > 21 || y > 21;
    return edge ? 0xFF3080E0u : 0xC0FFFFFFu;
}

std::string pngOf(Gdiplus::GpBitmap *bitmap)
{
    const CLSID png = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    IStream *stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    Gdip::GdipSaveImageToStream(bitmap, stream, &png, nullptr);
    HGLOBAL block = nullptr;
    GetHGlobalFromStream(stream, &block);
    STATSTG stat = {};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::string data(static_cast<const char *>(GlobalLock(block)), static_cast<size_t>(stat.cbSize.QuadPart));
    GlobalUnlock(block);
    stream->Release();
    return data;
}

MoImage toolkitImage(const wchar_t *key, Gdiplus::GpBitmap *bitmap)
{
    const std::string png = pngOf(bitmap);
    return MoImage(MoString(key), MoByteArray(png.data(), static_cast<int>(png.size())));
}

double msSince(LARGE_INTEGER start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

LARGE_INTEGER startClock()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

// ---- the toolkit program ----------------------------------------------------------------

class ElementItem : public MoGraphicsItem
{
public:
    ElementItem(const Element &e, const MoImage &image, const MoImage &icon, const MoImage &frame)
        : m_kind(e.kind), m_image(image), m_icon(icon), m_frame(frame)
    {
        setGeometry(e.x, e.y, e.w, e.h);
    }
    void paint(MoPainter *painter, const void *) override
    {
        const MoRectF r = boundingRect();
        const int w = static_cast<int>(r.width());
        const int h = static_cast<int>(r.height());
        switch (m_kind) {
        case Kind::Image:
            painter->drawImage(0, 0, w, h, w == 32 ? m_icon : m_image);
            break;
        case Kind::NinePatch:
            painter->drawBorderImage(MoRect(0, 0, w, h), m_frame, MoMargins(kFrame, kFrame, kFrame, kFrame));
            break;
        case Kind::Text:
            painter->drawText(r, MoString(kText), MoFont(MoString(L"微软雅黑"), 14));
            break;
        case Kind::Layer:
            painter->fillRect(r, MoColor(255, 255, 255));
            painter->drawText(r, MoString(kText), MoFont(MoString(L"微软雅黑"), 14));
            break;
        }
    }

private:
    Kind m_kind;
    MoImage m_image;
    MoImage m_icon;
    MoImage m_frame;
};

double s_renderMs = 0;

// The view's default handler, its paint timed apart from the push to the screen.
class TimedViewHandler : public MoDefaultViewEventHandler
{
public:
    explicit TimedViewHandler(MoGraphicsView *view) : MoDefaultViewEventHandler(view) {}
    void event(MoEvent *event) override
    {
        const LARGE_INTEGER start = startClock();
        MoDefaultViewEventHandler::event(event);
        if (moCast<MoPaintEvent>(event))
            s_renderMs += msSince(start);
    }
};

struct ToolkitFigures
{
    double full;
    double fullRender;
    double partial;
    double partialRender;
};

ToolkitFigures runToolkit(Gdiplus::GpBitmap *background, Gdiplus::GpBitmap *icon, Gdiplus::GpBitmap *frame)
{
    ToolkitFigures figures = {};
    {
        const MoImage image = toolkitImage(L"bench:background", background);
        const MoImage iconImage = toolkitImage(L"bench:icon", icon);
        const MoImage frameImage = toolkitImage(L"bench:frame", frame);
        MoGraphicsScene scene;
        MoGraphicsView view(&scene, nullptr, nullptr);
        view.setEventHandler(new TimedViewHandler(&view));
        std::vector<std::unique_ptr<ElementItem>> items;
        for (const Element &e : content()) {
            items.emplace_back(new ElementItem(e, image, iconImage, frameImage));
            if (e.kind == Kind::Layer)
                items.back()->setOpacity(0.6);
            scene.addItem(items.back().get());
        }
        view.show(SW_SHOWNOACTIVATE, MoRect(40, 40, kWidth, kHeight));
        const HWND hwnd = view.window()->hwnd();
        if (!hwnd) {
            std::printf("no window: an X display is needed\n");
            return figures;
        }
        scene.flushUpdates();

        s_renderMs = 0;
        LARGE_INTEGER start = startClock();
        for (int i = 0; i < kFullRounds; ++i) {
            view.window()->update(MoRect());
            UpdateWindow(hwnd);
        }
        figures.full = msSince(start) / kFullRounds;
        figures.fullRender = s_renderMs / kFullRounds;

        // One 100 x 30 nine-patch frame, repainted on its own.
        ElementItem *button = items[1].get();
        s_renderMs = 0;
        start = startClock();
        for (int i = 0; i < kPartialRounds; ++i) {
            button->update();
            scene.flushUpdates();
            UpdateWindow(hwnd);
        }
        figures.partial = msSince(start) / kPartialRounds;
        figures.partialRender = s_renderMs / kPartialRounds;
        for (auto &item : items)
            scene.removeItem(item.get());
    }
    return figures;
}

// ---- the bare program ---------------------------------------------------------------------

void drawBareNinePatch(Gdiplus::GpGraphics *g, Gdiplus::GpBitmap *frame, const Element &e)
{
    const int s = 24, m = kFrame;
    struct Part {
        int dx, dy, dw, dh, sx, sy, sw, sh;
    };
    const Part parts[] = {
        {0, 0, m, m, 0, 0, m, m},
        {e.w - m, 0, m, m, s - m, 0, m, m},
        {0, e.h - m, m, m, 0, s - m, m, m},
        {e.w - m, e.h - m, m, m, s - m, s - m, m, m},
        {m, 0, e.w - 2 * m, m, m, 0, s - 2 * m, m},
        {m, e.h - m, e.w - 2 * m, m, m, s - m, s - 2 * m, m},
        {0, m, m, e.h - 2 * m, 0, m, m, s - 2 * m},
        {e.w - m, m, m, e.h - 2 * m, s - m, m, m, s - 2 * m},
    };
    for (const Part &p : parts)
        Gdip::GdipDrawImageRectRectI(g, frame, e.x + p.dx, e.y + p.dy, p.dw, p.dh, p.sx, p.sy, p.sw, p.sh,
                                     Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct BareFigures
{
    double full;
    double render;
};

BareFigures runBare(Gdiplus::GpBitmap *background, Gdiplus::GpBitmap *icon, Gdiplus::GpBitmap *frame)
{
    const bench::BareLayeredWindow bare(L"BenchBareLayered", 40, 40, kWidth, kHeight, WS_EX_APPWINDOW);
    bare.show();
    Gdiplus::GpGraphics *g = nullptr;
    Gdip::GdipCreateFromHDC(bare.memoryDC(), &g);
    Gdiplus::GpFontFamily *family = nullptr;
    Gdip::GdipCreateFontFamilyFromName(L"微软雅黑", nullptr, &family);
    Gdiplus::GpFont *font = nullptr;
    Gdip::GdipCreateFont(family, 14, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel, &font);
    Gdiplus::GpSolidFill *black = nullptr;
    Gdip::GdipCreateSolidFill(0xFF000000, &black);
    Gdiplus::GpSolidFill *white = nullptr;
    Gdip::GdipCreateSolidFill(0xFFFFFFFF, &white);
    Gdiplus::GpBitmap *layer = nullptr;
    Gdiplus::GpImageAttributes *fade = nullptr;
    Gdip::GdipCreateImageAttributes(&fade);
    Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0.6f, 0}, {0, 0, 0, 0, 1}}};
    Gdip::GdipSetImageAttributesColorMatrix(fade, Gdiplus::ColorAdjustTypeDefault, TRUE, &matrix, nullptr,
                                            Gdiplus::ColorMatrixFlagsDefault);
    const std::vector<Element> elements = content();

    double renderMs = 0;
    const LARGE_INTEGER start = startClock();
    for (int round = 0; round < kFullRounds; ++round) {
        const LARGE_INTEGER roundStart = startClock();
        Gdip::GdipGraphicsClear(g, 0);
        for (const Element &e : elements) {
            switch (e.kind) {
            case Kind::Image:
                Gdip::GdipDrawImageRectI(g, e.w == 32 ? icon : background, e.x, e.y, e.w, e.h);
                break;
            case Kind::NinePatch:
                drawBareNinePatch(g, frame, e);
                break;
            case Kind::Text: {
                const Gdiplus::RectF r(float(e.x), float(e.y), float(e.w), float(e.h));
                Gdip::GdipDrawString(g, kText, -1, font, &r, nullptr, black);
                break;
            }
            case Kind::Layer: {
                // Drawn off-screen, then blended at 60 %.
                Gdip::GdipCreateBitmapFromScan0(e.w, e.h, 0, PixelFormat32bppPARGB, nullptr, &layer);
                Gdiplus::GpGraphics *lg = nullptr;
                Gdip::GdipGetImageGraphicsContext(layer, &lg);
                Gdip::GdipFillRectangleI(lg, white, 0, 0, e.w, e.h);
                const Gdiplus::RectF r(0, 0, float(e.w), float(e.h));
                Gdip::GdipDrawString(lg, kText, -1, font, &r, nullptr, black);
                Gdip::GdipDeleteGraphics(lg);
                Gdip::GdipDrawImageRectRectI(g, layer, e.x, e.y, e.w, e.h, 0, 0, e.w, e.h, Gdiplus::UnitPixel, fade,
                                             nullptr, nullptr);
                Gdip::GdipDisposeImage(layer);
                break;
            }
            }
        }
        Gdip::GdipFlush(g, Gdiplus::FlushIntentionSync);
        renderMs += msSince(roundStart);
        bare.push();
    }
    const BareFigures figures = {msSince(start) / kFullRounds, renderMs / kFullRounds};

    Gdip::GdipDisposeImageAttributes(fade);
    Gdip::GdipDeleteBrush(white);
    Gdip::GdipDeleteBrush(black);
    Gdip::GdipDeleteFont(font);
    Gdip::GdipDeleteFontFamily(family);
    Gdip::GdipDeleteGraphics(g);
    return figures;
}

} // namespace

int main()
{
    // The application starts GDI+ for both programs.
    MoApplication app;
    Gdiplus::GpBitmap *background = makeBitmap(kWidth, kHeight, &backgroundAt);
    Gdiplus::GpBitmap *icon = makeBitmap(32, 32, &iconAt);
    Gdiplus::GpBitmap *frame = makeBitmap(24, 24, &frameAt);

    // Both once to warm the caches, then measured alternately.
    runBare(background, icon, frame);
    runToolkit(background, icon, frame);
    std::vector<double> bareFull, bareRender, full, fullRender, partial, partialRender;
    for (int pair = 0; pair < kPairs; ++pair) {
        const BareFigures b = runBare(background, icon, frame);
        const ToolkitFigures t = runToolkit(background, icon, frame);
        bareFull.push_back(b.full);
        bareRender.push_back(b.render);
        full.push_back(t.full);
        fullRender.push_back(t.fullRender);
        partial.push_back(t.partial);
        partialRender.push_back(t.partialRender);
    }
    const BareFigures bare = {median(bareFull), median(bareRender)};
    const ToolkitFigures toolkit = {median(full), median(fullRender), median(partial), median(partialRender)};

    std::printf("window repaint, %d x %d, 30 items (images, nine-patch frames, text, one translucent layer),\n"
                "median of %d alternating runs\n",
                kWidth, kHeight, kPairs);
    std::printf("                                             per repaint    drawing alone\n");
    std::printf("  bare: GDI+ -> DIB -> UpdateLayeredWindow   %8.3f ms    %8.3f ms\n", bare.full, bare.render);
    std::printf("  toolkit: view -> scene -> engine -> ULW    %8.3f ms    %8.3f ms\n", toolkit.full,
                toolkit.fullRender);
    std::printf("  toolkit, one 100 x 30 item repainted       %8.3f ms    %8.3f ms\n", toolkit.partial,
                toolkit.partialRender);
    std::printf("  toolkit / bare, full repaint:   %.2fx (drawing alone %.2fx)   goal <= 1.5x\n",
                toolkit.full / bare.full, toolkit.fullRender / bare.render);
    std::printf("  full / one item, toolkit:       %.1fx (drawing alone %.1fx)   goal >= 5x\n",
                toolkit.full / toolkit.partial, toolkit.fullRender / toolkit.partialRender);

    Gdip::GdipDisposeImage(frame);
    Gdip::GdipDisposeImage(icon);
    Gdip::GdipDisposeImage(background);
    return 0;
}
