#pragma once

#include "toolkit/core/modefaultitemeventhandler.h"

class MoEventSignalDispatch;
class MoGraphicsFrameItem;

// A widget's handler: offers every event to the widget's signal table first, drives the
// hovered, pressed and focused looks of its frame item, shows the hand cursor over a
// widget that accepts drags (the frame window aside) and moves a dragged widget.
class MoWidgetEventHandler : public MoDefaultItemEventHandler
{
    MO_DECLARE_CLASS(MoWidgetEventHandler)
    MO_DECLARE_REGISTRAR()

public:
    // The frame item is not owned and may be null.
    explicit MoWidgetEventHandler(MoGraphicsItem *item = nullptr,
                                  MoGraphicsFrameItem *frameItem = nullptr);
    ~MoWidgetEventHandler() override;

    MoGraphicsFrameItem *frameItem() const { return m_frameItem; }
    // Made for the widget on first use.
    MoEventSignalDispatch *signalDispatch();
    bool hasSignalDispatch() const { return m_signalDispatch != nullptr; }

    void event(MoEvent *event) override;

    void mouseDownEvent(MoMouseDownEvent *event) override;
    void mouseUpEvent(MoMouseUpEvent *event) override;
    void hoverEnterEvent(MoHoverEnterEvent *event) override;
    void hoverLeaveEvent(MoHoverLeaveEvent *event) override;
    void focusInEvent(MoFocusInEvent *event) override;
    void focusOutEvent(MoFocusOutEvent *event) override;
    void dragStartEvent(MoDragStartEvent *event) override;
    void dragMoveEvent(MoDragMoveEvent *event) override;
    void dragEndEvent(MoDragEndEvent *event) override;

private:
    // Whether hovering the widget shows the hand cursor.
    bool showsHandCursor() const;

    MoGraphicsFrameItem *m_frameItem;
    MoEventSignalDispatch *m_signalDispatch = nullptr;
    // Whether the hand cursor was pushed on hover enter and is still to be given back.
    bool m_cursorPushed = false;
};
