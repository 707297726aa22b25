#include "toolkit/core/mopaintengine.h"

#include "base/modebug.h"
#include "toolkit/core/moborderpicturecache_p.h"
#include "toolkit/core/mofont.h"
#include "toolkit/core/mogdiplus.h"
#include "toolkit/core/motextdrawcache_p.h"
#include "toolkit/core/moimage.h"
#include "toolkit/core/moregion.h"
#include "toolkit/core/morendersettings.h"
#include "toolkit/core/motransform.h"

#include <algorithm>
#include <cmath>

namespace Gdip = Gdiplus::DllExports;

namespace {

using BrushPtr = MoGdipPtr<Gdiplus::GpBrush, Gdip::GdipDeleteBrush>;
using PenPtr = MoGdipPtr<Gdiplus::GpPen, Gdip::GdipDeletePen>;
BrushPtr solidBrush(Gdiplus::ARGB argb)
{
    Gdiplus::GpSolidFill *brush = nullptr;
    if (Gdip::GdipCreateSolidFill(argb, &brush) != Gdiplus::Ok)
        return nullptr;
    return BrushPtr(brush);
}

PenPtr pen(const MoColor &color)
{
    Gdiplus::GpPen *created = nullptr;
    if (Gdip::GdipCreatePen1(color.toArgb(), 1.0f, Gdiplus::UnitWorld, &created) != Gdiplus::Ok)
        return nullptr;
    return PenPtr(created);
}

Gdiplus::CombineMode combineMode(MoClipOperation operation)
{
    switch (operation) {
    case MoIntersectClip:
        return Gdiplus::CombineModeIntersect;
    case MoUniteClip:
        return Gdiplus::CombineModeUnion;
    default:
        return Gdiplus::CombineModeReplace;
    }
}

Gdiplus::RectF toGdip(const MoRectF &rect)
{
    return Gdiplus::RectF(static_cast<Gdiplus::REAL>(rect.x()), static_cast<Gdiplus::REAL>(rect.y()),
                          static_cast<Gdiplus::REAL>(rect.width()), static_cast<Gdiplus::REAL>(rect.height()));
}

// Cuts the rect to the clip's bounds; false when nothing of it is visible.
bool cutRectToClip(Gdiplus::GpGraphics *graphics, Gdiplus::RectF &rect)
{
    Gdiplus::RectF clip;
    if (Gdip::GdipGetClipBounds(graphics, &clip) != Gdiplus::Ok || rect.Width <= 0 || rect.Height <= 0)
        return true;
    const Gdiplus::REAL left = std::max(rect.X, clip.X);
    const Gdiplus::REAL top = std::max(rect.Y, clip.Y);
    const Gdiplus::REAL right = std::min(rect.X + rect.Width, clip.X + clip.Width);
    const Gdiplus::REAL bottom = std::min(rect.Y + rect.Height, clip.Y + clip.Height);
    if (right <= left || bottom <= top)
        return false;
    rect = Gdiplus::RectF(left, top, right - left, bottom - top);
    return true;
}

// Cuts the target to the visible part of the clip and the source to the same part of the
// image: GDI+ would otherwise scale and blend the whole image for a small repaint. False
// when nothing of the target is visible.
bool cutToClip(Gdiplus::GpGraphics *graphics, Gdiplus::RectF &target, Gdiplus::RectF &source)
{
    const Gdiplus::RectF whole = target;
    if (!cutRectToClip(graphics, target))
        return false;
    if (whole.Width <= 0 || whole.Height <= 0)
        return true;
    const Gdiplus::REAL sx = source.Width / whole.Width;
    const Gdiplus::REAL sy = source.Height / whole.Height;
    source = Gdiplus::RectF(source.X + (target.X - whole.X) * sx, source.Y + (target.Y - whole.Y) * sy,
                            target.Width * sx, target.Height * sy);
    return true;
}

// The world transform's scale and offset, false when it also mirrors, rotates or shears.
bool scaleAndOffset(Gdiplus::GpGraphics *graphics, Gdiplus::REAL (&m)[6])
{
    Gdiplus::GpMatrix *matrix = nullptr;
    if (Gdip::GdipCreateMatrix(&matrix) != Gdiplus::Ok)
        return false;
    const MoGdipPtr<Gdiplus::GpMatrix, Gdip::GdipDeleteMatrix> owned(matrix);
    return Gdip::GdipGetWorldTransform(graphics, matrix) == Gdiplus::Ok
           && Gdip::GdipGetMatrixElements(matrix, m) == Gdiplus::Ok && m[1] == 0 && m[2] == 0 && m[0] > 0
           && m[3] > 0;
}

// Puts the target on whole device pixels. GDI+ rounds an unscaled image to the pixel grid
// but maps a stretched one from its exact position, so with an offset under half a pixel
// a stretched piece would lose its first column next to the unscaled pieces around it.
Gdiplus::RectF snapToDevicePixels(const Gdiplus::REAL (&m)[6], const Gdiplus::RectF &rect)
{
    const auto snap = [](Gdiplus::REAL value, Gdiplus::REAL scale, Gdiplus::REAL offset) {
        return (std::floor(value * scale + offset + 0.5f) - offset) / scale;
    };
    const Gdiplus::REAL left = snap(rect.X, m[0], m[4]);
    const Gdiplus::REAL top = snap(rect.Y, m[3], m[5]);
    const Gdiplus::REAL right = snap(rect.X + rect.Width, m[0], m[4]);
    const Gdiplus::REAL bottom = snap(rect.Y + rect.Height, m[3], m[5]);
    return Gdiplus::RectF(left, top, right - left, bottom - top);
}

// GDI+ maps each device pixel's top-left corner back into the source and leaves the pixel
// out when that lands before the source; the inverted matrix's float rounding does so for
// the first column or row of some stretches (a 13 pixel strip over 127, say). A stretched
// side starts 1/512 of a device pixel early: far more than that rounding, far too little
// to move a pixel or change its colour.
void leadStretchedSides(const Gdiplus::REAL (&m)[6], Gdiplus::RectF &target, const Gdiplus::RectF &source)
{
    const Gdiplus::REAL lead = 1.0f / 512;
    if (target.Width != source.Width) {
        const Gdiplus::REAL dx = lead / m[0];
        target.X -= dx;
        target.Width += dx;
    }
    if (target.Height != source.Height) {
        const Gdiplus::REAL dy = lead / m[3];
        target.Y -= dy;
        target.Height += dy;
    }
}

} // namespace

