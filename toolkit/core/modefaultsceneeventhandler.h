#pragma once

#include "toolkit/core/mosceneeventhandler.h"

class MoCharEvent;
class MoEventAcceptedEvent;
class MoGraphicsItem;
class MoHoverEnterEvent;
class MoHoverGainEvent;
class MoHoverLeaveEvent;
class MoKeyDownEvent;
class MoKeyUpEvent;
class MoMouseDownEvent;
class MoMouseEvent;
class MoMouseMoveEvent;
class MoMouseUpEvent;
class MoMouseWheelEvent;
class MoResizeEvent;

// The scene's interaction rules: a press on a draggable item starts a drag (moves and the
// release follow it, the release drops it), a press on an item with click focus grabs the
// mouse until the release, and a press and release on the same item, inside it and
// without a drag, click it. Accepts nothing itself except a release that the pressed item
// took elsewhere.
class MoDefaultSceneEventHandler : public MoSceneEventHandler
{
    MO_DECLARE_CLASS(MoDefaultSceneEventHandler)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoDefaultSceneEventHandler(MoGraphicsScene *scene = nullptr) : MoSceneEventHandler(scene) {}

    void event(MoEvent *event) override;

    virtual void mouseDownEvent(MoMouseDownEvent *event);
    virtual void mouseUpEvent(MoMouseUpEvent *event);
    virtual void mouseWheelEvent(MoMouseWheelEvent *event);
    virtual void mouseMoveEvent(MoMouseMoveEvent *event);
    virtual void keyDownEvent(MoKeyDownEvent *event);
    virtual void keyUpEvent(MoKeyUpEvent *event);
    virtual void charEvent(MoCharEvent *event);
    virtual void hoverEnterEvent(MoHoverEnterEvent *event);
    virtual void hoverGainEvent(MoHoverGainEvent *event);
    virtual void hoverLeaveEvent(MoHoverLeaveEvent *event);
    virtual void eventAcceptedEvent(MoEventAcceptedEvent *event);
    virtual void resizeEvent(MoResizeEvent *event);

    // Mouse grabs made by presses and not yet released.
    int implicitGrabCount() const { return m_implicitGrabs; }

private:
    void releaseImplicitGrabs();
    // Sends the release's click to the pressed item, or a copy of it when it ended elsewhere.
    void releasePressedItem(MoMouseUpEvent *event, MoGraphicsItem *pressed);
    void endDrag(MoMouseUpEvent *event, MoGraphicsItem *dragged);
    // Asks every view of the scene to let the hover state catch up with the release.
    void updateViewsHover(MoMouseEvent *event);

    int m_implicitGrabs = 0;
};
