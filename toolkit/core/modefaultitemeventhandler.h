#pragma once

#include "toolkit/core/moitemeventhandler.h"

class MoCharEvent;
class MoDragEndEvent;
class MoDragMoveEvent;
class MoDragStartEvent;
class MoFocusInEvent;
class MoFocusOutEvent;
class MoHoverEnterEvent;
class MoHoverLeaveEvent;
class MoKeyDownEvent;
class MoKeyUpEvent;
class MoMouseClickedEvent;
class MoMouseDbClickEvent;
class MoMouseDownEvent;
class MoMouseMoveEvent;
class MoMouseUpEvent;
class MoMouseWheelEvent;

// Splits event into one operation per event class, so that widget code overrides only
// what it needs. Only the exact classes below are routed; subclasses and the other
// classes of a kind (mouse hover, hover gain, focus gain, ...) reach nothing.
class MoDefaultItemEventHandler : public MoItemEventHandler
{
    MO_DECLARE_CLASS(MoDefaultItemEventHandler)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoDefaultItemEventHandler(MoGraphicsItem *item = nullptr) : MoItemEventHandler(item) {}

    void event(MoEvent *event) override;

    virtual void mouseDownEvent(MoMouseDownEvent *event);
    virtual void mouseUpEvent(MoMouseUpEvent *event);
    virtual void mouseWheelEvent(MoMouseWheelEvent *event);
    virtual void mouseMoveEvent(MoMouseMoveEvent *event);
    virtual void mouseDbClickEvent(MoMouseDbClickEvent *event);
    virtual void mouseClickedEvent(MoMouseClickedEvent *event);
    virtual void keyDownEvent(MoKeyDownEvent *event);
    virtual void keyUpEvent(MoKeyUpEvent *event);
    virtual void charEvent(MoCharEvent *event);
    // The four below repaint the item and leave the event unaccepted.
    virtual void hoverEnterEvent(MoHoverEnterEvent *event);
    virtual void hoverLeaveEvent(MoHoverLeaveEvent *event);
    virtual void focusInEvent(MoFocusInEvent *event);
    virtual void focusOutEvent(MoFocusOutEvent *event);
    virtual void dragStartEvent(MoDragStartEvent *event);
    virtual void dragMoveEvent(MoDragMoveEvent *event);
    virtual void dragEndEvent(MoDragEndEvent *event);

protected:
    // Asks the item for a repaint of its whole area.
    void updateItem();
};
