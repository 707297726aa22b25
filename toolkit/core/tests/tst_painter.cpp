#include "tests/support/ui/gifbytes.h"
#include "tests/support/ui/pngbytes.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/moborderpicturecache_p.h"
#include "toolkit/core/mofont.h"
#include "toolkit/core/mofontfamily.h"
#include "toolkit/core/mogdiplus.h"
#include "toolkit/core/moimage.h"
#include "toolkit/core/moimagecache.h"
#include "toolkit/core/moimagepaintengine.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/moregion.h"
#include "toolkit/core/morendersettings.h"
#include "toolkit/core/motransform.h"
#include "toolkit/core/tests/paintsurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace Gdip = Gdiplus::DllExports;

namespace {

constexpr uint32_t Transparent = 0;

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

// Every test runs between the toolkit's own GDI+ start and stop.
class PainterTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(moGdiplusStartup()); }
    void TearDown() override { moGdiplusShutdown(); }
};

uint32_t bitmapPixel(Gdiplus::GpBitmap *bitmap, int x, int y)
{
    Gdiplus::ARGB argb = 0xDEADBEEF;
    Gdip::GdipBitmapGetPixel(bitmap, x, y, &argb);
    return argb;
}

// A cached image of the given pixels, decoded from a PNG made by GDI+'s encoder.
MoImage makeImage(const MoString &key, int width, int height, const std::function<uint32_t(int, int)> &argbAt)
{
    Gdiplus::GpBitmap *bitmap = nullptr;
    EXPECT_EQ(Gdip::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap), Gdiplus::Ok);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Gdip::GdipBitmapSetPixel(bitmap, x, y, argbAt(x, y));
    const std::string png = pngBytes(bitmap);
    Gdip::GdipDisposeImage(bitmap);
    const MoByteArray bytes(png.data(), static_cast<int>(png.size()));
    return MoImage(key, bytes);
}

MoImage solidImage(const MoString &key, int width, int height, uint32_t argb)
{
    return makeImage(key, width, height, [argb](int, int) { return argb; });
}

} // namespace

// ---- render settings and GDI+ life ----

TEST_F(PainterTest, EveryGraphicsObjectGetsTheRenderSettings)
{
    const MoRenderSettings *settings = MoRenderSettings::instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->textRenderingHint, 3);
    EXPECT_EQ(settings->interpolationMode, 1);
    EXPECT_EQ(settings->compositingQuality, 1);

    PaintSurface surface(8, 8);
    MoImagePaintEngine image(MoSize(8, 8));
    for (Gdiplus::GpGraphics *graphics : {surface.engine.graphics(), image.graphics()}) {
        ASSERT_NE(graphics, nullptr);
        Gdiplus::TextRenderingHint hint = Gdiplus::TextRenderingHintSystemDefault;
        Gdiplus::InterpolationMode interpolation = Gdiplus::InterpolationModeDefault;
        Gdiplus::CompositingQuality quality = Gdiplus::CompositingQualityDefault;
        Gdip::GdipGetTextRenderingHint(graphics, &hint);
        Gdip::GdipGetInterpolationMode(graphics, &interpolation);
        Gdip::GdipGetCompositingQuality(graphics, &quality);
        EXPECT_EQ(hint, Gdiplus::TextRenderingHintAntiAliasGridFit);
        // GDI+ keeps low quality as the bilinear mode it stands for.
        EXPECT_EQ(interpolation, Gdiplus::InterpolationModeBilinear);
        EXPECT_EQ(quality, Gdiplus::CompositingQualityHighSpeed);
    }
}

TEST_F(PainterTest, ShutdownReleasesEveryCachedImage)
{
    {
        const MoImage image = solidImage(L"painter:shutdown", 2, 2, 0xFF102030);
        ASSERT_FALSE(image.isNull());
    }
    EXPECT_TRUE(MoImage::isCached(L"painter:shutdown"));
    moGdiplusShutdown();
    EXPECT_FALSE(MoImage::isCached(L"painter:shutdown"));
    EXPECT_EQ(MoImageCache::instance()->count(), 0);
    // A second shutdown and a restart are harmless.
    moGdiplusShutdown();
    ASSERT_TRUE(moGdiplusStartup());
    EXPECT_FALSE(solidImage(L"painter:shutdown", 2, 2, 0xFF102030).isNull());
}

TEST(PainterApplication, ApplicationStartsGdiplusAndEmptiesTheCacheAtItsEnd)
{
    {
        MoApplication app;
        MoImagePaintEngine engine(MoSize(4, 4));
        EXPECT_NE(engine.bitmap(), nullptr);
        EXPECT_FALSE(solidImage(L"painter:application", 2, 2, 0xFF405060).isNull());
        EXPECT_TRUE(MoImage::isCached(L"painter:application"));
    }
    EXPECT_FALSE(MoImage::isCached(L"painter:application"));
}

// ---- surface life ----

TEST_F(PainterTest, SurfaceIsSelectedOnlyDuringAPaintAndRowsRunBottomUp)
{
    MoPaintEngine engine;
    EXPECT_EQ(engine.size(), MoSize(0, 0));
    EXPECT_EQ(engine.surface(), nullptr);
    engine.begin();
    EXPECT_EQ(engine.graphics(), nullptr) << "no surface, nothing to draw on";
    engine.end();

    engine.resize(MoSize(6, 4));
    ASSERT_NE(engine.surface(), nullptr);
    DIBSECTION dib = {};
    ASSERT_EQ(GetObjectW(engine.surface(), sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
    EXPECT_EQ(dib.dsBmih.biHeight, 4) << "positive height: bottom-up rows";

    EXPECT_NE(GetCurrentObject(engine.memoryDC(), OBJ_BITMAP), engine.surface());
    engine.begin();
    EXPECT_EQ(GetCurrentObject(engine.memoryDC(), OBJ_BITMAP), engine.surface());
    MoPainter(&engine).fillRect(MoRectF(0, 0, 6, 1), MoColor(255, 0, 0));
    engine.end();
    EXPECT_NE(GetCurrentObject(engine.memoryDC(), OBJ_BITMAP), engine.surface());

    GdiFlush();
    const auto *bits = static_cast<const uint32_t *>(dib.dsBm.bmBits);
    EXPECT_EQ(bits[3 * 6 + 2], 0xFFFF0000u) << "the top row is the last one in memory";
    EXPECT_EQ(bits[0], Transparent);
}

TEST_F(PainterTest, ResizeKeepsTheSurfaceForTheSameSizeAndClearsItForAnother)
{
    PaintSurface surface(20, 20);
    surface.painter.fillRect(MoRectF(0, 0, 20, 20), MoColor(0, 0, 255));
    surface.engine.end();

    const HBITMAP first = surface.engine.surface();
    surface.engine.resize(MoSize(20, 20));
    surface.engine.begin();
    EXPECT_EQ(surface.engine.surface(), first);
    EXPECT_EQ(surface.pixel(5, 5), 0xFF0000FFu) << "content kept between paints";
    surface.engine.end();

    surface.engine.resize(MoSize(30, 10));
    EXPECT_EQ(surface.engine.graphics(), nullptr);
    EXPECT_EQ(GetObjectType(first), 0u) << "the old surface is deleted";
    surface.engine.begin();
    EXPECT_EQ(surface.engine.size(), MoSize(30, 10));
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 30, 10)), 0);
}

