#include "toolkit/core/mofont.h"

#include "base/moglobalstatic.h"
#include "toolkit/core/mofontmetrics.h"

// The process-wide font every constructor starts from.
struct MoDefaultFont
{
    MoFont font{MoString(L"SimSun"), MoFont::Regular, 14.0, MoColor()};
};

namespace {

MoGlobalStatic<MoDefaultFont> s_defaultFont;

// After exit-time teardown the built-in values still serve.
MoFont defaultFont()
{
    if (MoDefaultFont *d = s_defaultFont.instance())
        return d->font;
    return MoDefaultFont().font;
}

} // namespace

MoFont::MoFont() : MoFont(defaultFont()) {}

MoFont::MoFont(const MoString &family) : MoFont()
{
    m_family = family;
}

MoFont::MoFont(const MoString &family, double pixelSize) : MoFont(family)
{
    m_pixelSize = pixelSize;
}

MoFont::MoFont(const MoString &family, int style, double pixelSize, const MoColor &color)
    : m_family(family), m_style(style), m_pixelSize(pixelSize), m_color(color)
{
}

void MoFont::setDefaultPixelSize(double pixelSize)
{
    if (MoDefaultFont *d = s_defaultFont.instance())
        d->font.m_pixelSize = pixelSize;
}

MoRectF MoFont::boundingRect(const MoString &text) const
{
    return MoFontMetrics(*this).boundingRect(text);
}

MoRectF MoFont::wrappedSize(const MoString &text, double width) const
{
    return MoFontMetrics(*this).wrappedSize(text, width);
}
