#include "toolkit/core/motextdrawcache_p.h"

#include "toolkit/core/mofont.h"

namespace Gdip = Gdiplus::DllExports;

namespace {

using FamilyPtr = MoGdipPtr<Gdiplus::GpFontFamily, Gdip::GdipDeleteFontFamily>;

constexpr int MeasureTrailingSpaces = 0x0800; // StringFormatFlagsMeasureTrailingSpaces

FamilyPtr namedFamily(const MoString &name)
{
    Gdiplus::GpFontFamily *family = nullptr;
    if (Gdip::GdipCreateFontFamilyFromName(name.utf16(), nullptr, &family) != Gdiplus::Ok)
        return nullptr;
    return FamilyPtr(family);
}

FamilyPtr sansSerifFamily()
{
    Gdiplus::GpFontFamily *family = nullptr;
    if (Gdip::GdipGetGenericFontFamilySansSerif(&family) != Gdiplus::Ok)
        return nullptr;
    return FamilyPtr(family);
}

Gdiplus::GpFont *createFont(const FamilyPtr &family, const MoFont &font)
{
    Gdiplus::GpFont *created = nullptr;
    if (!family
        || Gdip::GdipCreateFont(family.get(), static_cast<Gdiplus::REAL>(font.pixelSize()), font.style(),
                                Gdiplus::UnitPixel, &created) != Gdiplus::Ok)
        return nullptr;
    return created;
}

} // namespace

Gdiplus::GpFont *MoTextDrawCache::font(const MoFont &font)
{
    for (const Entry &entry : m_fonts) {
        if (entry.pixelSize == font.pixelSize() && entry.style == font.style() && entry.family == font.family())
            return entry.font.get();
    }
    Gdiplus::GpFont *created = createFont(namedFamily(font.family()), font);
    if (!created)
        created = createFont(sansSerifFamily(), font);
    if (created)
        m_fonts.push_back({font.family(), font.pixelSize(), font.style(), FontPtr(created)});
    return created;
}

Gdiplus::GpStringFormat *MoTextDrawCache::format()
{
    if (!m_format)
        m_format = moGenericStringFormat(MeasureTrailingSpaces);
    return m_format.get();
}

void MoTextDrawCache::clear()
{
    m_fonts.clear();
    m_format.reset();
}
