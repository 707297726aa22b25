#pragma once

#include "toolkit/widgets/mographicssimpletextitem.h"

// The text of a link, underlined in its own colour. The line is drawn here rather than by
// the font's underline style, which GDI+ leaves out on some systems (Wine's among them).
class TaviLinkLabel : public MoGraphicsSimpleTextItem
{
public:
    using MoGraphicsSimpleTextItem::MoGraphicsSimpleTextItem;

    void paint(MoPainter *painter, const void *option) override;
};
