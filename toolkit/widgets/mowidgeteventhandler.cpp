#include "toolkit/widgets/mowidgeteventhandler.h"

#include "toolkit/core/mocursor.h"
#include "toolkit/core/modragevent.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/mofocusevent.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mohoverevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/widgets/mographicsframeitem.h"

MO_IMPLEMENT_CLASS(MoWidgetEventHandler, MoDefaultItemEventHandler, moClassId("MWEH"))
MO_IMPLEMENT_REGISTRAR(MoWidgetEventHandler, moClassId("MWEH"))

namespace {
constexpr MoCursorShape kHandCursor = 13;
} // namespace

MoWidgetEventHandler::MoWidgetEventHandler(MoGraphicsItem *item, MoGraphicsFrameItem *frameItem)
    : MoDefaultItemEventHandler(item), m_frameItem(frameItem)
{
}

MoWidgetEventHandler::~MoWidgetEventHandler()
{
    delete m_signalDispatch;
    // A widget deleted while hovered gets no leave event.
    if (m_cursorPushed)
        popCursor();
}

MoEventSignalDispatch *MoWidgetEventHandler::signalDispatch()
{
    if (!m_signalDispatch)
        m_signalDispatch = new MoEventSignalDispatch(item());
    return m_signalDispatch;
}

void MoWidgetEventHandler::event(MoEvent *event)
{
    if (m_signalDispatch) {
        // A connected window may delete the widget, and this handler with it.
        const MoWeakPointer alive(this);
        if (m_signalDispatch->emit(item(), event) || !alive.isValid())
            return;
    }
    MoDefaultItemEventHandler::event(event);
}

bool MoWidgetEventHandler::showsHandCursor() const
{
    const MoGraphicsItem *owner = item();
    return owner && owner->testFlag(MoGraphicsItem::ItemAcceptsDrags)
        && !owner->inherits(MoString(L"MoFrameWindow"));
}

void MoWidgetEventHandler::mouseDownEvent(MoMouseDownEvent *event)
{
    if (m_frameItem)
        m_frameItem->setPressed(true);
    event->setAccepted(true);
}

void MoWidgetEventHandler::mouseUpEvent(MoMouseUpEvent *event)
{
    if (m_frameItem)
        m_frameItem->setPressed(false);
    event->setAccepted(true);
}

void MoWidgetEventHandler::hoverEnterEvent(MoHoverEnterEvent *event)
{
    updateItem();
    if (m_frameItem)
        m_frameItem->setHovered(true);
    if (!m_cursorPushed && showsHandCursor()) {
        pushCursor();
        setCursorShape(kHandCursor);
        m_cursorPushed = true;
    }
    event->setAccepted(true);
}

void MoWidgetEventHandler::hoverLeaveEvent(MoHoverLeaveEvent *event)
{
    updateItem();
    if (m_frameItem)
        m_frameItem->setHovered(false);
    if (m_cursorPushed) {
        popCursor();
        m_cursorPushed = false;
    }
    event->setAccepted(true);
}

void MoWidgetEventHandler::focusInEvent(MoFocusInEvent *)
{
    updateItem();
    if (m_frameItem)
        m_frameItem->setFocused(true);
}

void MoWidgetEventHandler::focusOutEvent(MoFocusOutEvent *)
{
    updateItem();
    if (m_frameItem)
        m_frameItem->setFocused(false);
}

void MoWidgetEventHandler::dragStartEvent(MoDragStartEvent *event)
{
    event->setAccepted(true);
}

void MoWidgetEventHandler::dragMoveEvent(MoDragMoveEvent *event)
{
    if (MoGraphicsItem *owner = item())
        owner->setPos(owner->pos() + MoPointF(event->movement().x(), event->movement().y()));
    event->setAccepted(true);
}

void MoWidgetEventHandler::dragEndEvent(MoDragEndEvent *event)
{
    event->setAccepted(true);
}
