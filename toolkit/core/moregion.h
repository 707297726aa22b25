#pragma once

#include "base/morect.h"

namespace Gdiplus {
class GpRegion;
} // namespace Gdiplus

// An owned GDI+ clip region: a rectangle with rounded corners. GDI+ must be running.
class MoRegion
{
public:
    // The inclusive rectangle with corners of the given ellipse size (0 gives square corners).
    MoRegion(const MoRect &rect, int ellipseWidth, int ellipseHeight);
    virtual ~MoRegion();
    MoRegion(const MoRegion &) = delete;
    MoRegion &operator=(const MoRegion &) = delete;

    // A new region of the same shape, owned by the caller.
    MoRegion *clone() const;

    // Null when the region could not be made.
    Gdiplus::GpRegion *nativeRegion() const { return m_region; }

private:
    explicit MoRegion(Gdiplus::GpRegion *region) : m_region(region) {}

    Gdiplus::GpRegion *m_region = nullptr;
};
