#include "toolkit/widgets/mocharformat.h"

#include <vector>

MO_IMPLEMENT_CLASS(MoCharFormat, MoRttiObject, moClassId("CFMT"))
MO_IMPLEMENT_REGISTRAR(MoCharFormat, moClassId("CFMT"))

MoSizeF MoCharFormat::measure(const MoString &text) const
{
    const MoRectF extent = m_font.boundingRect(text);
    return MoSizeF(extent.width(), extent.height());
}

MoSizeF MoCharFormat::measure(const MoChar *chars, int count) const
{
    if (count <= 0)
        return measure(MoString());
    std::vector<wchar_t> units;
    units.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        units.push_back(static_cast<wchar_t>(chars[i].unicode()));
    return measure(MoString(units.data(), static_cast<int>(units.size())));
}

MoSizeF MoCharFormat::measure(MoChar c) const
{
    return measure(&c, 1);
}

void MoCharFormat::charInserted(MoChar, int) {}

void MoCharFormat::charRemoved(MoChar, int) {}
