#pragma once

#include "toolkit/core/momouseevent.h"

// A drag of an item (its target) in progress: start, move and end.
class MoSceneDragEvent : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoSceneDragEvent)

public:
    explicit MoSceneDragEvent(MoGraphicsItem *draggedItem = nullptr);

    // Items that accept drags.
    bool acceptsItem(MoGraphicsItem *item) override;
    // Maps the mouse event from its own view, takes that view, then its buttons and positions.
    virtual void initFromMouseEvent(MoMouseEvent *event);

    MoPoint screenPos() const { return m_screenPos; }
    void setScreenPos(const MoPoint &pos) { m_screenPos = pos; }
    MoPoint clientPos() const { return m_clientPos; }
    void setClientPos(const MoPoint &pos) { m_clientPos = pos; }
    MoPoint viewPos() const { return m_viewPos; }
    void setViewPos(const MoPoint &pos) { m_viewPos = pos; }
    MoPoint scenePos() const { return m_scenePos; }
    void setScenePos(const MoPoint &pos) { m_scenePos = pos; }
    int buttons() const { return m_buttons; }
    void setButtons(int buttons) { m_buttons = buttons; }

private:
    MoPoint m_screenPos;
    MoPoint m_clientPos;
    MoPoint m_viewPos;
    MoPoint m_scenePos;
    int m_buttons = 0;
};

class MoDragStartEvent : public MoSceneDragEvent
{
    MO_DECLARE_EVENT(MoDragStartEvent)

public:
    explicit MoDragStartEvent(MoGraphicsItem *draggedItem = nullptr) : MoSceneDragEvent(draggedItem) {}
};

class MoDragEndEvent : public MoSceneDragEvent
{
    MO_DECLARE_EVENT(MoDragEndEvent)

public:
    explicit MoDragEndEvent(MoGraphicsItem *draggedItem = nullptr) : MoSceneDragEvent(draggedItem) {}
};

class MoDragMoveEvent : public MoSceneDragEvent
{
    MO_DECLARE_EVENT(MoDragMoveEvent)

public:
    explicit MoDragMoveEvent(MoGraphicsItem *draggedItem = nullptr, const MoPoint &movement = MoPoint(),
                             const MoPoint &moveScenePos = MoPoint())
        : MoSceneDragEvent(draggedItem), m_movement(movement), m_moveScenePos(moveScenePos)
    {
    }

    MoPoint movement() const { return m_movement; }
    // The scene position of the mouse move that moved the drag.
    MoPoint moveScenePos() const { return m_moveScenePos; }

private:
    MoPoint m_movement;
    MoPoint m_moveScenePos;
};

// The dragged item dropped: goes to the first item under the point that accepts drops,
// never to the dragged item itself, and never to the mouse grabber.
class MoDragDropEvent : public MoMouseEvent
{
    MO_DECLARE_EVENT(MoDragDropEvent)

public:
    MoDragDropEvent() = default;

    MoGraphicsItem *resolveTarget(MoGraphicsSceneInterface *scene) override;
    bool acceptsItem(MoGraphicsItem *item) override;
    // Both copy the screen, client, view and scene positions and the buttons.
    virtual void initFromMouseEvent(MoMouseEvent *event);
    virtual void initFromDragEvent(MoSceneDragEvent *event);

    MoGraphicsItem *dragSource() const;
    void setDragSource(MoGraphicsItem *item);

private:
    MoWeakPointer m_dragSource;
};