// A paint may resize its own window; the surface in the DC must be swapped, not leaked.
TEST_F(PainterTest, ResizeDuringAPaintSwapsTheSelectedSurface)
{
    PaintSurface surface(10, 10);
    const HBITMAP first = surface.engine.surface();
    surface.engine.resize(MoSize(16, 12));
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(GetCurrentObject(surface.engine.memoryDC(), OBJ_BITMAP), surface.engine.surface());
    EXPECT_EQ(surface.engine.graphics(), nullptr);
    // The resized window paints at once, inside the outer paint.
    surface.engine.begin();
    ASSERT_NE(surface.engine.graphics(), nullptr);
    surface.painter.fillRect(MoRectF(0, 0, 1, 1), MoColor(0, 0, 255));
    surface.engine.end();
    EXPECT_EQ(surface.pixel(0, 0), 0xFF0000FFu);
    surface.engine.end();
    EXPECT_NE(GetCurrentObject(surface.engine.memoryDC(), OBJ_BITMAP), surface.engine.surface());

    surface.engine.begin();
    surface.painter.fillRect(MoRectF(14, 10, 2, 2), MoColor(0, 255, 0));
    EXPECT_EQ(surface.pixel(15, 11), 0xFF00FF00u);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 16, 12)), 5);
}

TEST_F(PainterTest, NestedPaintsKeepTheSurfaceSelected)
{
    PaintSurface surface(10, 10);
    surface.engine.begin();
    surface.engine.end();
    EXPECT_EQ(GetCurrentObject(surface.engine.memoryDC(), OBJ_BITMAP), surface.engine.surface());
    surface.painter.fillRect(MoRectF(0, 0, 1, 1), MoColor(1, 2, 3));
    EXPECT_EQ(surface.pixel(0, 0), 0xFF010203u);
}

// ---- clearing ----

TEST_F(PainterTest, ClearRectMakesExactlyThatBlockTransparent)
{
    PaintSurface surface(40, 30);
    const MoColor red(255, 0, 0);
    surface.painter.fillRect(MoRectF(0, 0, 40, 30), red);

    surface.engine.clearRect(MoRect(10, 10, 10, 10), false);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 40, 30)), 1200) << "erase false does nothing";

    surface.engine.clearRect(MoRect(10, 10, 10, 10), true);
    EXPECT_EQ(surface.countDrawn(MoRect(10, 10, 10, 10)), 0);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 40, 30)), 1100);
    for (const MoPoint p : {MoPoint(9, 10), MoPoint(20, 19), MoPoint(10, 9), MoPoint(19, 20)})
        EXPECT_EQ(surface.pixel(p.x(), p.y()), 0xFFFF0000u) << p.x() << "," << p.y();
    Gdiplus::CompositingMode mode = Gdiplus::CompositingModeSourceCopy;
    Gdip::GdipGetCompositingMode(surface.engine.graphics(), &mode);
    EXPECT_EQ(mode, Gdiplus::CompositingModeSourceOver);

    surface.engine.clearRect(MoRect(), true);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 40, 30)), 0) << "the null rect clears the whole surface";

    MoPaintEngine unbegun;
    unbegun.resize(MoSize(5, 5));
    unbegun.clearRect(MoRect(), true);
    EXPECT_EQ(unbegun.graphics(), nullptr);
}

// The window adapter passes invalidated areas as the view gives them, partly or wholly
// outside the window; only the surface's own pixels are cleared.
TEST_F(PainterTest, ClearRectKeepsToTheSurface)
{
    struct Case
    {
        MoRect rect;
        MoRect inside;
    };
    const Case cases[] = {
        {MoRect(-5, -3, 10, 8), MoRect(0, 0, 5, 5)},      {MoRect(35, 25, 20, 20), MoRect(35, 25, 5, 5)},
        {MoRect(-10, 10, 60, 2), MoRect(0, 10, 40, 2)},   {MoRect(12, -20, 3, 80), MoRect(12, 0, 3, 30)},
        {MoRect(40, 0, 5, 5), MoRect()},                  {MoRect(-6, -6, 5, 5), MoRect()},
        {MoRect(0, 30, 40, 10), MoRect()},
    };
    for (const Case &c : cases) {
        PaintSurface surface(40, 30);
        surface.painter.fillRect(MoRectF(0, 0, 40, 30), MoColor(255, 0, 0));
        surface.engine.clearRect(c.rect, true);
        const int cleared = c.inside.isEmpty() ? 0 : c.inside.width() * c.inside.height();
        EXPECT_EQ(surface.countDrawn(c.inside), 0) << c.rect.left() << "," << c.rect.top();
        EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 40, 30)), 1200 - cleared) << c.rect.left() << "," << c.rect.top();
    }
}

// The window adapter clears invalidated window pixels between paints, whatever transform
// and clip the last paint left; the next paint starts untransformed and unclipped.
TEST_F(PainterTest, ClearingAndTheNextPaintIgnoreTheLastPaintsTransformAndClip)
{
    PaintSurface surface(40, 40);
    surface.painter.fillRect(MoRectF(0, 0, 40, 40), MoColor(0, 0, 255));
    surface.painter.setTransform(MoTransform::fromTranslate(25, 25));
    surface.painter.setClipRect(MoRect(0, 0, 5, 5), MoReplaceClip);
    surface.engine.end();

    surface.engine.clearRect(MoRect(2, 2, 4, 4), true);
    EXPECT_EQ(surface.countDrawn(MoRect(2, 2, 4, 4)), 0);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 40, 40)), 1600 - 16);

    surface.engine.begin();
    surface.engine.clearRect(MoRect(), true);
    surface.painter.fillRect(MoRectF(0, 0, 10, 10), MoColor(0, 255, 0));
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 10, 10)), 100);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 40, 40)), 100);
}

// ---- shapes ----

