#include "toolkit/core/mohoverevent.h"

#include "toolkit/core/mographicsitem.h"

MO_IMPLEMENT_EVENT(MoHoverEvent, MoSceneEvent)
MO_IMPLEMENT_EVENT(MoHoverEnterEvent, MoHoverEvent)
MO_IMPLEMENT_EVENT(MoHoverLeaveEvent, MoHoverEvent)
MO_IMPLEMENT_EVENT(MoHoverGainEvent, MoHoverEvent)

bool MoHoverEvent::acceptsItem(MoGraphicsItem *item)
{
    return item && item->testFlag(MoGraphicsItem::ItemAcceptsHover);
}
