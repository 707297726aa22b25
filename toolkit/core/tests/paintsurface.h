#pragma once

// A surface to paint on, begun, with a painter; pixels read straight from the DIB.

#include "base/morect.h"
#include "toolkit/core/mopaintengine.h"
#include "toolkit/core/mopainter.h"

#include <windows.h>

#include <cstdint>

class PaintSurface
{
public:
    PaintSurface(int width, int height)
    {
        engine.resize(MoSize(width, height));
        engine.begin();
    }
    ~PaintSurface() { engine.end(); }
    PaintSurface(const PaintSurface &) = delete;
    PaintSurface &operator=(const PaintSurface &) = delete;

    // The pixel at (x, y) from the top left as the DIB stores it: BGRA bytes, premultiplied.
    uint32_t pixel(int x, int y) const
    {
        GdiFlush();
        DIBSECTION dib = {};
        if (GetObjectW(engine.surface(), sizeof(dib), &dib) != sizeof(dib))
            return 0xDEADBEEF;
        const auto *bits = static_cast<const uint32_t *>(dib.dsBm.bmBits);
        return bits[(dib.dsBm.bmHeight - 1 - y) * dib.dsBm.bmWidth + x];
    }
    // How many pixels of the area (edges included) are not fully transparent.
    int countDrawn(const MoRect &area) const
    {
        int drawn = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                drawn += pixel(x, y) != 0;
        return drawn;
    }

    MoPaintEngine engine;
    MoPainter painter{&engine};
};
