#pragma once

#include "base/mopoint.h"
#include "toolkit/core/moevent.h"
#include "toolkit/core/moweakpointer.h"

class MoGraphicsItem;
class MoGraphicsSceneInterface;
class MoGraphicsViewInterface;

// An event that travels through a scene. The delivery asks it, through the virtual
// operations, to map its position from the view and into an item, to resolve its target
// and whether an item accepts it. Resolvers cache their search in the weak target, so
// the target stays fixed for the delivery and reads null once the item is destroyed.
class MoSceneEvent : public MoEvent
{
    MO_DECLARE_EVENT(MoSceneEvent)

public:
    MoSceneEvent() = default;

    // Scene position from the view position; nothing here.
    virtual void mapFromView(MoGraphicsViewInterface *view);
    // Item position from the scene position; nothing here.
    virtual void mapToItem(MoGraphicsItem *item);
    // The stored target here.
    virtual MoGraphicsItem *resolveTarget(MoGraphicsSceneInterface *scene);
    // mapFromView, then resolveTarget in the view's scene.
    virtual MoGraphicsItem *prepare(MoGraphicsViewInterface *view);
    virtual bool acceptsItem(MoGraphicsItem *item);

    // Null when unset or destroyed.
    MoGraphicsItem *target() const;
    void setTarget(MoGraphicsItem *item);
    MoGraphicsItem *acceptedItem() const;
    void setAcceptedItem(MoGraphicsItem *item);
    MoGraphicsViewInterface *view() const;
    void setView(MoGraphicsViewInterface *view);

    int bubbleDepth() const { return m_bubbleDepth; }
    void setBubbleDepth(int depth) { m_bubbleDepth = depth; }
    int broadcastDepth() const { return m_broadcastDepth; }
    void setBroadcastDepth(int depth) { m_broadcastDepth = depth; }

protected:
    // The first item under the point that acceptsItem takes becomes the target; an item
    // refused that stops the search ends it without one.
    void searchTargetAt(MoGraphicsSceneInterface *scene, const MoPoint &scenePos);
    // The stored target while it is alive; else one search under the point, marked in resolved.
    MoGraphicsItem *targetOrSearchOnce(MoGraphicsSceneInterface *scene, const MoPoint &scenePos, uint8_t &resolved);

private:
    MoWeakPointer m_target;
    MoWeakPointer m_acceptedItem;
    MoWeakPointer m_view;
    int m_bubbleDepth = 0;
    int m_broadcastDepth = 0;
};

// Tells the scene which event was accepted; no item accepts it in turn.
class MoEventAcceptedEvent : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoEventAcceptedEvent)

public:
    explicit MoEventAcceptedEvent(MoSceneEvent *acceptedEvent = nullptr) : m_acceptedEvent(acceptedEvent) {}

    bool acceptsItem(MoGraphicsItem *item) override;

    MoSceneEvent *acceptedEvent() const { return m_acceptedEvent; }

private:
    MoSceneEvent *m_acceptedEvent; // not owned
};