TEST_F(PainterTest, FillRectDrawsTheColourAtItsPixels)
{
    struct Case
    {
        MoColor color;
        uint32_t stored;
    };
    const Case cases[] = {
        {MoColor(255, 0, 0), 0xFFFF0000u},
        {MoColor(0, 255, 0), 0xFF00FF00u},
        {MoColor(0, 0, 255), 0xFF0000FFu},
        {MoColor(18, 52, 86), 0xFF123456u},
    };
    for (const Case &c : cases) {
        PaintSurface surface(30, 30);
        surface.painter.fillRect(MoRectF(5, 6, 10, 4), c.color);
        EXPECT_EQ(surface.pixel(5, 6), c.stored);
        EXPECT_EQ(surface.pixel(14, 9), c.stored);
        EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 30, 30)), 40);
    }
}

TEST_F(PainterTest, TranslucentFillsBlendOverWhatIsThere)
{
    MoImagePaintEngine engine(MoSize(10, 10));
    MoPainter painter(&engine);
    painter.fillRect(MoRectF(0, 0, 5, 10), MoColor(0, 0, 255, 128));
    painter.fillRect(MoRectF(0, 0, 10, 10), MoColor(255, 255, 255));
    painter.fillRect(MoRectF(0, 0, 10, 10), MoColor(255, 0, 0, 128));
    const uint32_t blended = bitmapPixel(engine.bitmap(), 7, 5);
    EXPECT_EQ(alphaOf(blended), 255u);
    EXPECT_NEAR((blended >> 16) & 0xFF, 255, 1);
    EXPECT_NEAR((blended >> 8) & 0xFF, 127, 2);
    EXPECT_NEAR(blended & 0xFF, 127, 2);

    MoImagePaintEngine empty(MoSize(10, 10));
    MoPainter(&empty).fillRect(MoRectF(0, 0, 10, 10), MoColor(0, 255, 0, 64));
    const uint32_t alone = bitmapPixel(empty.bitmap(), 3, 3);
    EXPECT_EQ(alone, 0x4000FF00u) << "non-premultiplied on a transparent bitmap";
}

TEST_F(PainterTest, DrawRectOutlinesAndDrawLineJoinsThePoints)
{
    PaintSurface surface(40, 40);
    surface.painter.drawRect(MoRectF(10, 10, 20, 20), MoColor(255, 0, 0));
    for (const MoPoint p : {MoPoint(10, 10), MoPoint(30, 10), MoPoint(10, 30), MoPoint(30, 30), MoPoint(20, 10),
                            MoPoint(10, 20), MoPoint(30, 20), MoPoint(20, 30)})
        EXPECT_EQ(surface.pixel(p.x(), p.y()), 0xFFFF0000u) << p.x() << "," << p.y();
    EXPECT_EQ(surface.countDrawn(MoRect(12, 12, 17, 17)), 0) << "the inside stays empty";

    surface.engine.clearRect(MoRect(), true);
    surface.painter.drawLine(MoPoint(5, 7), MoPoint(25, 7), MoColor(0, 0, 255));
    EXPECT_EQ(surface.pixel(5, 7), 0xFF0000FFu);
    EXPECT_EQ(surface.pixel(15, 7), 0xFF0000FFu);
    EXPECT_EQ(surface.pixel(15, 9), Transparent);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 40, 6)), 0);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 8, 40, 32)), 0);
}

// ---- transforms, clipping, saved states ----

TEST_F(PainterTest, TheAffinePartOfTheTransformMovesAndScalesTheDrawing)
{
    struct Case
    {
        const char *name;
        MoTransform transform;
        MoRect expected;
    };
    MoTransform scaled = MoTransform::fromTranslate(30, 20);
    scaled.scale(2, 3);
    MoTransform projective;
    projective.setMatrix(2, 0, 0.001, 0, 3, 0.002, 30, 20, 1);
    const Case cases[] = {
        {"identity", MoTransform(), MoRect(0, 0, 5, 5)},
        {"translate", MoTransform::fromTranslate(12, 7), MoRect(12, 7, 5, 5)},
        {"translate and scale", scaled, MoRect(30, 20, 10, 15)},
        {"projective terms dropped", projective, MoRect(30, 20, 10, 15)},
    };
    for (const Case &c : cases) {
        PaintSurface surface(60, 60);
        surface.painter.setTransform(c.transform);
        surface.painter.fillRect(MoRectF(0, 0, 5, 5), MoColor(0, 128, 0));
        EXPECT_EQ(surface.countDrawn(c.expected), c.expected.width() * c.expected.height()) << c.name;
        EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 60, 60)), c.expected.width() * c.expected.height()) << c.name;
    }
}

TEST_F(PainterTest, ClipOperationsIntersectUniteOrReplace)
{
    // Clip A, then clip B with the operation, then fill everything.
    const MoRect a(0, 0, 20, 20);
    const MoRect b(10, 10, 20, 20);
    struct Case
    {
        int operation;
        bool onlyA;
        bool onlyB;
        bool both;
    };
    const Case cases[] = {
        {2, false, false, true}, // intersect
        {3, true, true, true},   // unite
        {0, false, true, true},  // replace
        {1, false, true, true},
        {4, false, true, true},
    };
    for (const Case &c : cases) {
        PaintSurface surface(40, 40);
        surface.painter.setClipRect(a, MoReplaceClip);
        surface.painter.setClipRect(b, static_cast<MoClipOperation>(c.operation));
        surface.painter.fillRect(MoRectF(0, 0, 40, 40), MoColor(255, 0, 0));
        EXPECT_EQ(surface.pixel(5, 5) != Transparent, c.onlyA) << "op " << c.operation;
        EXPECT_EQ(surface.pixel(25, 25) != Transparent, c.onlyB) << "op " << c.operation;
        EXPECT_EQ(surface.pixel(15, 15) != Transparent, c.both) << "op " << c.operation;
        EXPECT_EQ(surface.pixel(35, 5), Transparent) << "op " << c.operation;
        if (c.operation == 2) {
            EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 40, 40)), 100);
        }
    }
}

TEST_F(PainterTest, RoundedRegionClipsTheCornersAndItsCloneClipsAlike)
{
    MoRegion region(MoRect(0, 0, 40, 40), 16, 16);
    ASSERT_NE(region.nativeRegion(), nullptr);
    MoRegion *copy = region.clone();
    ASSERT_NE(copy->nativeRegion(), nullptr);
    EXPECT_NE(copy->nativeRegion(), region.nativeRegion());
    for (const MoRegion *clip : {static_cast<const MoRegion *>(&region), static_cast<const MoRegion *>(copy)}) {
        PaintSurface surface(50, 50);
        surface.painter.setClipRegion(*clip, MoReplaceClip);
        surface.painter.fillRect(MoRectF(0, 0, 50, 50), MoColor(0, 0, 255));
        EXPECT_EQ(surface.pixel(0, 0), Transparent);
        EXPECT_EQ(surface.pixel(39, 39), Transparent);
        EXPECT_NE(surface.pixel(20, 20), Transparent);
        EXPECT_NE(surface.pixel(0, 20), Transparent);
        EXPECT_NE(surface.pixel(39, 20), Transparent) << "the right edge is inside";
        EXPECT_NE(surface.pixel(20, 39), Transparent) << "the bottom edge is inside";
        EXPECT_EQ(surface.pixel(41, 20), Transparent);
        EXPECT_EQ(surface.pixel(20, 41), Transparent);
    }
    delete copy;
}

