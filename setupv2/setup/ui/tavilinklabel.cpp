#include "setupv2/setup/ui/tavilinklabel.h"

#include "toolkit/core/mopainter.h"

void TaviLinkLabel::paint(MoPainter *painter, const void *option)
{
    MoGraphicsSimpleTextItem::paint(painter, option);
    // Just below the glyphs: the measured box ends with the descent.
    const MoRectF box = boundingRect();
    painter->fillRect(MoRectF(box.left(), box.bottom() - 2, box.width(), 1), font().color());
}