MoPaintEngine::MoPaintEngine() : m_dc(::CreateCompatibleDC(nullptr)), m_textCache(new MoTextDrawCache)
{
    if (!m_dc)
        MoDebug() << "MoPaintEngine, CreateCompatibleDC failed, error" << static_cast<int>(::GetLastError());
}

MoPaintEngine::~MoPaintEngine()
{
    deleteGraphics();
    if (m_previousBitmap)
        ::SelectObject(m_dc.get(), m_previousBitmap);
    m_dc.reset();
    m_dib.reset();
}

void MoPaintEngine::resize(const MoSize &size)
{
    if (size == m_size)
        return;
    deleteGraphics();
    HBITMAP fresh = nullptr;
    void *bits = nullptr;
    if (!size.isEmpty() && m_dc) {
        BITMAPV5HEADER info = {};
        info.bV5Size = sizeof(info);
        info.bV5Width = size.width();
        info.bV5Height = size.height();
        info.bV5Planes = 1;
        info.bV5BitCount = 32;
        info.bV5Compression = BI_RGB;
        fresh = ::CreateDIBSection(m_dc.get(), reinterpret_cast<const BITMAPINFO *>(&info), DIB_RGB_COLORS, &bits,
                                   nullptr, 0);
        if (!fresh)
            MoDebug() << "MoPaintEngine::resize, CreateDIBSection failed for" << size.width() << "x"
                      << size.height();
    }
    // Resized during a paint: the old surface must leave the DC before it can go.
    if (m_previousBitmap) {
        ::SelectObject(m_dc.get(), fresh ? static_cast<HGDIOBJ>(fresh) : m_previousBitmap);
        if (!fresh)
            m_previousBitmap = nullptr;
    }
    m_dib.reset(fresh);
    m_bits = fresh ? static_cast<uint32_t *>(bits) : nullptr;
    m_size = size;
}

void MoPaintEngine::begin()
{
    if (m_paintDepth++ == 0) {
        m_states.clear();
        if (m_dib)
            m_previousBitmap = ::SelectObject(m_dc.get(), m_dib.get());
        if (m_graphics) {
            // The last paint's transform and clip must not move or cut this one.
            Gdip::GdipResetWorldTransform(m_graphics);
            Gdip::GdipResetClip(m_graphics);
        }
    }
    // A paint nested in one that resized the surface makes the graphics anew.
    if (m_graphics || !m_previousBitmap)
        return;
    const Gdiplus::GpStatus status = Gdip::GdipCreateFromHDC(m_dc.get(), &m_graphics);
    if (status != Gdiplus::Ok) {
        MoDebug() << "MoPaintEngine::begin, GdipCreateFromHDC failed with status" << static_cast<int>(status)
                  << ", nothing is drawn";
        m_graphics = nullptr;
        return;
    }
    prepareGraphics();
}

void MoPaintEngine::end()
{
    if (m_paintDepth == 0 || --m_paintDepth > 0)
        return;
    if (m_previousBitmap)
        ::SelectObject(m_dc.get(), m_previousBitmap);
    m_previousBitmap = nullptr;
    m_textCache->clear();
}

