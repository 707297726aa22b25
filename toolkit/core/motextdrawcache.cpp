#include "toolkit/core/motextdrawcache_p.h"

#include "toolkit/core/mofont.h"
#include "toolkit/core/mofontfamily.h"

#include <utility>

namespace {

constexpr int MeasureTrailingSpaces = 0x0800; // StringFormatFlagsMeasureTrailingSpaces

} // namespace

Gdiplus::GpFont *MoTextDrawCache::font(const MoFont &font)
{
    for (const Entry &entry : m_fonts) {
        if (entry.pixelSize == font.pixelSize() && entry.style == font.style() && entry.family == font.family())
            return entry.font.get();
    }
    MoGdipFontPtr created = moCreateGdipFont(font);
    Gdiplus::GpFont *result = created.get();
    if (created)
        m_fonts.push_back({font.family(), font.pixelSize(), font.style(), std::move(created)});
    return result;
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
