#include "toolkit/core/moimagepaintengine.h"

#include "base/modebug.h"
#include "toolkit/core/mogdiplus.h"
#include "toolkit/core/mopainter.h"

namespace Gdip = Gdiplus::DllExports;

MoImagePaintEngine::MoImagePaintEngine(const MoSize &size)
{
    MoImagePaintEngine::resize(size);
    MoImagePaintEngine::begin();
}

MoImagePaintEngine::~MoImagePaintEngine()
{
    // The graphics draws into the bitmap: it goes first.
    deleteGraphics();
}

void MoImagePaintEngine::resize(const MoSize &size)
{
    if (m_bitmap && size == m_size)
        return;
    deleteGraphics();
    m_bitmap.reset();
    m_size = size;
    if (size.isEmpty())
        return;
    Gdiplus::GpBitmap *made = nullptr;
    const Gdiplus::GpStatus status =
        Gdip::GdipCreateBitmapFromScan0(size.width(), size.height(), 0, PixelFormat32bppARGB, nullptr, &made);
    if (status != Gdiplus::Ok) {
        MoDebug() << "MoImagePaintEngine::resize, GdipCreateBitmapFromScan0 failed for" << size.width() << "x"
                  << size.height() << "with status" << static_cast<int>(status);
        return;
    }
    m_bitmap.reset(made);
}

void MoImagePaintEngine::begin()
{
    m_states.clear();
    if (!m_bitmap || m_graphics)
        return;
    const Gdiplus::GpStatus status = Gdip::GdipGetImageGraphicsContext(m_bitmap.get(), &m_graphics);
    if (status != Gdiplus::Ok) {
        MoDebug() << "MoImagePaintEngine::begin, GdipGetImageGraphicsContext failed with status"
                  << static_cast<int>(status);
        m_graphics = nullptr;
        return;
    }
    prepareGraphics();
}

void MoImagePaintEngine::end()
{
    deleteGraphics();
}

void drawImagePaintEngine(MoPainter &target, const MoImagePaintEngine &source)
{
    Gdiplus::GpGraphics *graphics = target.paintEngine()->graphics();
    Gdiplus::GpBitmap *bitmap = source.bitmap();
    if (!graphics || !bitmap)
        return;
    const auto opacity = static_cast<Gdiplus::REAL>(source.opacity());
    // Row vectors (red, green, blue, alpha, 1) times the matrix; grey is the luma mix.
    Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}}};
    if (!source.isEnabled()) {
        const Gdiplus::REAL weights[3] = {0.3f, 0.59f, 0.11f};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                matrix.m[row][column] = weights[row];
    }
    matrix.m[3][3] = opacity;

    Gdiplus::GpImageAttributes *rawAttributes = nullptr;
    if (Gdip::GdipCreateImageAttributes(&rawAttributes) != Gdiplus::Ok)
        return;
    const MoGdipPtr<Gdiplus::GpImageAttributes, Gdip::GdipDisposeImageAttributes> attributes(rawAttributes);
    Gdip::GdipSetImageAttributesColorMatrix(rawAttributes, Gdiplus::ColorAdjustTypeBitmap, TRUE, &matrix, nullptr,
                                            Gdiplus::ColorMatrixFlagsDefault);
    const MoSize size = source.size();
    Gdip::GdipDrawImageRectRectI(graphics, bitmap, 0, 0, size.width(), size.height(), 0, 0, size.width(),
                                 size.height(), Gdiplus::UnitPixel, rawAttributes, nullptr, nullptr);
}