TEST_F(PainterTest, RestoreReturnsToTheSavedClipAndTransform)
{
    PaintSurface surface(40, 40);
    surface.painter.save();
    surface.painter.setTransform(MoTransform::fromTranslate(20, 20));
    surface.painter.setClipRect(MoRect(0, 0, 5, 5), MoReplaceClip);
    surface.painter.save();
    surface.painter.setClipRect(MoRect(0, 0, 1, 1), MoIntersectClip);
    surface.painter.restore();
    surface.painter.fillRect(MoRectF(0, 0, 40, 40), MoColor(255, 0, 0));
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 40, 40)), 25) << "inner restore: transformed, clipped to 5 x 5";
    EXPECT_EQ(surface.countDrawn(MoRect(20, 20, 5, 5)), 25);

    surface.painter.restore();
    surface.painter.restore(); // unmatched: ignored
    surface.painter.fillRect(MoRectF(0, 0, 40, 40), MoColor(255, 0, 0));
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 40, 40)), 1600);

    // A new paint forgets states saved in the last one.
    surface.painter.save();
    surface.painter.setClipRect(MoRect(0, 0, 2, 2), MoReplaceClip);
    surface.engine.end();
    surface.engine.begin();
    surface.painter.restore();
    surface.engine.clearRect(MoRect(), true);
    surface.painter.fillRect(MoRectF(0, 0, 40, 40), MoColor(255, 0, 0));
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 40, 40)), 1600);
}

// ---- images ----

TEST_F(PainterTest, DrawImageScalesTheWholeImageIntoTheRectangle)
{
    // 4 x 4 image of four 2 x 2 blocks, drawn 5 times larger at (10, 20).
    const uint32_t blocks[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
    const MoImage image = makeImage(L"painter:blocks", 4, 4, [&](int x, int y) { return blocks[(y / 2) * 2 + x / 2]; });
    ASSERT_EQ(image.size(), MoSize(4, 4));
    PaintSurface surface(50, 50);
    surface.painter.drawImage(10, 20, 20, 20, image);
    EXPECT_EQ(surface.pixel(15, 25), blocks[0]);
    EXPECT_EQ(surface.pixel(24, 25), blocks[1]);
    EXPECT_EQ(surface.pixel(15, 34), blocks[2]);
    EXPECT_EQ(surface.pixel(24, 34), blocks[3]);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 50, 20)), 0);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 10, 50)), 0);
    EXPECT_EQ(surface.countDrawn(MoRect(31, 0, 19, 50)), 0);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 41, 50, 9)), 0);

    // Under a transform the image lands where the transform puts it.
    surface.engine.clearRect(MoRect(), true);
    MoTransform transform = MoTransform::fromTranslate(2, 3);
    transform.scale(2, 2);
    surface.painter.setTransform(transform);
    surface.painter.drawImage(0, 0, 4, 4, image);
    EXPECT_EQ(surface.pixel(3, 4), blocks[0]);
    EXPECT_EQ(surface.pixel(8, 9), blocks[3]);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 50, 3)), 0);
    EXPECT_EQ(surface.countDrawn(MoRect(11, 0, 39, 50)), 0);

    surface.engine.clearRect(MoRect(), true);
    surface.painter.drawImage(0, 0, 10, 10, MoImage());
    surface.painter.drawImage(MoRect(0, 0, 10, 10), MoImage(), MoRect(0, 0, 1, 1));
    surface.painter.drawBorderImage(MoRect(0, 0, 10, 10), MoImage(), MoMargins(1, 1, 1, 1));
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 50, 50)), 0) << "a null image draws nothing";
}

// Only the part of the image inside the clip is drawn (a repaint of a small area must not
// scale the whole image), and it is the same picture as the whole image gives there.
TEST_F(PainterTest, DrawImageUnderAClipGivesThePixelsOfTheWholeImage)
{
    const MoImage image = makeImage(L"painter:gradient", 16, 16, [](int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(x * 16) << 16 | static_cast<uint32_t>(y * 16) << 8 | 0x40u;
    });
    PaintSurface whole(60, 60);
    whole.painter.drawImage(5, 7, 48, 32, image);
    struct Case {
        const char *name;
        MoTransform transform;
        MoRect clip;
    };
    MoTransform moved = MoTransform::fromTranslate(3, 4);
    const Case cases[] = {
        {"inside", MoTransform(), MoRect(20, 15, 13, 9)},
        {"over the left and top edges", MoTransform(), MoRect(0, 0, 12, 12)},
        {"under a translation", moved, MoRect(17, 11, 10, 10)},
    };
    for (const Case &c : cases) {
        PaintSurface part(60, 60);
        part.painter.setClipRect(c.clip, MoReplaceClip);
        part.painter.setTransform(c.transform);
        const MoPointF offset = c.transform.map(MoPointF(0, 0));
        part.painter.drawImage(5 - static_cast<int>(offset.x()), 7 - static_cast<int>(offset.y()), 48, 32, image);
        int differing = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                const uint32_t expected = c.clip.contains(x, y) ? whole.pixel(x, y) : Transparent;
                differing += part.pixel(x, y) != expected;
            }
        EXPECT_EQ(differing, 0) << c.name;
    }
    PaintSurface outside(60, 60);
    outside.painter.setClipRect(MoRect(55, 55, 5, 5), MoReplaceClip);
    outside.painter.drawImage(5, 7, 48, 32, image);
    EXPECT_EQ(outside.countDrawn(MoRect(0, 0, 60, 60)), 0) << "nothing of the image is visible";
}

