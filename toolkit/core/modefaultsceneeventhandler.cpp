#include "toolkit/core/modefaultsceneeventhandler.h"

#include "toolkit/core/modragevent.h"
#include "toolkit/core/moeventroute.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/mohoverevent.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/core/moweakpointer.h"

MO_IMPLEMENT_CLASS(MoDefaultSceneEventHandler, MoSceneEventHandler, moClassId("DSEH"))
MO_IMPLEMENT_REGISTRAR(MoDefaultSceneEventHandler, moClassId("DSEH"))

namespace {

using Handler = MoDefaultSceneEventHandler;

// What a click or a copied release carries over from the release.
void copyMouseFields(const MoMouseEvent &from, MoMouseEvent &to)
{
    to.setNonClient(from.isNonClient());
    to.setHitTestCode(from.hitTestCode());
    to.setScreenPos(from.screenPos());
    to.setClientPos(from.clientPos());
    to.setViewPos(from.viewPos());
    to.setScenePos(from.scenePos());
    to.setButtons(from.buttons());
}

} // namespace

void MoDefaultSceneEventHandler::event(MoEvent *event)
{
    if (event->isAccepted())
        return;
    moRouteEvent(this, event, &Handler::mouseMoveEvent)
        || moRouteEvent(this, event, &Handler::mouseDownEvent)
        || moRouteEvent(this, event, &Handler::mouseUpEvent)
        || moRouteEvent(this, event, &Handler::mouseWheelEvent)
        || moRouteEvent(this, event, &Handler::keyDownEvent)
        || moRouteEvent(this, event, &Handler::keyUpEvent)
        || moRouteEvent(this, event, &Handler::charEvent)
        || moRouteEvent(this, event, &Handler::hoverEnterEvent)
        || moRouteEvent(this, event, &Handler::hoverGainEvent)
        || moRouteEvent(this, event, &Handler::hoverLeaveEvent)
        || moRouteEvent(this, event, &Handler::eventAcceptedEvent)
        || moRouteEvent(this, event, &Handler::resizeEvent);
}

void MoDefaultSceneEventHandler::releaseImplicitGrabs()
{
    MoGraphicsScene *owner = scene();
    for (; m_implicitGrabs > 0; --m_implicitGrabs)
        owner->updateMouseGrabber();
}

void MoDefaultSceneEventHandler::mouseDownEvent(MoMouseDownEvent *event)
{
    MoGraphicsScene *owner = scene();
    if (!owner)
        return;
    releaseImplicitGrabs();
    MoGraphicsItem *target = event->resolveTarget(owner);
    owner->setRoleItem(MoGraphicsScene::PressedRole, target);
    MoDragStartEvent start(target);
    if (start.acceptsItem(target)) {
        event->setTarget(target);
        start.initFromMouseEvent(event);
        const MoWeakPointer alive(this);
        owner->sendEvent(target, &start);
        if (alive.isValid())
            owner->setRoleItem(MoGraphicsScene::DragRole, start.acceptedItem());
        return;
    }
    if (target && event->acceptsItem(target) && (target->focusPolicy() & MoGraphicsItem::ClickFocus)) {
        ++m_implicitGrabs;
        owner->grabMouse(target, true);
    }
}

void MoDefaultSceneEventHandler::mouseMoveEvent(MoMouseMoveEvent *event)
{
    MoGraphicsScene *owner = scene();
    if (!owner)
        return;
    MoGraphicsItem *dragged = owner->roleItem(MoGraphicsScene::DragRole);
    owner->setRoleItem(MoGraphicsScene::MoveTargetRole, dragged);
    if (!dragged)
        return;
    event->setTarget(dragged);
    MoDragMoveEvent move(dragged, event->movement(), event->scenePos());
    move.initFromMouseEvent(event);
    owner->sendEvent(dragged, &move);
}

