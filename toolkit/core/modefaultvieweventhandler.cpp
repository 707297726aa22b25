#include "toolkit/core/modefaultvieweventhandler.h"

#include "toolkit/core/moeventroute.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/mohoverevent.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mostackingorder.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/core/mowinevent.h"

#include <vector>

MO_IMPLEMENT_CLASS(MoDefaultViewEventHandler, MoViewEventHandler, moClassId("DVEH"))
MO_IMPLEMENT_REGISTRAR(MoDefaultViewEventHandler, moClassId("DVEH"))

namespace {

using Handler = MoDefaultViewEventHandler;

constexpr int kTabKey = 9;

MoGraphicsScene *sceneOf(const MoGraphicsView *view)
{
    return view ? view->scene() : nullptr;
}

} // namespace

MoDefaultViewEventHandler::MoDefaultViewEventHandler(MoGraphicsView *view) : MoViewEventHandler(view)
{
    m_timer.timeout.connect(this, &MoDefaultViewEventHandler::keepAlive);
    m_timer.start(kKeepAliveInterval);
    if (MoGraphicsScene *scene = sceneOf(view))
        scene->installChangeListener(this);
}

MoDefaultViewEventHandler::~MoDefaultViewEventHandler()
{
    m_timer.timeout.disconnectAll();
    m_timer.stop();
    unwatchAll();
}

void MoDefaultViewEventHandler::keepAlive()
{
}

void MoDefaultViewEventHandler::event(MoEvent *event)
{
    if (event->isAccepted())
        return;
    if (event->isKindOf(MoMouseEvent::staticClassInfo())) {
        m_hitList.clear();
        if (MoGraphicsScene *scene = sceneOf(view()))
            scene->setSceneFlag(MoGraphicsScene::HitCacheValid, false);
    }
    moRouteEvent(this, event, &Handler::mouseMoveEvent)
        || moRouteEvent(this, event, &Handler::mouseDownEvent)
        || moRouteEvent(this, event, &Handler::mouseUpEvent)
        || moRouteEvent(this, event, &Handler::keyDownEvent)
        || moRouteEvent(this, event, &Handler::keyUpEvent)
        || moRouteEvent(this, event, &Handler::charEvent)
        || moRouteEvent(this, event, &Handler::hoverEnterEvent)
        || moRouteEvent(this, event, &Handler::hoverGainEvent)
        || moRouteEvent(this, event, &Handler::hoverLeaveEvent)
        || moRouteEvent(this, event, &Handler::resizeEvent)
        || moRouteEvent(this, event, &Handler::paintEvent)
        || moRouteEvent(this, event, &Handler::updateHoverEvent);
}

void MoDefaultViewEventHandler::mouseDownEvent(MoMouseDownEvent *event)
{
    const MoWeakPointer alive(this);
    updateHover(event);
    if (alive.isValid())
        focusOnPress(event);
}

void MoDefaultViewEventHandler::mouseUpEvent(MoMouseUpEvent *event)
{
    updateHover(event);
}

void MoDefaultViewEventHandler::mouseWheelEvent(MoMouseWheelEvent *)
{
}

void MoDefaultViewEventHandler::mouseMoveEvent(MoMouseMoveEvent *event)
{
    updateHover(event);
}

void MoDefaultViewEventHandler::keyDownEvent(MoKeyDownEvent *event)
{
    handleTab(event);
}

void MoDefaultViewEventHandler::keyUpEvent(MoKeyUpEvent *)
{
}

void MoDefaultViewEventHandler::charEvent(MoCharEvent *)
{
}

void MoDefaultViewEventHandler::hoverEnterEvent(MoHoverEnterEvent *)
{
    followHoverStack();
}

void MoDefaultViewEventHandler::hoverGainEvent(MoHoverGainEvent *)
{
}

void MoDefaultViewEventHandler::hoverLeaveEvent(MoHoverLeaveEvent *)
{
    followHoverStack();
}

void MoDefaultViewEventHandler::followHoverStack()
{
    if (MoGraphicsScene *scene = sceneOf(view()))
        scene->setRoleItem(MoGraphicsScene::HoverRole, m_hoverStack.isEmpty() ? nullptr : m_hoverStack.last());
}

void MoDefaultViewEventHandler::resizeEvent(MoResizeEvent *event)
{
    MoGraphicsView *owner = view();
    if (!owner)
        return;
    const MoRectF area(0, 0, event->clientSize().width(), event->clientSize().height());
    owner->setViewportRect(area);
    owner->setSceneRect(area);
    const MoWeakPointer alive(this);
    clearHover();
    if (!alive.isValid())
        return;
    if (MoGraphicsScene *scene = sceneOf(view()))
        scene->clearFocus();
}

void MoDefaultViewEventHandler::paintEvent(MoPaintEvent *event)
{
    if (MoGraphicsView *owner = view())
        owner->drawViewPort(event->painter(), event->exposedRect());
    event->setAccepted(true);
}

void MoDefaultViewEventHandler::acceptEvent(MoEvent *event)
{
    event->setAccepted(true);
}