void MoPaintEngine::prepareGraphics()
{
    MoRenderSettings::apply(m_graphics);
    Gdip::GdipGraphicsClear(m_graphics, 0);
}

void MoPaintEngine::deleteGraphics()
{
    if (m_graphics)
        Gdip::GdipDeleteGraphics(m_graphics);
    m_graphics = nullptr;
}

void MoPaintEngine::clearRect(const MoRect &rect, bool erase)
{
    if (!erase || !m_graphics)
        return;
    if (!rect.isEmpty() && m_bits) {
        clearSurfacePixels(rect);
        return;
    }
    // Between paints the surface is out of the DC, and the graphics draws into whatever
    // bitmap the DC holds.
    const HGDIOBJ outside = m_previousBitmap || !m_dib ? nullptr : ::SelectObject(m_dc.get(), m_dib.get());
    // In surface pixels: a paint in progress may have moved or clipped the graphics.
    Gdiplus::GraphicsState state = 0;
    Gdip::GdipSaveGraphics(m_graphics, &state);
    Gdip::GdipResetWorldTransform(m_graphics);
    Gdip::GdipResetClip(m_graphics);
    if (rect.isEmpty()) {
        Gdip::GdipGraphicsClear(m_graphics, 0);
    } else {
        Gdiplus::CompositingMode mode = Gdiplus::CompositingModeSourceOver;
        Gdip::GdipGetCompositingMode(m_graphics, &mode);
        Gdip::GdipSetCompositingMode(m_graphics, Gdiplus::CompositingModeSourceCopy);
        if (const BrushPtr brush = solidBrush(0)) {
            const Gdiplus::RectF r = toGdip(MoRectF(rect));
            Gdip::GdipFillRectangle(m_graphics, brush.get(), r.X, r.Y, r.Width, r.Height);
        }
        Gdip::GdipSetCompositingMode(m_graphics, mode);
    }
    Gdip::GdipRestoreGraphics(m_graphics, state);
    if (outside) {
        Gdip::GdipFlush(m_graphics, Gdiplus::FlushIntentionSync);
        ::SelectObject(m_dc.get(), outside);
    }
}

void MoPaintEngine::clearSurfacePixels(const MoRect &rect)
{
    const MoRect r = rect.intersected(MoRect(0, 0, m_size.width(), m_size.height()));
    if (r.isEmpty())
        return;
    // Whatever GDI+ and GDI still hold for the surface lands before the pixels are cut.
    Gdip::GdipFlush(m_graphics, Gdiplus::FlushIntentionSync);
    ::GdiFlush();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        uint32_t *row = m_bits + static_cast<size_t>(m_size.height() - 1 - y) * static_cast<size_t>(m_size.width());
        std::fill(row + r.left(), row + r.right() + 1, 0u);
    }
}

void MoPaintEngine::fillRect(const MoRectF &rect, const MoColor &color)
{
    if (!m_graphics)
        return;
    // Only the visible part: a large fill clipped to a small repaint costs its whole area.
    Gdiplus::RectF r = toGdip(rect);
    if (!cutRectToClip(m_graphics, r))
        return;
    if (const BrushPtr brush = solidBrush(color.toArgb()))
        Gdip::GdipFillRectangle(m_graphics, brush.get(), r.X, r.Y, r.Width, r.Height);
}

void MoPaintEngine::drawRect(const MoRectF &rect, const MoColor &color)
{
    if (!m_graphics)
        return;
    if (const PenPtr p = pen(color)) {
        const Gdiplus::RectF r = toGdip(rect);
        Gdip::GdipDrawRectangle(m_graphics, p.get(), r.X, r.Y, r.Width, r.Height);
    }
}

void MoPaintEngine::drawLine(const MoPoint &from, const MoPoint &to, const MoColor &color)
{
    if (!m_graphics)
        return;
    if (const PenPtr p = pen(color))
        Gdip::GdipDrawLine(m_graphics, p.get(), static_cast<Gdiplus::REAL>(from.x()),
                           static_cast<Gdiplus::REAL>(from.y()), static_cast<Gdiplus::REAL>(to.x()),
                           static_cast<Gdiplus::REAL>(to.y()));
}

void MoPaintEngine::drawImage(int x, int y, int width, int height, const MoImage &image)
{
    if (!m_graphics || image.isNull())
        return;
    const MoSize size = image.size();
    drawImage(MoRectF(x, y, width, height), image, MoRectF(0, 0, size.width(), size.height()));
}

void MoPaintEngine::drawImage(const MoRectF &target, const MoImage &image, const MoRectF &source)
{
    if (!m_graphics || image.isNull())
        return;
    drawNativeImage(target, image.nativeImage(), source);
}

