#include "toolkit/core/mosceneevent.h"

#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicssceneinterface.h"
#include "toolkit/core/mographicsviewinterface.h"

MO_IMPLEMENT_EVENT(MoSceneEvent, MoEvent)
MO_IMPLEMENT_EVENT(MoEventAcceptedEvent, MoSceneEvent)

void MoSceneEvent::mapFromView(MoGraphicsViewInterface *)
{
}

void MoSceneEvent::mapToItem(MoGraphicsItem *)
{
}

MoGraphicsItem *MoSceneEvent::resolveTarget(MoGraphicsSceneInterface *)
{
    return target();
}

MoGraphicsItem *MoSceneEvent::prepare(MoGraphicsViewInterface *view)
{
    mapFromView(view);
    return resolveTarget(view ? view->scene() : nullptr);
}

bool MoSceneEvent::acceptsItem(MoGraphicsItem *)
{
    return true;
}

MoGraphicsItem *MoSceneEvent::target() const
{
    return static_cast<MoGraphicsItem *>(m_target.data());
}

void MoSceneEvent::setTarget(MoGraphicsItem *item)
{
    m_target = MoWeakPointer(item);
}

MoGraphicsItem *MoSceneEvent::acceptedItem() const
{
    return static_cast<MoGraphicsItem *>(m_acceptedItem.data());
}

void MoSceneEvent::setAcceptedItem(MoGraphicsItem *item)
{
    m_acceptedItem = MoWeakPointer(item);
}

MoGraphicsViewInterface *MoSceneEvent::view() const
{
    return static_cast<MoGraphicsViewInterface *>(m_view.data());
}

void MoSceneEvent::setView(MoGraphicsViewInterface *view)
{
    m_view = MoWeakPointer(view);
}

void MoSceneEvent::searchTargetAt(MoGraphicsSceneInterface *scene, const MoPoint &scenePos)
{
    if (!scene)
        return;
    const MoVector<MoGraphicsItem *> items = scene->cachedItemsAt(scenePos);
    for (MoGraphicsItem *item : items) {
        if (acceptsItem(item)) {
            setTarget(item);
            return;
        }
        if (item->testFlag(MoGraphicsItem::ItemStopsMouseSearch))
            return;
    }
}

MoGraphicsItem *MoSceneEvent::targetOrSearchOnce(MoGraphicsSceneInterface *scene, const MoPoint &scenePos,
                                                 uint8_t &resolved)
{
    if (MoGraphicsItem *item = target())
        return item;
    // A target destroyed after the search stays gone: no second search.
    if (!resolved) {
        searchTargetAt(scene, scenePos);
        resolved = 1;
    }
    return target();
}

bool MoEventAcceptedEvent::acceptsItem(MoGraphicsItem *)
{
    return false;
}
