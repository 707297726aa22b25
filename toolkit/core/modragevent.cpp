#include "toolkit/core/modragevent.h"

#include "toolkit/core/mographicsitem.h"

MO_IMPLEMENT_EVENT(MoSceneDragEvent, MoSceneEvent)
MO_IMPLEMENT_EVENT(MoDragStartEvent, MoSceneDragEvent)
MO_IMPLEMENT_EVENT(MoDragEndEvent, MoSceneDragEvent)
MO_IMPLEMENT_EVENT(MoDragMoveEvent, MoSceneDragEvent)
MO_IMPLEMENT_EVENT(MoDragDropEvent, MoMouseEvent)

namespace {

template <typename To, typename From>
void copyPositions(To &to, const From &from)
{
    to.setScreenPos(from.screenPos());
    to.setClientPos(from.clientPos());
    to.setViewPos(from.viewPos());
    to.setScenePos(from.scenePos());
    to.setButtons(from.buttons());
}

} // namespace

MoSceneDragEvent::MoSceneDragEvent(MoGraphicsItem *draggedItem)
{
    setTarget(draggedItem);
}

bool MoSceneDragEvent::acceptsItem(MoGraphicsItem *item)
{
    return item && item->testFlag(MoGraphicsItem::ItemAcceptsDrags);
}

void MoSceneDragEvent::initFromMouseEvent(MoMouseEvent *event)
{
    if (!event)
        return;
    MoGraphicsViewInterface *view = event->view();
    event->mapFromView(view);
    setView(view);
    copyPositions(*this, *event);
}

MoGraphicsItem *MoDragDropEvent::resolveTarget(MoGraphicsSceneInterface *scene)
{
    return targetOrSearchOnce(scene);
}

bool MoDragDropEvent::acceptsItem(MoGraphicsItem *item)
{
    return item && item != dragSource() && item->acceptDrops() && item->isVisible() && item->isEnabled();
}

void MoDragDropEvent::initFromMouseEvent(MoMouseEvent *event)
{
    if (event)
        copyPositions(*this, *event);
}

void MoDragDropEvent::initFromDragEvent(MoSceneDragEvent *event)
{
    if (event)
        copyPositions(*this, *event);
}

MoGraphicsItem *MoDragDropEvent::dragSource() const
{
    return static_cast<MoGraphicsItem *>(m_dragSource.data());
}

void MoDragDropEvent::setDragSource(MoGraphicsItem *item)
{
    m_dragSource = MoWeakPointer(item);
}
