#include "toolkit/core/modefaultitemeventhandler.h"

#include "toolkit/core/modragevent.h"
#include "toolkit/core/moeventroute.h"
#include "toolkit/core/mofocusevent.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mohoverevent.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"

MO_IMPLEMENT_CLASS(MoDefaultItemEventHandler, MoItemEventHandler, moClassId("DIEH"))
MO_IMPLEMENT_REGISTRAR(MoDefaultItemEventHandler, moClassId("DIEH"))

using Handler = MoDefaultItemEventHandler;

void MoDefaultItemEventHandler::event(MoEvent *event)
{
    if (event->isAccepted())
        return;
    moRouteEvent(this, event, &Handler::mouseDownEvent)
        || moRouteEvent(this, event, &Handler::mouseUpEvent)
        || moRouteEvent(this, event, &Handler::mouseWheelEvent)
        || moRouteEvent(this, event, &Handler::mouseMoveEvent)
        || moRouteEvent(this, event, &Handler::mouseDbClickEvent)
        || moRouteEvent(this, event, &Handler::mouseClickedEvent)
        || moRouteEvent(this, event, &Handler::keyDownEvent)
        || moRouteEvent(this, event, &Handler::keyUpEvent)
        || moRouteEvent(this, event, &Handler::charEvent)
        || moRouteEvent(this, event, &Handler::hoverEnterEvent)
        || moRouteEvent(this, event, &Handler::hoverLeaveEvent)
        || moRouteEvent(this, event, &Handler::focusInEvent)
        || moRouteEvent(this, event, &Handler::focusOutEvent)
        || moRouteEvent(this, event, &Handler::dragStartEvent)
        || moRouteEvent(this, event, &Handler::dragMoveEvent)
        || moRouteEvent(this, event, &Handler::dragEndEvent);
}

void MoDefaultItemEventHandler::mouseDownEvent(MoMouseDownEvent *)
{
}

void MoDefaultItemEventHandler::mouseUpEvent(MoMouseUpEvent *)
{
}

void MoDefaultItemEventHandler::mouseWheelEvent(MoMouseWheelEvent *)
{
}

void MoDefaultItemEventHandler::mouseMoveEvent(MoMouseMoveEvent *)
{
}

void MoDefaultItemEventHandler::mouseDbClickEvent(MoMouseDbClickEvent *)
{
}

void MoDefaultItemEventHandler::mouseClickedEvent(MoMouseClickedEvent *)
{
}

void MoDefaultItemEventHandler::keyDownEvent(MoKeyDownEvent *)
{
}

void MoDefaultItemEventHandler::keyUpEvent(MoKeyUpEvent *)
{
}

void MoDefaultItemEventHandler::charEvent(MoCharEvent *)
{
}

void MoDefaultItemEventHandler::hoverEnterEvent(MoHoverEnterEvent *)
{
    updateItem();
}

void MoDefaultItemEventHandler::hoverLeaveEvent(MoHoverLeaveEvent *)
{
    updateItem();
}

void MoDefaultItemEventHandler::focusInEvent(MoFocusInEvent *)
{
    updateItem();
}

void MoDefaultItemEventHandler::focusOutEvent(MoFocusOutEvent *)
{
    updateItem();
}

void MoDefaultItemEventHandler::dragStartEvent(MoDragStartEvent *)
{
}

void MoDefaultItemEventHandler::dragMoveEvent(MoDragMoveEvent *)
{
}

void MoDefaultItemEventHandler::dragEndEvent(MoDragEndEvent *)
{
}

void MoDefaultItemEventHandler::updateItem()
{
    if (MoGraphicsItem *owner = item())
        owner->update();
}
