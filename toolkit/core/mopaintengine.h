#pragma once

#include "base/chandle.h"
#include "base/momargins.h"
#include "base/mopoint.h"
#include "base/morect.h"
#include "base/morectf.h"
#include "base/mosize.h"
#include "base/mostring.h"
#include "base/movector.h"

#include <windows.h>

#include <cstdint>
#include <memory>

class MoColor;
class MoFont;
class MoImage;
class MoRegion;
class MoTextDrawCache;
class MoTransform;

namespace Gdiplus {
class GpGraphics;
class GpImage;
} // namespace Gdiplus

// How a new clip combines with the current one; any other value replaces it.
enum MoClipOperation { MoNoClip = 0, MoReplaceClip = 1, MoIntersectClip = 2, MoUniteClip = 3 };

// Off-screen surface of a window: a 32-bit DIB section (rows stored bottom-up) selected
// into a memory DC, the GDI+ graphics object on it, and every drawing primitive of the
// toolkit. The surface and its graphics object survive between paints;
// only a size change or clearRect erases what was drawn. The drawing primitives are
// virtual so that tests can record what paint code asks for. GUI thread only.
class MoPaintEngine
{
public:
    MoPaintEngine();
    virtual ~MoPaintEngine();
    MoPaintEngine(const MoPaintEngine &) = delete;
    MoPaintEngine &operator=(const MoPaintEngine &) = delete;

    // A new surface for any other size, cleared at the next begin; the same size keeps
    // surface and content.
    virtual void resize(const MoSize &size);
    // Starts a paint: the surface is selected, the saved states are dropped, and the
    // world transform and the clip are reset. Nested begin/end pairs are allowed.
    virtual void begin();
    // Ends a paint: the memory DC gets its own bitmap back.
    virtual void end();

    const MoSize &size() const { return m_size; }
    // Null before the first begin, after a size change, or when it could not be made.
    Gdiplus::GpGraphics *graphics() const { return m_graphics; }
    HDC memoryDC() const { return m_dc.get(); }
    // The DIB section, or null when the size is empty.
    HBITMAP surface() const { return m_dib.get(); }

    // Makes the rect of the surface (in surface pixels, whatever the painter's transform
    // and clip) transparent, during a paint or between paints; an empty rect means the
    // whole surface. Nothing when erase is false or before the first begin.
    void clearRect(const MoRect &rect, bool erase);

    virtual void fillRect(const MoRectF &rect, const MoColor &color);
    virtual void drawRect(const MoRectF &rect, const MoColor &color);
    virtual void drawLine(const MoPoint &from, const MoPoint &to, const MoColor &color);
    // The whole image scaled into the rectangle.
    virtual void drawImage(int x, int y, int width, int height, const MoImage &image);
    // The source part (image pixels) scaled into the target.
    virtual void drawImage(const MoRectF &target, const MoImage &image, const MoRectF &source);
    // Corners 1:1, edges tiled from the image's middle strips, centre left out.
    virtual void drawBorderImage(const MoRect &target, const MoImage &image, const MoMargins &margins);
    // A family that is not installed draws in the generic sans-serif family.
    virtual void drawText(const MoRectF &rect, const MoString &text, const MoFont &font);

    void save();
    // Nothing without a matching save.
    void restore();
    // The affine part; the projective terms are dropped.
    void setTransform(const MoTransform &transform);
    void setClipRect(const MoRect &rect, MoClipOperation operation);
    void setClipRegion(const MoRegion &region, MoClipOperation operation);

protected:
    // Starts the graphics object's life on a fresh surface: render settings, cleared to transparent.
    void prepareGraphics();
    void deleteGraphics();

    MoSize m_size;
    Gdiplus::GpGraphics *m_graphics = nullptr;
    MoVector<unsigned int> m_states;

private:
    // The source part of a GDI+ image scaled into the target, on the pixel grid and cut to the clip.
    void drawNativeImage(const MoRectF &target, Gdiplus::GpImage *image, const MoRectF &source);
    // Transparent is all bits zero: written straight into the surface's memory, since a
    // fill in copy mode through GDI+ costs a good part of a small repaint.
    void clearSurfacePixels(const MoRect &rect);

    CMemoryDC m_dc;
    CBitmap m_dib;
    // The DIB section's pixels, bottom-up rows.
    uint32_t *m_bits = nullptr;
    // The bitmap begin replaced; non-null while the surface is selected.
    HGDIOBJ m_previousBitmap = nullptr;
    int m_paintDepth = 0;
    const std::unique_ptr<MoTextDrawCache> m_textCache;
};