void MoDefaultSceneEventHandler::mouseUpEvent(MoMouseUpEvent *event)
{
    MoGraphicsScene *owner = scene();
    if (!owner)
        return;
    const MoWeakPointer alive(this);
    if (MoGraphicsItem *pressed = owner->roleItem(MoGraphicsScene::PressedRole)) {
        releasePressedItem(event, pressed);
        if (!alive.isValid())
            return;
    }
    if (MoGraphicsItem *dragged = owner->roleItem(MoGraphicsScene::DragRole)) {
        endDrag(event, dragged);
        if (!alive.isValid())
            return;
    }
    if (m_implicitGrabs > 0) {
        releaseImplicitGrabs();
        updateViewsHover(event);
    }
}

void MoDefaultSceneEventHandler::releasePressedItem(MoMouseUpEvent *event, MoGraphicsItem *pressed)
{
    MoGraphicsScene *owner = scene();
    if (event->resolveTarget(owner) == pressed) {
        event->setTarget(pressed);
        event->mapToItem(pressed);
        const MoPoint at = event->itemPos();
        if (pressed->boundingRect().contains(at.x(), at.y())
            && !owner->roleItem(MoGraphicsScene::MoveTargetRole)) {
            MoMouseClickedEvent click(pressed);
            copyMouseFields(*event, click);
            owner->sendEvent(pressed, &click);
        }
        return;
    }
    MoMouseUpEvent release;
    copyMouseFields(*event, release);
    event->setAccepted(true);
    owner->sendEvent(pressed, &release);
}

void MoDefaultSceneEventHandler::endDrag(MoMouseUpEvent *event, MoGraphicsItem *dragged)
{
    MoGraphicsScene *owner = scene();
    event->setTarget(dragged);
    owner->setRoleItem(MoGraphicsScene::DragRole, nullptr);
    MoDragEndEvent end(dragged);
    end.initFromMouseEvent(event);
    const MoWeakPointer source(dragged);
    const MoWeakPointer alive(this);
    owner->sendEvent(dragged, &end);
    if (!alive.isValid())
        return;
    MoDragDropEvent drop;
    drop.initFromDragEvent(&end);
    drop.setDragSource(static_cast<MoGraphicsItem *>(source.data()));
    owner->sendEvent(&drop);
}

void MoDefaultSceneEventHandler::updateViewsHover(MoMouseEvent *event)
{
    // Each view gets its own request: the first view's handler accepts it.
    const MoWeakPointer alive(this);
    const MoVector<MoGraphicsView *> views = scene()->views();
    for (MoGraphicsView *view : views) {
        if (!alive.isValid() || !scene()->views().contains(view))
            return;
        MoUpdateHoverEvent update;
        update.setMouseEvent(event);
        view->sendEvent(&update);
    }
}

void MoDefaultSceneEventHandler::eventAcceptedEvent(MoEventAcceptedEvent *event)
{
    MoSceneEvent *accepted = event->acceptedEvent();
    if (!accepted || !moCast<MoMouseDownEvent>(accepted))
        return;
    MoGraphicsItem *item = accepted->acceptedItem();
    if (item && item->scene() == scene())
        scene()->setRoleItem(MoGraphicsScene::PressedRole, item);
}

void MoDefaultSceneEventHandler::mouseWheelEvent(MoMouseWheelEvent *)
{
}

void MoDefaultSceneEventHandler::keyDownEvent(MoKeyDownEvent *)
{
}

void MoDefaultSceneEventHandler::keyUpEvent(MoKeyUpEvent *)
{
}

void MoDefaultSceneEventHandler::charEvent(MoCharEvent *)
{
}

void MoDefaultSceneEventHandler::hoverEnterEvent(MoHoverEnterEvent *)
{
}

void MoDefaultSceneEventHandler::hoverGainEvent(MoHoverGainEvent *)
{
}

void MoDefaultSceneEventHandler::hoverLeaveEvent(MoHoverLeaveEvent *)
{
}

void MoDefaultSceneEventHandler::resizeEvent(MoResizeEvent *)
{
}
