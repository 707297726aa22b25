#include "toolkit/widgets/mocharformat.h"

#include "base/moglobal.h"
#include "toolkit/core/mopainter.h"


MO_IMPLEMENT_CLASS(MoCharFormat, MoRttiObject, moClassId("CFMT"))
MO_IMPLEMENT_REGISTRAR(MoCharFormat, moClassId("CFMT"))

MoSizeF MoCharFormat::measure(const MoString &text) const
{
    const MoRectF extent = m_font.boundingRect(text);
    return MoSizeF(extent.width(), extent.height());
}

MoSizeF MoCharFormat::measure(const MoChar *chars, int count) const
{
    return measure(moStringFromChars(chars, count));
}

MoSizeF MoCharFormat::measure(MoChar c) const
{
    return measure(&c, 1);
}

MoRectF MoCharFormat::draw(MoPainter *painter, const MoRectF &rect, const MoString &text) const
{
    if (painter && rect.width() > 0 && rect.height() > 0)
        painter->drawText(rect, text, m_font);
    return rect;
}

MoRectF MoCharFormat::draw(MoPainter *painter, const MoPointF &origin, const MoChar *chars,
                           int count) const
{
    const MoString text = moStringFromChars(chars, count);
    const MoSizeF size = measure(text);
    return draw(painter,
                MoRectF(moRound(origin.x()), moRound(origin.y()), moRound(size.width()),
                        moRound(size.height())),
                text);
}

MoRectF MoCharFormat::draw(MoPainter *painter, const MoPointF &origin, MoChar c) const
{
    return draw(painter, origin, &c, 1);
}

void MoCharFormat::charInserted(MoChar, int) {}

void MoCharFormat::charRemoved(MoChar, int) {}