TEST_F(PainterTest, DrawImageOfAPartTakesInclusiveRectangles)
{
    const uint32_t blocks[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
    const MoImage image = makeImage(L"painter:parts", 8, 8, [&](int x, int y) { return blocks[(y / 4) * 2 + x / 4]; });
    PaintSurface surface(40, 40);
    MoRect target;
    target.setCoords(10, 10, 29, 29);
    MoRect source;
    source.setCoords(4, 4, 7, 7); // the bottom-right block, 4 x 4
    surface.painter.drawImage(target, image, source);
    // Five times larger: pixels away from the edges are the block's colour unblended.
    EXPECT_EQ(surface.pixel(20, 20), blocks[3]);
    EXPECT_EQ(surface.pixel(15, 15), blocks[3]);
    EXPECT_EQ(surface.pixel(24, 24), blocks[3]);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 40, 10)), 0);
    EXPECT_EQ(surface.countDrawn(MoRect(30, 0, 10, 40)), 0);
    EXPECT_GE(surface.countDrawn(MoRect(10, 10, 20, 20)), 19 * 19);
}

// Border images: every image pixel is coloured by its own position, so a drawn pixel
// tells where in the image it came from.
namespace {

uint32_t sourceCode(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x + 1) << 16 | static_cast<uint32_t>(y + 1) << 8 | 0x80u; }

} // namespace

TEST_F(PainterTest, BorderImageDrawsCornersOnceAndTilesTheEdges)
{
    // Image 16 x 9: margins L 3, T 2, R 3, B 2, so the middle strips are 10 wide and 5 high.
    const MoImage image = makeImage(L"painter:border", 16, 9, sourceCode);
    PaintSurface surface(60, 40);
    MoRect target;
    target.setCoords(5, 4, 35, 22); // 31 wide: middle 25 = two tiles and a piece of 5; 19 high: middle 15 = 3 tiles
    surface.painter.drawBorderImage(target, image, MoMargins(3, 2, 3, 2));

    // Corners 1:1.
    EXPECT_EQ(surface.pixel(5, 4), sourceCode(0, 0));
    EXPECT_EQ(surface.pixel(7, 5), sourceCode(2, 1));
    EXPECT_EQ(surface.pixel(33, 4), sourceCode(13, 0));
    EXPECT_EQ(surface.pixel(35, 5), sourceCode(15, 1));
    EXPECT_EQ(surface.pixel(5, 21), sourceCode(0, 7));
    EXPECT_EQ(surface.pixel(35, 22), sourceCode(15, 8));
    // Top edge: tiles at 8 and 18, then the 5-pixel piece at 28..32 from the strip's left.
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(surface.pixel(8 + 10 * k, 4), sourceCode(3, 0)) << k;
        EXPECT_EQ(surface.pixel(17 + 10 * k, 5), sourceCode(12, 1)) << k;
    }
    EXPECT_EQ(surface.pixel(28, 4), sourceCode(3, 0));
    EXPECT_EQ(surface.pixel(32, 5), sourceCode(7, 1));
    // Bottom edge likewise.
    EXPECT_EQ(surface.pixel(8, 22), sourceCode(3, 8));
    EXPECT_EQ(surface.pixel(32, 21), sourceCode(7, 7));
    // Left and right edges: 3 tiles of 5 rows from y 6.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(surface.pixel(5, 6 + 5 * k), sourceCode(0, 2)) << k;
        EXPECT_EQ(surface.pixel(7, 10 + 5 * k), sourceCode(2, 6)) << k;
        EXPECT_EQ(surface.pixel(33, 6 + 5 * k), sourceCode(13, 2)) << k;
        EXPECT_EQ(surface.pixel(35, 10 + 5 * k), sourceCode(15, 6)) << k;
    }
    // The centre is never drawn, nor anything outside the target.
    EXPECT_EQ(surface.countDrawn(MoRect(8, 6, 25, 15)), 0);
    EXPECT_EQ(surface.countDrawn(MoRect(5, 4, 31, 19)), 31 * 19 - 25 * 15);
    EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 60, 40)), 31 * 19 - 25 * 15);
}

TEST_F(PainterTest, BorderImageEdgeCases)
{
    const MoImage image = makeImage(L"painter:border2", 16, 9, sourceCode);
    struct Case
    {
        const char *name;
        MoMargins margins;
        int x1, y1, x2, y2;
        int drawn;                     // pixels drawn in all
        std::function<void(const PaintSurface &)> check;
    };
    const Case cases[] = {
        {"no margins draw nothing", MoMargins(0, 0, 0, 0), 0, 0, 39, 29, 0, nullptr},
        // No left or right margin: top and bottom strips are the whole width (16), tiled over 40.
        {"no side margins: only top and bottom tiled", MoMargins(0, 2, 0, 2), 0, 0, 39, 29, 2 * 2 * 40,
         [](const PaintSurface &s) {
             EXPECT_EQ(s.pixel(0, 0), sourceCode(0, 0));
             EXPECT_EQ(s.pixel(16, 1), sourceCode(0, 1));
             EXPECT_EQ(s.pixel(39, 0), sourceCode(7, 0)) << "the last piece is 8 wide";
             EXPECT_EQ(s.pixel(20, 29), sourceCode(4, 8));
             EXPECT_EQ(s.countDrawn(MoRect(0, 2, 40, 26)), 0);
         }},
        // Target 5 wide with L + R = 6: the corners overlap and no top tile fits.
        {"narrower than the side margins: corners only", MoMargins(3, 2, 3, 2), 0, 0, 4, 29, -1,
         [](const PaintSurface &s) {
             EXPECT_EQ(s.pixel(0, 0), sourceCode(0, 0));
             EXPECT_EQ(s.pixel(1, 0), sourceCode(1, 0));
             EXPECT_EQ(s.pixel(2, 0), sourceCode(13, 0)) << "the right corner drawn last";
             EXPECT_EQ(s.pixel(4, 0), sourceCode(15, 0));
             EXPECT_EQ(s.countDrawn(MoRect(5, 0, 35, 30)), 0);
         }},
        // Only the top margin: the top strip tiles, no corners, no sides.
        {"top margin only", MoMargins(0, 3, 0, 0), 2, 2, 21, 11, 3 * 20,
         [](const PaintSurface &s) {
             EXPECT_EQ(s.pixel(2, 2), sourceCode(0, 0));
             EXPECT_EQ(s.pixel(21, 4), sourceCode(3, 2));
         }},
        // Left and right margins with no top or bottom: the side strips are the whole height.
        {"side margins only", MoMargins(2, 0, 2, 0), 0, 0, 19, 19, 2 * 2 * 20,
         [](const PaintSurface &s) {
             EXPECT_EQ(s.pixel(0, 9), sourceCode(0, 0));
             EXPECT_EQ(s.pixel(19, 19), sourceCode(15, 1));
             EXPECT_EQ(s.countDrawn(MoRect(2, 0, 16, 20)), 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PaintSurface surface(40, 30);
        MoRect target;
        target.setCoords(c.x1, c.y1, c.x2, c.y2);
        surface.painter.drawBorderImage(target, image, c.margins);
        if (c.drawn >= 0) {
            EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 40, 30)), c.drawn);
        }
        if (c.check)
            c.check(surface);
    }
}

