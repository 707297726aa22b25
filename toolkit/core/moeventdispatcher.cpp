#include "toolkit/core/moeventdispatcher.h"

#include "base/moglobalstatic.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/moitemeventhandler.h"
#include "toolkit/core/mosceneevent.h"
#include "toolkit/core/mosceneeventhandler.h"
#include "toolkit/core/movieweventhandler.h"
#include "toolkit/core/moweakpointer.h"

namespace {
MoGlobalStatic<MoEventDispatcher> s_dispatcher;
}

MoEventDispatcher *MoEventDispatcher::instance()
{
    return s_dispatcher.instance();
}

bool MoEventDispatcher::sendEvent(MoGraphicsView *view, MoSceneEvent *event)
{
    if (!view || !event)
        return false;
    event->setView(view);
    if (MoViewEventHandler *handler = view->eventHandler()) {
        const MoWeakPointer alive(view);
        const bool accepted = handler->handleEvent(event);
        if (accepted || !alive.isValid())
            return accepted;
    }
    event->mapFromView(view);
    sendToScene(view->scene(), event);
    return false;
}

void MoEventDispatcher::sendToScene(MoGraphicsScene *scene, MoSceneEvent *event)
{
    if (!scene || !event)
        return;
    if (MoSceneEventHandler *handler = scene->eventHandler()) {
        const MoWeakPointer alive(scene);
        if (handler->handleEvent(event) || !alive.isValid())
            return;
    }
    MoGraphicsItem *target = event->resolveTarget(scene);
    if (!target)
        return;
    event->mapToItem(target);
    sendToItem(target, event);
}

void MoEventDispatcher::sendToItem(MoGraphicsItem *item, MoSceneEvent *event)
{
    if (event->isBroadcast())
        broadcastToChildren(item, event);
    else
        bubbleToParents(item, event);
}

MoEventDispatcher::Offer MoEventDispatcher::offer(MoGraphicsItem *item, MoSceneEvent *event, int depth,
                                                  unsigned int propagationFlag)
{
    MoItemEventHandler *handler = item->eventHandler();
    if (!handler || !event->acceptsItem(item) || (depth != 0 && !(handler->flags() & propagationFlag)))
        return Passed;
    const MoWeakPointer alive(item);
    handler->handleEvent(event);
    if (!alive.isValid())
        return Gone;
    if (!event->isAccepted())
        return Passed;
    event->setAcceptedItem(item);
    if (MoGraphicsSceneInterface *scene = item->scene()) {
        MoEventAcceptedEvent report(event);
        scene->sendEvent(nullptr, &report);
    }
    return Accepted;
}

void MoEventDispatcher::bubbleToParents(MoGraphicsItem *item, MoSceneEvent *event)
{
    // A loop rather than recursion: deep trees must not exhaust the stack.
    const int startDepth = event->bubbleDepth();
    while (item) {
        if (offer(item, event, event->bubbleDepth(), MoItemEventHandler::TakesBubbled) != Passed)
            break;
        item = item->parentItem();
        if (item)
            event->setBubbleDepth(event->bubbleDepth() + 1);
    }
    event->setBubbleDepth(startDepth);
}

void MoEventDispatcher::broadcastToChildren(MoGraphicsItem *item, MoSceneEvent *event)
{
    if (offer(item, event, event->broadcastDepth(), MoItemEventHandler::TakesBroadcast) != Passed)
        return;
    if (item->childItems().isEmpty())
        return;
    event->setBroadcastDepth(event->broadcastDepth() + 1);
    item->ensureSortedChildren();
    // Handlers may delete or move items: each child is checked against the live list.
    const MoWeakPointer alive(item);
    const MoVector<MoGraphicsItem *> children = item->childItems();
    for (int i = children.size() - 1; i >= 0 && !event->isAccepted(); --i) {
        if (!alive.isValid())
            break;
        if (item->childItems().contains(children.at(i)))
            broadcastToChildren(children.at(i), event);
    }
    event->setBroadcastDepth(event->broadcastDepth() - 1);
}
