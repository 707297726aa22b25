#include "toolkit/core/mofocusevent.h"

#include "toolkit/core/mographicsitem.h"

MO_IMPLEMENT_EVENT(MoFocusEvent, MoSceneEvent)
MO_IMPLEMENT_EVENT(MoFocusInEvent, MoFocusEvent)
MO_IMPLEMENT_EVENT(MoFocusOutEvent, MoFocusEvent)
MO_IMPLEMENT_EVENT(MoFocusGainEvent, MoFocusEvent)

bool MoFocusEvent::acceptsItem(MoGraphicsItem *item)
{
    return item && item->testFlag(MoGraphicsItem::ItemIsFocusable);
}