void MoDefaultViewEventHandler::updateHoverEvent(MoUpdateHoverEvent *event)
{
    const MoWeakPointer alive(this);
    if (MoMouseEvent *mouse = event->mouseEvent())
        updateHover(mouse);
    if (alive.isValid())
        event->setAccepted(true);
}

const MoVector<MoGraphicsItem *> &MoDefaultViewEventHandler::hitList(MoMouseEvent *event)
{
    if (m_hitList.isEmpty()) {
        MoGraphicsScene *scene = sceneOf(view());
        // The view may have got this scene after the handler was made: its items must
        // leave the lists when they leave the scene.
        watch(scene);
        event->mapFromView(view());
        m_hitList = scene->cachedItemsAt(event->scenePos());
    }
    return m_hitList;
}

template <typename HoverEvent> bool MoDefaultViewEventHandler::sendHover(MoGraphicsItem *item)
{
    if (!item->testFlag(MoGraphicsItem::ItemAcceptsHover))
        return true;
    const MoWeakPointer alive(this);
    HoverEvent hover;
    view()->sendEventTo(item, &hover);
    return alive.isValid();
}

void MoDefaultViewEventHandler::updateHover(MoMouseEvent *event)
{
    MoGraphicsScene *scene = sceneOf(view());
    if (!scene || scene->mouseGrabberItem())
        return;
    MoGraphicsItem *newItem = findFirstItemWithFlag(hitList(event), MoGraphicsItem::ItemAcceptsHover);
    MoGraphicsItem *common = nullptr;
    int keep = -1;
    if (newItem && !m_hoverStack.isEmpty()) {
        common = findAncestorWithFlag(newItem->commonAncestorItem(m_hoverStack.last()),
                                      MoGraphicsItem::ItemAcceptsHover);
        keep = m_hoverStack.indexOf(common);
    }
    // Leave and enter receivers may delete items: those leave the lists through the
    // scene's change report, and the chain below is checked item by item.
    const MoWeakPointer target(newItem);
    while (m_hoverStack.size() > keep + 1) {
        MoGraphicsItem *top = m_hoverStack.last();
        m_hoverStack.removeLast();
        if (!sendHover<MoHoverLeaveEvent>(top))
            return;
    }
    if (!target.isValid())
        return;
    std::vector<MoWeakPointer> chain;
    for (MoGraphicsItem *item = newItem; item && item != common; item = item->parentItem())
        chain.emplace_back(item);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto *item = static_cast<MoGraphicsItem *>(it->data());
        if (!item || item->scene() != scene)
            continue;
        m_hoverStack.append(item);
        if (!sendHover<MoHoverEnterEvent>(item))
            return;
    }
}

void MoDefaultViewEventHandler::clearHover()
{
    while (!m_hoverStack.isEmpty()) {
        MoGraphicsItem *top = m_hoverStack.last();
        m_hoverStack.removeLast();
        if (!sendHover<MoHoverLeaveEvent>(top))
            return;
    }
}

void MoDefaultViewEventHandler::focusOnPress(MoMouseEvent *event)
{
    MoGraphicsScene *scene = sceneOf(view());
    if (!scene || scene->mouseGrabberItem())
        return;
    const MoVector<MoGraphicsItem *> hits = hitList(event);
    for (MoGraphicsItem *item : hits) {
        if (item->testFlag(MoGraphicsItem::ItemIsFocusable) && item->isEnabled()
            && (item->focusPolicy() & MoGraphicsItem::ClickFocus)) {
            if (scene->focusItem() != item)
                scene->setFocusItem(item, MoGraphicsScene::MouseFocusReason);
            return;
        }
        if (item->testFlag(MoGraphicsItem::ItemStopsClickFocus))
            break;
    }
    scene->setFocusItem(nullptr, MoGraphicsScene::MouseFocusReason);
}

bool MoDefaultViewEventHandler::handleTab(MoKeyEvent *event)
{
    MoGraphicsScene *scene = sceneOf(view());
    if (!scene || scene->roleItem(MoGraphicsScene::KeyTargetRole))
        return event->isAccepted();
    // A focus item keeps Tab unless it lets the focus move on.
    MoGraphicsItem *focus = scene->focusItem();
    if (focus && !focus->testFlag(MoGraphicsItem::ItemTabLeaves))
        return event->isAccepted();
    if (event->keyCode() != kTabKey
        || (event->modifierFlags() & (MoKeyEvent::ControlDown | MoKeyEvent::AltDown)))
        return event->isAccepted();
    const bool next = !(event->modifierFlags() & MoKeyEvent::ShiftDown);
    event->setAccepted(scene->focusNextPrevChild(next));
    return event->isAccepted();
}

void MoDefaultViewEventHandler::watched(MoGraphicsScene *)
{
}

void MoDefaultViewEventHandler::unwatched(MoGraphicsScene *)
{
}

void MoDefaultViewEventHandler::sceneChanged(MoSceneChangeListener::Change change,
                                             MoGraphicsScene *, MoGraphicsItem *item)
{
    if (change != MoSceneChangeListener::AboutToRemoveItem)
        return;
    for (MoVector<MoGraphicsItem *> *list : {&m_hitList, &m_hoverStack}) {
        for (int i = list->indexOf(item); i >= 0; i = list->indexOf(item))
            list->remove(i);
    }
}
