#pragma once

class MoGraphicsItem;
class MoGraphicsScene;
class MoGraphicsView;
class MoSceneEvent;

// The one path by which an event reaches its receivers: the view's handler, the scene's
// handler, then the item the event resolves to and either its parents or its children,
// until one accepts. An accepting item is reported to its scene with a
// MoEventAcceptedEvent. Receivers may delete themselves, the item or the scene while
// they handle the event: delivery then stops. Main thread only.
class MoEventDispatcher
{
public:
    MoEventDispatcher() = default;
    virtual ~MoEventDispatcher() = default;
    MoEventDispatcher(const MoEventDispatcher &) = delete;
    MoEventDispatcher &operator=(const MoEventDispatcher &) = delete;

    // Null once destroyed at exit.
    static MoEventDispatcher *instance();

    // The window adapter's entry: true only when the view's handler accepted the event.
    bool sendEvent(MoGraphicsView *view, MoSceneEvent *event);
    // The entry of events that start at a scene.
    void sendToScene(MoGraphicsScene *scene, MoSceneEvent *event);
    // Up the parents, or with the broadcast flag down the children.
    void sendToItem(MoGraphicsItem *item, MoSceneEvent *event);
    void bubbleToParents(MoGraphicsItem *item, MoSceneEvent *event);
    void broadcastToChildren(MoGraphicsItem *item, MoSceneEvent *event);

private:
    enum Offer { Passed, Accepted, Gone };

    // Offers the event to the item's handler at that depth; on acceptance tells the scene.
    Offer offer(MoGraphicsItem *item, MoSceneEvent *event, int depth, unsigned int propagationFlag);
};
