#include "toolkit/core/mowinevent.h"

#include "toolkit/core/moclassregistry.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicssceneinterface.h"
#include "toolkit/core/mographicsviewinterface.h"

MO_IMPLEMENT_EVENT(MoWinEventBase, MoSceneEvent)
MO_IMPLEMENT_EVENT(MoResizeEvent, MoWinEventBase)
MO_IMPLEMENT_EVENT(MoMoveEvent, MoWinEventBase)
MO_IMPLEMENT_EVENT(MoWinOnShowEvent, MoWinEventBase)
MO_IMPLEMENT_EVENT(MoWinEvent, MoWinEventBase)
MO_IMPLEMENT_EVENT(MoNcHitTestEvent, MoWinEvent)
MO_IMPLEMENT_EVENT(MoWinCommandEventBase, MoWinEventBase)
MO_IMPLEMENT_EVENT(MoWinCommandEvent, MoWinCommandEventBase)
MO_IMPLEMENT_EVENT(MoWinSysCommandEvent, MoWinCommandEventBase)
MO_IMPLEMENT_EVENT(MoWindowEvent, MoWinEventBase)
MO_IMPLEMENT_EVENT(MoPaintEvent, MoSceneEvent)
MO_IMPLEMENT_EVENT(MoEraseBkgndEvent, MoSceneEvent)

namespace {

// Whether the item is of the registered class of that name; false while it is not registered.
bool isOfRegisteredKind(const MoGraphicsItem *item, const wchar_t *className)
{
    const MoClassRegistry *registry = classRegistry();
    const MoClassInfo *info = registry ? registry->findByName(MoString(className)) : nullptr;
    return item && info && item->isKindOf(info);
}

} // namespace

MoGraphicsItem *MoWinEventBase::resolveTarget(MoGraphicsSceneInterface *scene)
{
    if (!target() && scene) {
        MoGraphicsItem *frame = scene->roleItem(MoGraphicsSceneInterface::FrameWindowRole);
        if (isOfRegisteredKind(frame, L"MoFrameWindow"))
            setTarget(frame);
    }
    return target();
}

MoResizeEvent::MoResizeEvent(int sizeType, const MoSizeF &windowSize, const MoSizeF &clientSize)
    : m_sizeType(sizeType), m_windowSize(windowSize), m_clientSize(clientSize)
{
    setBroadcast(true);
}

bool MoResizeEvent::acceptsItem(MoGraphicsItem *item)
{
    return item && item->isVisible();
}

void MoNcHitTestEvent::mapFromView(MoGraphicsViewInterface *view)
{
    if (view)
        m_scenePoint = view->mapToScene(m_viewPoint);
}

void MoNcHitTestEvent::mapToItem(MoGraphicsItem *item)
{
    if (item)
        m_itemPoint = item->mapFromScene(m_scenePoint);
}

MoGraphicsItem *MoNcHitTestEvent::resolveTarget(MoGraphicsSceneInterface *scene)
{
    return targetOrSearchOnce(scene, m_scenePoint, m_resolved);
}

bool MoNcHitTestEvent::acceptsItem(MoGraphicsItem *item)
{
    return isOfRegisteredKind(item, L"MoWidgetItem");
}
