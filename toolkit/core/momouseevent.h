#pragma once

#include "toolkit/core/mosceneevent.h"

#include <cstdint>

// The mouse family: a press, release, double click, hover, leave, wheel or move at a
// position known in screen, client, view, scene and item coordinates.
class MoMouseEvent : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoMouseEvent)

public:
    enum Button { NoButton = 0, LeftButton = 1, RightButton = 2, MiddleButton = 4 };

    MoMouseEvent() = default;

    void mapFromView(MoGraphicsViewInterface *view) override;
    void mapToItem(MoGraphicsItem *item) override;
    // The mouse grabber; else the target found once under the scene position.
    MoGraphicsItem *resolveTarget(MoGraphicsSceneInterface *scene) override;
    // Every item without buttons; else an item accepting one of them.
    bool acceptsItem(MoGraphicsItem *item) override;

    MoPoint screenPos() const { return m_screenPos; }
    void setScreenPos(const MoPoint &pos) { m_screenPos = pos; }
    MoPoint clientPos() const { return m_clientPos; }
    void setClientPos(const MoPoint &pos) { m_clientPos = pos; }
    MoPoint viewPos() const { return m_viewPos; }
    void setViewPos(const MoPoint &pos) { m_viewPos = pos; }
    MoPoint scenePos() const { return m_scenePos; }
    void setScenePos(const MoPoint &pos) { m_scenePos = pos; }
    MoPoint itemPos() const { return m_itemPos; }
    void setItemPos(const MoPoint &pos) { m_itemPos = pos; }
    int buttons() const { return m_buttons; }
    void setButtons(int buttons) { m_buttons = buttons; }
    bool isResolved() const { return m_resolved != 0; }
    void setResolved(bool resolved) { m_resolved = resolved ? 1 : 0; }
    bool isNonClient() const { return m_nonClient != 0; }
    void setNonClient(bool nonClient) { m_nonClient = nonClient ? 1 : 0; }
    int hitTestCode() const { return m_hitTestCode; }
    void setHitTestCode(int code) { m_hitTestCode = code; }

protected:
    MoGraphicsItem *grabberOf(MoGraphicsSceneInterface *scene) const;
    MoGraphicsItem *targetOrSearchOnce(MoGraphicsSceneInterface *scene)
    {
        return MoSceneEvent::targetOrSearchOnce(scene, m_scenePos, m_resolved);
    }

private:
    MoPoint m_screenPos;
    MoPoint m_clientPos;
    MoPoint m_viewPos;
    MoPoint m_scenePos;
    MoPoint m_itemPos;
    int m_buttons = NoButton;
    uint8_t m_resolved = 0;
    uint8_t m_nonClient = 0;
    int m_hitTestCode = 0;
};

class MoSceneMouseEvent : public MoMouseEvent
{
    MO_DECLARE_EVENT(MoSceneMouseEvent)
};

class MoMouseDownEvent : public MoMouseEvent
{
    MO_DECLARE_EVENT(MoMouseDownEvent)
};

class MoMouseUpEvent : public MoMouseEvent
{
    MO_DECLARE_EVENT(MoMouseUpEvent)
};

class MoMouseDbClickEvent : public MoMouseEvent
{
    MO_DECLARE_EVENT(MoMouseDbClickEvent)
};

class MoMouseHoverEvent : public MoMouseEvent
{
    MO_DECLARE_EVENT(MoMouseHoverEvent)
};

class MoMouseLeaveEvent : public MoMouseEvent
{
    MO_DECLARE_EVENT(MoMouseLeaveEvent)
};

// Goes to the grabber, else to the scene's focus item; never searched under the point.
class MoMouseWheelEvent : public MoMouseEvent
{
    MO_DECLARE_EVENT(MoMouseWheelEvent)

public:
    MoMouseWheelEvent() = default;

    MoGraphicsItem *resolveTarget(MoGraphicsSceneInterface *scene) override;
    // Focusable items only.
    bool acceptsItem(MoGraphicsItem *item) override;

    // A delta of 0 counts as down.
    bool isWheelDown() const { return m_delta < 1e-8; }
    bool isWheelUp() const { return !isWheelDown(); }

    // The low word of the wheel message's wParam.
    int keyState() const { return m_keyState; }
    void setKeyState(int state) { m_keyState = state; }
    // The signed high word of the wheel message's wParam.
    double delta() const { return m_delta; }
    void setDelta(double delta) { m_delta = delta; }

private:
    int m_keyState = 0;
    double m_delta = 0.0;
};

// During a press the scene's move target takes the moves before any search.
class MoMouseMoveEvent : public MoMouseEvent
{
    MO_DECLARE_EVENT(MoMouseMoveEvent)

public:
    MoMouseMoveEvent() = default;

    MoGraphicsItem *resolveTarget(MoGraphicsSceneInterface *scene) override;

    // The view position minus that of the previous mouse event.
    MoPoint movement() const { return m_movement; }
    void setMovement(const MoPoint &movement) { m_movement = movement; }

private:
    MoPoint m_movement;
};

// Sent to the item that was clicked; no mapping, no search.
class MoMouseClickedEvent : public MoMouseEvent
{
    MO_DECLARE_EVENT(MoMouseClickedEvent)

public:
    explicit MoMouseClickedEvent(MoGraphicsItem *clickedItem = nullptr) : m_clickedItem(clickedItem) {}

    MoGraphicsItem *resolveTarget(MoGraphicsSceneInterface *scene) override;
    MoGraphicsItem *prepare(MoGraphicsViewInterface *view) override;

    MoGraphicsItem *clickedItem() const { return m_clickedItem; }

private:
    MoGraphicsItem *m_clickedItem;
};

// The pointer came from the non-client area into the client area.
class MoMouseNcToClientEvent : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoMouseNcToClientEvent)
};

// Asks for the hover state to follow a mouse event.
class MoUpdateHoverEvent : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoUpdateHoverEvent)

public:
    MoUpdateHoverEvent() = default;

    MoMouseEvent *mouseEvent() const { return m_mouseEvent; }
    void setMouseEvent(MoMouseEvent *event) { m_mouseEvent = event; }

private:
    MoMouseEvent *m_mouseEvent = nullptr; // not owned
};
