#include "toolkit/core/momouseevent.h"

#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicssceneinterface.h"
#include "toolkit/core/mographicsviewinterface.h"

MO_IMPLEMENT_EVENT(MoMouseEvent, MoSceneEvent)
MO_IMPLEMENT_EVENT(MoSceneMouseEvent, MoMouseEvent)
MO_IMPLEMENT_EVENT(MoMouseDownEvent, MoMouseEvent)
MO_IMPLEMENT_EVENT(MoMouseUpEvent, MoMouseEvent)
MO_IMPLEMENT_EVENT(MoMouseDbClickEvent, MoMouseEvent)
MO_IMPLEMENT_EVENT(MoMouseHoverEvent, MoMouseEvent)
MO_IMPLEMENT_EVENT(MoMouseLeaveEvent, MoMouseEvent)
MO_IMPLEMENT_EVENT(MoMouseWheelEvent, MoMouseEvent)
MO_IMPLEMENT_EVENT(MoMouseMoveEvent, MoMouseEvent)
MO_IMPLEMENT_EVENT(MoMouseClickedEvent, MoMouseEvent)
MO_IMPLEMENT_EVENT(MoMouseNcToClientEvent, MoSceneEvent)
MO_IMPLEMENT_EVENT(MoUpdateHoverEvent, MoSceneEvent)

void MoMouseEvent::mapFromView(MoGraphicsViewInterface *view)
{
    if (view)
        m_scenePos = view->mapToScene(m_viewPos);
}

void MoMouseEvent::mapToItem(MoGraphicsItem *item)
{
    if (item)
        m_itemPos = item->mapFromScene(m_scenePos);
}

MoGraphicsItem *MoMouseEvent::grabberOf(MoGraphicsSceneInterface *scene) const
{
    return scene ? scene->mouseGrabberItem() : nullptr;
}

MoGraphicsItem *MoMouseEvent::resolveTarget(MoGraphicsSceneInterface *scene)
{
    // The grabber is answered without being stored: the search result stays for later.
    if (MoGraphicsItem *grabber = grabberOf(scene))
        return grabber;
    return targetOrSearchOnce(scene);
}

bool MoMouseEvent::acceptsItem(MoGraphicsItem *item)
{
    if (!item)
        return false;
    return m_buttons == NoButton || (item->acceptedMouseButtons() & static_cast<unsigned int>(m_buttons)) != 0;
}

MoGraphicsItem *MoMouseWheelEvent::resolveTarget(MoGraphicsSceneInterface *scene)
{
    if (MoGraphicsItem *grabber = grabberOf(scene))
        return grabber;
    if (MoGraphicsItem *item = target())
        return item;
    if (!isResolved()) {
        // The wheel scrolls what the pointer is over; over nothing that takes it, the item
        // with the focus.
        searchTargetAt(scene, scenePos());
        if (!target()) {
            if (MoGraphicsItem *focus = scene ? scene->focusItem() : nullptr)
                setTarget(focus);
        }
        setResolved(true);
    }
    return target();
}

bool MoMouseWheelEvent::acceptsItem(MoGraphicsItem *item)
{
    return item && item->testFlag(MoGraphicsItem::ItemIsFocusable);
}

MoGraphicsItem *MoMouseMoveEvent::resolveTarget(MoGraphicsSceneInterface *scene)
{
    if (MoGraphicsItem *grabber = grabberOf(scene))
        return grabber;
    if (target() || isResolved())
        return target();
    // The move target is read again on the next call: the resolved flag stays clear.
    if (MoGraphicsItem *moveTarget = scene ? scene->roleItem(MoGraphicsSceneInterface::MoveTargetRole) : nullptr) {
        setTarget(moveTarget);
        return moveTarget;
    }
    return targetOrSearchOnce(scene);
}

MoGraphicsItem *MoMouseClickedEvent::resolveTarget(MoGraphicsSceneInterface *)
{
    return m_clickedItem;
}

MoGraphicsItem *MoMouseClickedEvent::prepare(MoGraphicsViewInterface *)
{
    return m_clickedItem;
}