// Border pictures: a border image is put together once per image, frame, margins and
// size and drawn in one go; it must give exactly what drawing its pieces one by one gives.
namespace {

// Every pixel translucent to a different degree, so that any change in blending shows.
uint32_t translucentCode(int x, int y)
{
    const uint32_t alpha = 0x30u + static_cast<uint32_t>(x * 37 + y * 91) % 0xD0u;
    return alpha << 24 | static_cast<uint32_t>(x * 20 & 0xFF) << 16 | static_cast<uint32_t>(y * 25 & 0xFF) << 8 | 0x60u;
}

constexpr int kSceneWidth = 130;
constexpr int kSceneHeight = 60;
using Pixels = std::vector<uint32_t>;

struct BorderScene
{
    MoMargins margins;
    MoRect target;
    bool clipped;
};

// A translucent background, then the border image moved by whole pixels, either in one
// call or piece by piece.
void paintBorder(MoPainter &painter, const MoImage &image, const BorderScene &scene, bool inPieces)
{
    painter.fillRect(MoRectF(0, 0, kSceneWidth, kSceneHeight), MoColor(20, 120, 200, 150));
    painter.setTransform(MoTransform::fromTranslate(7, 3));
    if (scene.clipped)
        painter.setClipRect(MoRect(30, 10, 40, 30), MoIntersectClip);
    if (!inPieces) {
        painter.drawBorderImage(scene.target, image, scene.margins);
        return;
    }
    for (const MoBorderPiece &piece : moBorderPieces(image.size(), scene.margins, scene.target))
        painter.drawImage(MoRect(piece.target, piece.source.size()), image, piece.source);
}

// The pixels on the window surface (premultiplied) and on an item's off-screen bitmap (not).
Pixels onSurface(const MoImage &image, const BorderScene &scene, bool inPieces)
{
    PaintSurface surface(kSceneWidth, kSceneHeight);
    paintBorder(surface.painter, image, scene, inPieces);
    Pixels pixels;
    for (int y = 0; y < kSceneHeight; ++y)
        for (int x = 0; x < kSceneWidth; ++x)
            pixels.push_back(surface.pixel(x, y));
    return pixels;
}

Pixels onBitmap(const MoImage &image, const BorderScene &scene, bool inPieces)
{
    MoImagePaintEngine engine(MoSize(kSceneWidth, kSceneHeight));
    MoPainter painter(&engine);
    paintBorder(painter, image, scene, inPieces);
    Pixels pixels;
    for (int y = 0; y < kSceneHeight; ++y)
        for (int x = 0; x < kSceneWidth; ++x)
            pixels.push_back(bitmapPixel(engine.bitmap(), x, y));
    return pixels;
}

// Where the two differ first, or "same".
std::string firstDifference(const Pixels &a, const Pixels &b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            char text[96];
            std::snprintf(text, sizeof(text), "(%d, %d): %08X vs %08X", int(i) % kSceneWidth, int(i) / kSceneWidth,
                          a[i], b[i]);
            return text;
        }
    return a.size() == b.size() ? "same" : "sizes differ";
}

void expectSameAsPieces(const MoImage &image, const BorderScene &scene)
{
    EXPECT_EQ(firstDifference(onSurface(image, scene, false), onSurface(image, scene, true)), "same");
    EXPECT_EQ(firstDifference(onBitmap(image, scene, false), onBitmap(image, scene, true)), "same");
}

} // namespace

