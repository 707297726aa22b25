#pragma once

#include "base/movector.h"
#include "toolkit/core/moscenechangelistener.h"
#include "toolkit/core/motimer.h"
#include "toolkit/core/motrackable.h"
#include "toolkit/core/movieweventhandler.h"

class MoCharEvent;
class MoGraphicsItem;
class MoHoverEnterEvent;
class MoHoverGainEvent;
class MoHoverLeaveEvent;
class MoKeyDownEvent;
class MoKeyEvent;
class MoKeyUpEvent;
class MoMouseDownEvent;
class MoMouseEvent;
class MoMouseMoveEvent;
class MoMouseUpEvent;
class MoMouseWheelEvent;
class MoPaintEvent;
class MoResizeEvent;
class MoUpdateHoverEvent;

// The view's interaction rules, seen before the scene's: the hover state (enter and leave
// events through the common ancestor, frozen while the mouse is grabbed), the focus on a
// press, Tab and Shift+Tab, the view's rectangles on a resize, and painting.
class MoDefaultViewEventHandler : public MoViewEventHandler, public MoTrackable, public MoSceneChangeListener
{
    MO_DECLARE_CLASS(MoDefaultViewEventHandler)
    MO_DECLARE_REGISTRAR()

public:
    // While any view exists its timer keeps the process's timer service window alive.
    static constexpr int kKeepAliveInterval = 30;

    // Watches the view's scene, when it has one, for items leaving it; a scene the view
    // gets later is watched from its first mouse event on.
    explicit MoDefaultViewEventHandler(MoGraphicsView *view = nullptr);
    ~MoDefaultViewEventHandler() override;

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
    virtual void resizeEvent(MoResizeEvent *event);
    virtual void paintEvent(MoPaintEvent *event);
    virtual void acceptEvent(MoEvent *event);
    virtual void updateHoverEvent(MoUpdateHoverEvent *event);

    void updateHover(MoMouseEvent *event);
    void focusOnPress(MoMouseEvent *event);
    // Tab and Shift+Tab without Ctrl or Alt; whether the key was accepted.
    bool handleTab(MoKeyEvent *event);
    // Leave events for the whole hover stack, innermost first.
    void clearHover();

    // The chain of items under the pointer, outermost first.
    const MoVector<MoGraphicsItem *> &hoverStack() const { return m_hoverStack; }
    const MoTimer &keepAliveTimer() const { return m_timer; }

    void watched(MoGraphicsScene *scene) override;
    void unwatched(MoGraphicsScene *scene) override;
    void sceneChanged(MoSceneChangeListener::Change change, MoGraphicsScene *scene,
                      MoGraphicsItem *item) override;

private:
    void keepAlive();
    // The scene's hover item becomes the innermost item of the hover stack.
    void followHoverStack();
    // The items under the event's point, topmost first, found once per mouse event.
    const MoVector<MoGraphicsItem *> &hitList(MoMouseEvent *event);
    // Sends a hover enter or leave to the item when it accepts hover; false when this
    // handler died meanwhile.
    template <typename HoverEvent> bool sendHover(MoGraphicsItem *item);

    MoVector<MoGraphicsItem *> m_hitList;
    MoVector<MoGraphicsItem *> m_hoverStack;
    MoTimer m_timer;
};
