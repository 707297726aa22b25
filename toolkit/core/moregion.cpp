#include "toolkit/core/moregion.h"

#include "base/chandle.h"
#include "base/modebug.h"

#include <windows.h>
#include <gdiplus.h>

namespace Gdip = Gdiplus::DllExports;

MoRegion::MoRegion(const MoRect &rect, int ellipseWidth, int ellipseHeight)
{
    // CreateRoundRectRgn leaves out the right and bottom edges; GDI+ copies the shape, so
    // the GDI region goes at once.
    const CRegion rounded(::CreateRoundRectRgn(rect.left(), rect.top(), rect.right() + 2,
                                               rect.bottom() + 2, ellipseWidth, ellipseHeight));
    if (!rounded) {
        MoDebug() << "MoRegion, CreateRoundRectRgn failed";
        return;
    }
    const Gdiplus::GpStatus status = Gdip::GdipCreateRegionHrgn(rounded.get(), &m_region);
    if (status != Gdiplus::Ok) {
        MoDebug() << "MoRegion, GdipCreateRegionHrgn failed with status" << static_cast<int>(status);
        m_region = nullptr;
    }
}

MoRegion::~MoRegion()
{
    if (m_region)
        Gdip::GdipDeleteRegion(m_region);
}

MoRegion *MoRegion::clone() const
{
    Gdiplus::GpRegion *copy = nullptr;
    if (m_region && Gdip::GdipCloneRegion(m_region, &copy) != Gdiplus::Ok)
        copy = nullptr;
    return new MoRegion(copy);
}
