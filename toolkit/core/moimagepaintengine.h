#pragma once

#include "toolkit/core/mogdiplus.h"
#include "toolkit/core/mopaintengine.h"

class MoPainter;

// A paint engine over a GDI+ 32-bit ARGB bitmap (alpha not premultiplied), cleared to
// transparent and ready to draw on from construction. An item that is translucent or
// disabled is painted into one and then composited with drawImagePaintEngine.
class MoImagePaintEngine : public MoPaintEngine
{
public:
    explicit MoImagePaintEngine(const MoSize &size);
    ~MoImagePaintEngine() override;

    // A new bitmap for any other size; drawing needs a begin afterwards.
    void resize(const MoSize &size) override;
    void begin() override;
    // Drops the graphics object; the bitmap keeps what was drawn.
    void end() override;

    double opacity() const { return m_opacity; }
    void setOpacity(double opacity) { m_opacity = opacity; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Null for an empty size or when GDI+ could not make it.
    Gdiplus::GpBitmap *bitmap() const { return static_cast<Gdiplus::GpBitmap *>(m_bitmap.get()); }

private:
    double m_opacity = 1.0;
    bool m_enabled = true;
    MoGdipPtr<Gdiplus::GpImage, Gdiplus::DllExports::GdipDisposeImage> m_bitmap;
};

// Composites the source's bitmap at the origin of the target's world transform, with
// the source's opacity, and in grey when the source is disabled.
void drawImagePaintEngine(MoPainter &target, const MoImagePaintEngine &source);