void MoPaintEngine::drawNativeImage(const MoRectF &target, Gdiplus::GpImage *image, const MoRectF &source)
{
    Gdiplus::RectF t = toGdip(target);
    Gdiplus::RectF s = toGdip(source);
    Gdiplus::REAL m[6] = {};
    const bool aligned = scaleAndOffset(m_graphics, m);
    if (aligned)
        t = snapToDevicePixels(m, t);
    if (!cutToClip(m_graphics, t, s))
        return;
    if (aligned)
        leadStretchedSides(m, t, s);
    Gdip::GdipDrawImageRectRect(m_graphics, image, t.X, t.Y, t.Width, t.Height, s.X, s.Y, s.Width,
                                s.Height, Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
}

void MoPaintEngine::drawBorderImage(const MoRect &target, const MoImage &image, const MoMargins &margins)
{
    if (!m_graphics || image.isNull())
        return;
    // Put together once, drawn in one go where it lands on whole pixels unscaled; pieces
    // that are scaled or fall between pixels would blend differently as one picture.
    Gdiplus::REAL m[6] = {};
    if (scaleAndOffset(m_graphics, m) && m[0] == 1 && m[3] == 1 && m[4] == std::floor(m[4])
        && m[5] == std::floor(m[5])) {
        MoBorderPictureCache *cache = MoBorderPictureCache::instance();
        if (Gdiplus::GpImage *picture = cache ? cache->picture(image, margins, target.size()) : nullptr) {
            drawNativeImage(MoRectF(target), picture, MoRectF(0, 0, target.width(), target.height()));
            return;
        }
    }
    for (const MoBorderPiece &piece : moBorderPieces(image.size(), margins, target)) {
        const MoRect &s = piece.source;
        drawImage(MoRectF(piece.target.x(), piece.target.y(), s.width(), s.height()), image, MoRectF(s));
    }
}

void MoPaintEngine::drawText(const MoRectF &rect, const MoString &text, const MoFont &font)
{
    if (!m_graphics)
        return;
    // Opaque text is drawn just short of opaque.
    MoColor color = font.color();
    if (color.alpha() == 255)
        color = MoColor(color.red(), color.green(), color.blue(), 254);
    const BrushPtr brush = solidBrush(color.toArgb());

    Gdiplus::GpFont *gdipFont = m_textCache->font(font);
    Gdiplus::GpStringFormat *format = m_textCache->format();
    if (brush && gdipFont && format) {
        const Gdiplus::RectF layout = toGdip(rect);
        Gdip::GdipDrawString(m_graphics, text.utf16(), text.size(), gdipFont, &layout, format, brush.get());
    }
    // Outside a paint nothing would empty the cache before GDI+ ends.
    if (m_paintDepth == 0)
        m_textCache->clear();
}

void MoPaintEngine::save()
{
    Gdiplus::GraphicsState state = 0;
    if (m_graphics && Gdip::GdipSaveGraphics(m_graphics, &state) == Gdiplus::Ok)
        m_states.append(state);
}

void MoPaintEngine::restore()
{
    if (!m_graphics || m_states.isEmpty())
        return;
    Gdip::GdipRestoreGraphics(m_graphics, m_states.last());
    m_states.removeLast();
}

void MoPaintEngine::setTransform(const MoTransform &transform)
{
    if (!m_graphics)
        return;
    Gdiplus::GpMatrix *matrix = nullptr;
    if (Gdip::GdipCreateMatrix2(static_cast<Gdiplus::REAL>(transform.m11()), static_cast<Gdiplus::REAL>(transform.m12()),
                                static_cast<Gdiplus::REAL>(transform.m21()), static_cast<Gdiplus::REAL>(transform.m22()),
                                static_cast<Gdiplus::REAL>(transform.dx()), static_cast<Gdiplus::REAL>(transform.dy()),
                                &matrix) != Gdiplus::Ok)
        return;
    const MoGdipPtr<Gdiplus::GpMatrix, Gdip::GdipDeleteMatrix> owned(matrix);
    Gdip::GdipSetWorldTransform(m_graphics, matrix);
}

void MoPaintEngine::setClipRect(const MoRect &rect, MoClipOperation operation)
{
    if (!m_graphics)
        return;
    const Gdiplus::RectF r = toGdip(MoRectF(rect));
    Gdip::GdipSetClipRect(m_graphics, r.X, r.Y, r.Width, r.Height, combineMode(operation));
}

void MoPaintEngine::setClipRegion(const MoRegion &region, MoClipOperation operation)
{
    if (!m_graphics || !region.nativeRegion())
        return;
    Gdip::GdipSetClipRegion(m_graphics, region.nativeRegion(), combineMode(operation));
}