TEST_F(PainterTest, BorderPictureGivesThePiecesPixels)
{
    const MoImage image = makeImage(L"painter:translucentborder", 24, 24, translucentCode);
    MoBorderPictureCache *cache = MoBorderPictureCache::instance();
    ASSERT_NE(cache, nullptr);
    struct Case
    {
        const char *name;
        BorderScene scene;
        bool kept; // whether it is drawn from a picture at all
    };
    const Case cases[] = {
        {"tiles and a part", {MoMargins(8, 8, 8, 8), MoRect(2, 4, 100, 30), false}, true},
        {"cut by the clip", {MoMargins(8, 8, 8, 8), MoRect(2, 4, 100, 30), true}, true},
        {"corners only, meeting", {MoMargins(8, 8, 8, 8), MoRect(0, 0, 16, 16), false}, true},
        {"uneven margins", {MoMargins(3, 2, 5, 1), MoRect(5, 5, 53, 37), true}, true},
        {"top only", {MoMargins(0, 3, 0, 0), MoRect(1, 1, 60, 20), false}, true},
        {"sides only", {MoMargins(6, 0, 6, 0), MoRect(1, 1, 40, 45), false}, true},
        {"narrower than the margins: pieces overlap", {MoMargins(8, 8, 8, 8), MoRect(3, 3, 12, 40), false}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = cache->count();
        expectSameAsPieces(image, c.scene);
        EXPECT_EQ(cache->count(), c.kept ? before + 1 : before);
        cache->clear();
    }
}

TEST_F(PainterTest, BorderPictureFollowsTheImageItsFrameAndTheSize)
{
    MoBorderPictureCache *cache = MoBorderPictureCache::instance();
    ASSERT_NE(cache, nullptr);
    const MoString key(L"painter:changingborder");
    const MoImage first = makeImage(key, 24, 24, translucentCode);
    const BorderScene wide = {MoMargins(8, 8, 8, 8), MoRect(2, 4, 100, 30), false};
    const BorderScene narrow = {MoMargins(8, 8, 8, 8), MoRect(2, 4, 41, 30), false};
    const BorderScene thin = {MoMargins(5, 7, 5, 7), MoRect(2, 4, 41, 30), false};
    expectSameAsPieces(first, wide);
    expectSameAsPieces(first, narrow);
    expectSameAsPieces(first, thin);
    expectSameAsPieces(first, wide);
    EXPECT_EQ(cache->count(), 3) << "one picture per margins and size";

    // The same key decoded again with other pixels is another image.
    MoImageCache::instance()->clear();
    const MoImage second = makeImage(key, 24, 24, [](int x, int y) { return translucentCode(y, x + 3); });
    ASSERT_NE(second.serialId(), first.serialId());
    expectSameAsPieces(second, wide);
    EXPECT_EQ(cache->count(), 4);

    // Frames of an animated image.
    const std::string gif = makeGif(24, 24, {0, 2}, {10, 10});
    MoImage animated(MoString(L"painter:border.gif"), MoByteArray(gif.data(), static_cast<int>(gif.size())));
    ASSERT_EQ(animated.frameCount(), 2);
    PaintSurface surface(40, 40);
    for (int frame : {0, 1, 0}) {
        SCOPED_TRACE(frame);
        animated.setActiveFrame(frame);
        expectSameAsPieces(animated, wide);
        surface.painter.drawBorderImage(MoRect(0, 0, 30, 30), animated, MoMargins(4, 4, 4, 4));
        EXPECT_EQ(surface.pixel(1, 1), frame == 0 ? 0xFFFF0000u : 0xFF0000FFu);
    }
}

TEST_F(PainterTest, BorderPicturesStayWithinTheBudgetAndGoWithTheirImage)
{
    MoBorderPictureCache *cache = MoBorderPictureCache::instance();
    ASSERT_NE(cache, nullptr);
    PaintSurface surface(40, 40);
    {
        const MoImage image = makeImage(L"painter:budget", 24, 24, translucentCode);
        PaintSurface reference(1, 1);
        reference.painter.drawImage(MoRect(0, 0, 1, 1), image, MoRect(0, 0, 1, 1));
        const uint32_t corner = reference.pixel(0, 0);
        ASSERT_NE(corner, Transparent);
        // Each picture a fifth of the budget: no more than five are kept, the latest always.
        const int side = static_cast<int>(std::sqrt(double(MoBorderPictureCache::BudgetBytes) / 4 / 5));
        for (int k = 0; k < 12; ++k) {
            surface.engine.clearRect(MoRect(), true);
            surface.painter.drawBorderImage(MoRect(0, 0, side, side - k), image, MoMargins(8, 8, 8, 8));
            EXPECT_LE(cache->bytes(), MoBorderPictureCache::BudgetBytes);
            EXPECT_LE(cache->count(), 5);
            EXPECT_EQ(surface.pixel(0, 0), corner);
        }
        const int kept = cache->count();
        const int64_t bytes = cache->bytes();
        surface.painter.drawBorderImage(MoRect(0, 0, side, side - 11), image, MoMargins(8, 8, 8, 8));
        EXPECT_EQ(cache->count(), kept) << "drawn from the kept picture";
        // A picture larger than a quarter of the budget is never made.
        surface.engine.clearRect(MoRect(), true);
        surface.painter.drawBorderImage(MoRect(0, 0, 2 * side, 2 * side), image, MoMargins(8, 8, 8, 8));
        EXPECT_EQ(cache->bytes(), bytes);
        EXPECT_EQ(surface.pixel(0, 0), corner);
    }
    // Once no handle holds the image and the image cache lets it go, its pictures go too.
    MoImageCache::instance()->clear();
    EXPECT_EQ(cache->count(), 0);
    EXPECT_EQ(cache->bytes(), 0);
}

// A nine-patch as the items draw it: unscaled border pieces, then the centre stretched.
// Under a translation by a fraction of a pixel, and for any stretch, both must land on
// the same pixel grid: no gap, no overlap between the stretched centre and its neighbours.
TEST_F(PainterTest, StretchedPartMeetsTheUnscaledPiecesWithoutAGap)
{
    // Every pixel opaque: a transparent pixel inside the patch is a gap.
    const MoImage image = makeImage(L"painter:ninepatch", 24, 24, sourceCode);
    const double offsets[] = {0.0, 0.25, 0.49, 0.5, 0.75};
    // 137 wide: the centre's 13 source columns over 127, where GDI+'s own rounding of a
    // stretched image would leave the first column out.
    for (int width : {40, 137})
        for (double dx : offsets)
            for (double dy : offsets) {
                SCOPED_TRACE(testing::Message() << "width " << width << ", offset " << dx << ", " << dy);
                PaintSurface surface(160, 60);
                surface.painter.setTransform(MoTransform::fromTranslate(dx, dy));
                MoRect patch;
                patch.setCoords(5, 5, 5 + width - 1, 44);
                surface.painter.drawBorderImage(patch, image, MoMargins(5, 5, 5, 5));
                MoRect centre;
                centre.setCoords(10, 10, patch.right() - 5, 39);
                MoRect source;
                source.setCoords(5, 5, 17, 17);
                surface.painter.drawImage(centre, image, source);

                // Where GDI+ puts the unscaled top-left corner: the whole patch from there.
                const int left = dx < 0.5 ? 5 : 6;
                const int top = dy < 0.5 ? 5 : 6;
                EXPECT_EQ(surface.pixel(left, top), sourceCode(0, 0));
                EXPECT_EQ(surface.countDrawn(MoRect(left, top, width, 40)), width * 40);
                EXPECT_EQ(surface.countDrawn(MoRect(0, 0, 160, 60)), width * 40) << "nothing outside the patch";
                // The left edge's last column, then the centre's first column and row, taken
                // from the first column and row of the source part (red and green tell x and y).
                EXPECT_EQ(surface.pixel(left + 4, top + 7), sourceCode(4, 7));
                EXPECT_EQ(surface.pixel(left + 5, top + 20) >> 16 & 0xFF, 6u);
                EXPECT_EQ(surface.pixel(left + 20, top + 5) >> 8 & 0xFF, 6u);
            }
}

// ---- text ----

namespace {

// The bounds of the pixels that are not transparent, or an invalid rect.
MoRect drawnBounds(const PaintSurface &surface, int width, int height)
{
    MoRect bounds;
    bool any = false;
    int x1 = width, y1 = height, x2 = -1, y2 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (surface.pixel(x, y) != Transparent) {
                any = true;
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
    if (any)
        bounds.setCoords(x1, y1, x2, y2);
    return bounds;
}

} // namespace

TEST_F(PainterTest, TextIsDrawnInsideItsMeasuredRectangle)
{
    for (const wchar_t *family : {L"SimSun", L"微软雅黑"}) {
        SCOPED_TRACE(testing::Message() << "family " << static_cast<int>(family[0]));
        MoFont font{MoString(family), 24.0};
        const MoString text(L"Kelo 安装 Tavi");
        const MoRectF measured = font.boundingRect(text);
        ASSERT_GT(measured.width(), 0.0);
        PaintSurface surface(300, 60);
        surface.painter.drawText(MoRectF(10, 8, 280, 50), text, font);
        const MoRect bounds = drawnBounds(surface, 300, 60);
        ASSERT_TRUE(bounds.isValid()) << "nothing drawn";
        EXPECT_GE(bounds.left(), 10);
        EXPECT_GE(bounds.top(), 8);
        EXPECT_LE(bounds.right(), 10 + static_cast<int>(std::ceil(measured.right())));
        EXPECT_LE(bounds.bottom(), 8 + static_cast<int>(std::ceil(measured.bottom())));
        EXPECT_GT(bounds.width(), measured.width() / 2) << "the whole text, not a glyph";
    }

    PaintSurface empty(50, 20);
    empty.painter.drawText(MoRectF(0, 0, 50, 20), MoString(), MoFont());
    EXPECT_EQ(empty.countDrawn(MoRect(0, 0, 50, 20)), 0);
}

TEST_F(PainterTest, OpaqueTextColourIsDrawnWithAlpha254)
{
    struct Case
    {
        uint8_t alpha;
        uint32_t expectedMaxAlpha;
    };
    for (const Case c : {Case{255, 254}, Case{128, 128}, Case{254, 254}}) {
        MoImagePaintEngine engine(MoSize(120, 50));
        MoFont font(L"SimSun", 40.0);
        font.setStyle(MoFont::Bold);
        font.setColor(MoColor(10, 20, 30, c.alpha));
        MoPainter(&engine).drawText(MoRectF(0, 0, 120, 50), MoString(L"\u25A0\u25A0"), font);
        uint32_t maxAlpha = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 120; ++x)
                maxAlpha = std::max(maxAlpha, alphaOf(bitmapPixel(engine.bitmap(), x, y)));
        EXPECT_EQ(maxAlpha, c.expectedMaxAlpha) << "colour alpha " << int(c.alpha);
    }
}

// Drawn, like measured, in the fallback family, so the text fits the rectangle measured for it.
TEST_F(PainterTest, MissingFamilyDrawsInTheFallbackFamily)
{
    const MoString standIn = moFallbackFontFamily();
    ASSERT_FALSE(standIn.isEmpty());
    const MoString text(L"Fallback 123");
    MoFont missing(L"No Such Family Anywhere", 20.0);
    EXPECT_EQ(missing.boundingRect(text), MoFont(standIn, 20.0).boundingRect(text));

    PaintSurface fallback(200, 40);
    fallback.painter.drawText(MoRectF(0, 0, 200, 40), text, missing);
    PaintSurface reference(200, 40);
    reference.painter.drawText(MoRectF(0, 0, 200, 40), text, MoFont(standIn, 20.0));
    ASSERT_GT(reference.countDrawn(MoRect(0, 0, 200, 40)), 20);
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            differing += fallback.pixel(x, y) != reference.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// ---- compositing a translucent or disabled item ----

TEST_F(PainterTest, ImageEngineStartsTransparentAndReadyToDraw)
{
    MoImagePaintEngine engine(MoSize(12, 7));
    EXPECT_EQ(engine.size(), MoSize(12, 7));
    EXPECT_EQ(engine.opacity(), 1.0);
    EXPECT_TRUE(engine.isEnabled());
    ASSERT_NE(engine.bitmap(), nullptr);
    ASSERT_NE(engine.graphics(), nullptr);
    Gdiplus::PixelFormat format = 0;
    Gdip::GdipGetImagePixelFormat(engine.bitmap(), &format);
    EXPECT_EQ(format, PixelFormat32bppARGB);
    EXPECT_EQ(bitmapPixel(engine.bitmap(), 0, 0), Transparent);
    EXPECT_EQ(bitmapPixel(engine.bitmap(), 11, 6), Transparent);

    engine.end();
    EXPECT_EQ(engine.graphics(), nullptr);
    MoPainter(&engine).fillRect(MoRectF(0, 0, 12, 7), MoColor());
    EXPECT_EQ(bitmapPixel(engine.bitmap(), 0, 0), Transparent) << "nothing drawn after end";

    MoImagePaintEngine empty(MoSize(0, 0));
    EXPECT_EQ(empty.bitmap(), nullptr);
    EXPECT_EQ(empty.graphics(), nullptr);
    MoPainter(&empty).fillRect(MoRectF(0, 0, 5, 5), MoColor());
    PaintSurface target(10, 10);
    drawImagePaintEngine(target.painter, empty);
    EXPECT_EQ(target.countDrawn(MoRect(0, 0, 10, 10)), 0);
}

TEST_F(PainterTest, CompositingAppliesOpacityAndTheGreyLook)
{
    struct Case
    {
        bool enabled;
        double opacity;
        int red, green, blue, alpha;
    };
    // Source colour (200, 100, 50); grey = 0.3 red + 0.59 green + 0.11 blue = 124.5.
    const Case cases[] = {
        {true, 1.0, 200, 100, 50, 255},
        {true, 0.5, 200, 100, 50, 128},
        {true, 0.25, 200, 100, 50, 64},
        {false, 1.0, 124, 124, 124, 255},
        {false, 0.5, 124, 124, 124, 128},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " opacity " << c.opacity);
        MoImagePaintEngine item(MoSize(10, 10));
        MoPainter(&item).fillRect(MoRectF(0, 0, 10, 10), MoColor(200, 100, 50));
        item.setOpacity(c.opacity);
        item.setEnabled(c.enabled);

        MoImagePaintEngine target(MoSize(40, 30));
        MoPainter painter(&target);
        painter.setTransform(MoTransform::fromTranslate(20, 10));
        drawImagePaintEngine(painter, item);
        const uint32_t p = bitmapPixel(target.bitmap(), 25, 15);
        EXPECT_NEAR(static_cast<int>(alphaOf(p)), c.alpha, 1);
        EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), c.red, 2);
        EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), c.green, 2);
        EXPECT_NEAR(static_cast<int>(p & 0xFF), c.blue, 2);
        // It lands at the target's transformed origin, nowhere else.
        EXPECT_NE(bitmapPixel(target.bitmap(), 20, 10), Transparent);
        EXPECT_NE(bitmapPixel(target.bitmap(), 29, 19), Transparent);
        EXPECT_EQ(bitmapPixel(target.bitmap(), 19, 10), Transparent);
        EXPECT_EQ(bitmapPixel(target.bitmap(), 30, 19), Transparent);
        EXPECT_EQ(bitmapPixel(target.bitmap(), 20, 20), Transparent);
    }
}

TEST_F(PainterTest, CompositingOntoAWindowSurfaceBlendsWithItsContent)
{
    PaintSurface surface(20, 20);
    surface.painter.fillRect(MoRectF(0, 0, 20, 20), MoColor(255, 255, 255));
    MoImagePaintEngine item(MoSize(20, 20));
    MoPainter(&item).fillRect(MoRectF(0, 0, 10, 20), MoColor(0, 0, 0));
    item.setOpacity(0.5);
    drawImagePaintEngine(surface.painter, item);
    const uint32_t half = surface.pixel(5, 5);
    EXPECT_EQ(alphaOf(half), 255u);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 127, 2);
    EXPECT_EQ(surface.pixel(15, 5), 0xFFFFFFFFu) << "transparent parts of the item leave the surface alone";
}
