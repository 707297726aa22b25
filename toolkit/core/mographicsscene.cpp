#include "toolkit/core/mographicsscene.h"

#include "base/moglobal.h"
#include "toolkit/core/moeventdispatcher.h"
#include "toolkit/core/mofocusevent.h"
#include "toolkit/core/mographicsitem_p.h"
#include "toolkit/core/mographicsscenelinearindex.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/moimagepaintengine.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/moscenechangelistener.h"
#include "toolkit/core/mosceneeventhandler.h"
#include "toolkit/core/mostackingorder.h"
#include "toolkit/core/mounifiedtimer.h"
#include "toolkit/core/moweakpointer.h"

#include <algorithm>
#include <cmath>

MO_IMPLEMENT_CLASS(MoGraphicsScene, MoRttiObject, moClassId("MGSE"))
MO_IMPLEMENT_REGISTRAR(MoGraphicsScene, moClassId("MGSE"))

namespace {

constexpr unsigned int kQueuedBits = MoGraphicsItem::RepaintQueued | MoGraphicsItem::GeometryChangeQueued;

} // namespace

MoGraphicsScene::MoGraphicsScene(MoObject *parent)
    : MoObject(parent), m_index(new MoGraphicsSceneLinearIndex(this))
{
    m_flushTimer.timeout.connect(this, &MoGraphicsScene::flushUpdates);
}

MoGraphicsScene::~MoGraphicsScene()
{
    m_flushTimer.timeout.disconnectAll();
    m_flushTimer.stop();
    if (testSceneFlag(OwnsTopLevelItems)) {
        const MoVector<MoGraphicsItem *> owned = m_topLevelItems;
        for (MoGraphicsItem *item : owned)
            delete item;
    }
    // Whole trees leave: a child removed on its own would be cut from its parent, and the
    // caller deleting the parent would no longer delete it.
    const MoVector<MoGraphicsItem *> roots = m_topLevelItems;
    for (MoGraphicsItem *item : roots)
        removeItem(item);
    for (MoGraphicsItem *item : items())
        removeItem(item);
    m_index->clear();
    delete m_index;
    while (!m_views.isEmpty())
        m_views.last()->setScene(nullptr);
    delete m_eventHandler;
    while (!m_listeners.isEmpty()) {
        MoSceneChangeListener *listener = m_listeners.last();
        const int before = m_listeners.size();
        listener->unwatch(this);
        // A listener that had not recorded the scene still has to go.
        if (m_listeners.size() == before)
            m_listeners.removeLast();
    }
}

void MoGraphicsScene::setSceneFlag(unsigned int bits, bool on)
{
    m_flags = on ? (m_flags | bits) : (m_flags & ~bits);
}

bool MoGraphicsScene::removeFrom(MoVector<MoGraphicsItem *> &list, MoGraphicsItem *item)
{
    const int index = list.indexOf(item);
    if (index < 0)
        return false;
    list.remove(index);
    return true;
}

void MoGraphicsScene::addItem(MoGraphicsItem *item)
{
    if (!item || item->scene() == this)
        return;
    // Every notification may delete the item: nothing touches it afterwards.
    const MoWeakPointer alive(item);
    notifyListeners(MoSceneChangeListener::AboutToAddItem, item);
    if (!alive.isValid())
        return;
    if (item->scene())
        item->scene()->removeItem(item);
    // A parent outside this scene cannot keep the item: it joins as a top-level item.
    if (alive.isValid() && item->parentItem() && item->parentItem()->scene() != this)
        item->setParentItem(nullptr);
    if (alive.isValid() && !item->parentItem())
        addTopLevelItem(item);
    if (!alive.isValid())
        return;
    MoGraphicsItemPrivate::setScene(item, this);
    m_index->addItem(item);
    notifyListeners(MoSceneChangeListener::ItemAdded, item);
    if (!alive.isValid())
        return;
    if (m_roleItems[FirstTabRole] && item->testFlag(MoGraphicsItem::ItemIsFocusable))
        m_roleItems[FirstTabRole] = item;
    forEachLiveChild(item, alive, [this](MoGraphicsItem *child) { addItem(child); });
}

void MoGraphicsScene::removeItem(MoGraphicsItem *item)
{
    if (item && item->scene() == this)
        removeItemHelper(item);
}

void MoGraphicsScene::removeItemHelper(MoGraphicsItem *item)
{
    if (testSceneFlag(HitCacheValid))
        removeFrom(m_cachedHits, item);
    removeFrom(m_grabStack, item);
    if (m_currentGrabber == item)
        m_currentGrabber = nullptr;
    if (removeFrom(m_dirtyItems, item))
        MoGraphicsItemPrivate::setStateFlag(item, kQueuedBits, false);
    clearRoleItem(item);
    // A listener deleting the item runs this removal again from its destructor; the
    // outer one then stops.
    const MoWeakPointer alive(item);
    notifyListeners(MoSceneChangeListener::AboutToRemoveItem, item);
    if (!alive.isValid() || item->scene() != this)
        return;
    const bool dying = MoGraphicsItemPrivate::testState(item, MoGraphicsItem::BeingDestroyed);
    if (dying)
        m_index->deleteItem(item);
    else
        m_index->removeItem(item);
    // Out of the top-level list before the item leaves the scene, so that an item deleted
    // from here on is in no list of it; "left top-level" is still reported last.
    const bool wasTopLevel = !item->parentItem() && takeTopLevelItem(item);
    MoGraphicsItemPrivate::setScene(item, nullptr);
    notifyListeners(MoSceneChangeListener::ItemRemoved, item);
    if (!alive.isValid())
        return;
    if (!dying)
        forEachLiveChild(item, alive, [this](MoGraphicsItem *child) { removeItem(child); });
    if (!alive.isValid())
        return;
    MoGraphicsItem *parent = item->parentItem();
    if (!parent && wasTopLevel)
        notifyListeners(MoSceneChangeListener::LeftTopLevel, item);
    else if (parent && parent->scene() == this)
        item->setParentItem(nullptr);
}

// Calls the function on each child the item still holds, while the item lives: a
// listener called on the way may delete or move any of them.
template <typename Function>
void MoGraphicsScene::forEachLiveChild(MoGraphicsItem *item, const MoWeakPointer &alive, Function function)
{
    const MoVector<MoGraphicsItem *> children = item->childItems();
    for (MoGraphicsItem *child : children) {
        if (!alive.isValid())
            return;
        if (item->childItems().contains(child))
            function(child);
    }
}

void MoGraphicsScene::addTopLevelItem(MoGraphicsItem *item)
{
    if (m_topLevelItems.contains(item))
        return;
    const MoWeakPointer alive(item);
    notifyListeners(MoSceneChangeListener::BecameTopLevel, item);
    if (!alive.isValid() || m_topLevelItems.contains(item))
        return;
    m_flags |= TopLevelUnsorted;
    MoGraphicsItemPrivate::setSiblingIndex(item, m_nextTopLevelIndex++);
    m_topLevelItems.append(item);
}

void MoGraphicsScene::removeTopLevelItem(MoGraphicsItem *item)
{
    // Out of the list before the report: a listener deleting the item finds nothing to undo.
    if (takeTopLevelItem(item))
        notifyListeners(MoSceneChangeListener::LeftTopLevel, item);
}

bool MoGraphicsScene::takeTopLevelItem(MoGraphicsItem *item)
{
    if (!removeFrom(m_topLevelItems, item))
        return false;
    m_flags |= TopLevelUnsorted;
    return true;
}

void MoGraphicsScene::ensureSortedTopLevelItems()
{
    if (!testSceneFlag(TopLevelUnsorted) || m_topLevelItems.isEmpty())
        return;
    sortItemsBySiblingIndex(m_topLevelItems, true);
    const int count = m_topLevelItems.size();
    for (int i = 0; i < count; ++i)
        MoGraphicsItemPrivate::setSiblingIndex(m_topLevelItems[i], count - 1 - i);
    sortItemsByZValue(m_topLevelItems, true);
    m_flags &= ~TopLevelUnsorted;
    m_nextTopLevelIndex = count;
}

MoVector<MoGraphicsItem *> MoGraphicsScene::items() const
{
    return m_index->allItems(MoGraphicsSceneIndex::TopmostFirst);
}

MoVector<MoGraphicsItem *> MoGraphicsScene::itemsAt(const MoPointF &point,
                                                    MoGraphicsSceneIndex::SelectionMode selectionMode,
                                                    MoGraphicsSceneIndex::Order order, const MoTransform &)
{
    return m_index->items(point, selectionMode, order);
}

MoVector<MoGraphicsItem *> MoGraphicsScene::cachedItemsAt(const MoPoint &point)
{
    const MoPointF p(point.x(), point.y());
    if (testSceneFlag(HitCacheValid) && std::fabs(p.x() - m_cachedPoint.x()) <= 1e-12 &&
        std::fabs(p.y() - m_cachedPoint.y()) <= 1e-12)
        return m_cachedHits;
    m_cachedHits =
        itemsAt(p, MoGraphicsSceneIndex::IntersectsItemShape, MoGraphicsSceneIndex::TopmostFirst, MoTransform());
    m_cachedPoint = p;
    m_flags |= HitCacheValid;
    return m_cachedHits;
}

MoRectF MoGraphicsScene::itemsBoundingRect() const
{
    MoRectF rect;
    for (const MoGraphicsItem *item : m_topLevelItems)
        rect = rect.united(item->sceneBoundingRectWithChildren());
    return rect;
}

void MoGraphicsScene::itemChanged(MoGraphicsItem *item, MoGraphicsItem::ItemChange change,
                                  const MoVariant &newValue, const MoVariant &oldValue)
{
    // The top-level order is kept until it changes; a parent re-sorts its own children.
    if (change == MoGraphicsItem::ItemZValueChange && !item->parentItem())
        m_flags |= TopLevelUnsorted;
    m_index->itemChange(item, change, newValue, oldValue);
}

bool MoGraphicsScene::sendEvent(MoGraphicsItem *item, MoSceneEvent *event)
{
    if (!event)
        return false;
    if (item)
        event->setTarget(item);
    return sendEvent(event);
}

bool MoGraphicsScene::sendEvent(MoSceneEvent *event)
{
    if (!event)
        return false;
    deliverEvent(event);
    return event->isAccepted();
}

void MoGraphicsScene::deliverEvent(MoSceneEvent *event)
{
    if (MoEventDispatcher *dispatcher = MoEventDispatcher::instance())
        dispatcher->sendToScene(this, event);
}

void MoGraphicsScene::setEventHandler(MoSceneEventHandler *handler)
{
    if (handler == m_eventHandler)
        return;
    delete m_eventHandler;
    m_eventHandler = handler;
}

MoGraphicsItem *MoGraphicsScene::roleItem(Role slot) const
{
    return slot >= 0 && slot < RoleCount ? m_roleItems[slot] : nullptr;
}

void MoGraphicsScene::setRoleItem(Role slot, MoGraphicsItem *item)
{
    // A slot must never hold an item that could die without the scene hearing of it.
    if (slot >= 0 && slot < RoleCount && (!item || item->scene() == this))
        m_roleItems[slot] = item;
}

int MoGraphicsScene::clearRoleItem(MoGraphicsItem *item)
{
    int cleared = 0;
    for (MoGraphicsItem *&slot : m_roleItems) {
        if (item && slot == item) {
            slot = nullptr;
            ++cleared;
        }
    }
    return cleared;
}

void MoGraphicsScene::grabMouse(MoGraphicsItem *item, bool implicit)
{
    if (!item || item->scene() != this)
        return;
    if (!m_grabStack.contains(item)) {
        if (!m_grabStack.isEmpty() && testSceneFlag(ImplicitGrab))
            ungrabMouse(m_grabStack.last());
        m_grabStack.append(item);
        setSceneFlag(ImplicitGrab, implicit);
    } else if (m_grabStack.last() == item) {
        m_flags &= ~ImplicitGrab;
    }
}

void MoGraphicsScene::ungrabMouse(MoGraphicsItem *item)
{
    const int index = m_grabStack.indexOf(item);
    if (index < 0)
        return;
    if (index + 1 < m_grabStack.size())
        ungrabMouse(m_grabStack.at(index + 1));
    removeFrom(m_grabStack, item);
    m_flags &= ~ImplicitGrab;
}

MoGraphicsItem *MoGraphicsScene::mouseGrabberItem() const
{
    return m_grabStack.isEmpty() ? nullptr : m_grabStack.last();
}

void MoGraphicsScene::updateMouseGrabber()
{
    m_currentGrabber = mouseGrabberItem();
    if (m_currentGrabber && testSceneFlag(ImplicitGrab))
        ungrabMouse(m_currentGrabber);
}

void MoGraphicsScene::setFocusItem(MoGraphicsItem *item, FocusReason reason)
{
    // setFocusProxy refuses loops, so the chain ends.
    while (item && item->focusProxy())
        item = item->focusProxy();
    changeFocus(item, reason);
}

void MoGraphicsScene::changeFocus(MoGraphicsItem *item, FocusReason reason)
{
    if (item == focusItem())
        return;
    if (item && (!item->testFlag(MoGraphicsItem::ItemIsFocusable) || !item->isVisible() || !item->isEnabled()))
        item = nullptr;
    // The focus-out receiver may delete the item that is to take the focus.
    const MoWeakPointer next(item);
    if (MoGraphicsItem *old = focusItem()) {
        m_flags &= ~HasFocus;
        m_roleItems[FocusRole] = nullptr;
        m_roleItems[LastFocusRole] = old;
        MoFocusOutEvent out;
        out.setReason(reason);
        sendEvent(old, &out);
    }
    if (!item || !next.isValid() || item->scene() != this)
        return;
    m_flags |= HasFocus;
    m_roleItems[FocusRole] = item;
    MoFocusInEvent in;
    in.setReason(reason);
    sendEvent(item, &in);
}

void MoGraphicsScene::clearFocus()
{
    if (hasFocus())
        setFocusItem(nullptr, OtherFocusReason);
}

void MoGraphicsScene::setFocus(FocusReason reason)
{
    if (hasFocus())
        return;
    if (reason == TabFocusReason || reason == BacktabFocusReason)
        focusNextPrevChild(reason == TabFocusReason);
    else if (MoGraphicsItem *last = m_roleItems[LastFocusRole])
        setFocusItem(last, reason);
}

bool MoGraphicsScene::isFocusCandidate(MoGraphicsItem *candidate) const
{
    MoGraphicsItem *focus = focusItem();
    return candidate->testFlag(MoGraphicsItem::ItemIsFocusable) && candidate->isEnabled() &&
           candidate->isVisibleTo(nullptr) && (candidate->focusPolicy() & MoGraphicsItem::TabFocus) &&
           (!focus || focus->isAncestorOf(candidate));
}

bool MoGraphicsScene::focusNextPrevChild(bool next)
{
    const FocusReason reason = next ? TabFocusReason : BacktabFocusReason;
    MoGraphicsItem *focus = focusItem();
    if (!focus && m_roleItems[LastFocusRole]) {
        setFocusItem(m_roleItems[LastFocusRole], reason);
        return true;
    }
    MoGraphicsItem *first = m_roleItems[FirstTabRole];
    if (!first)
        return false;
    MoGraphicsItem *end = next ? first : first->previousInFocusChain();
    auto step = [next](MoGraphicsItem *item) {
        return next ? item->nextInFocusChain() : item->previousInFocusChain();
    };
    MoGraphicsItem *start = focus ? step(focus) : end;
    if (!start || (focus && start == end))
        return false;
    // A chain that loops without passing the start or the end must still stop.
    const int limit = items().size() + 1;
    MoGraphicsItem *candidate = start;
    for (int steps = 0; candidate && steps <= limit; ++steps) {
        if (isFocusCandidate(candidate)) {
            setFocusItem(candidate, reason);
            return true;
        }
        candidate = step(candidate);
        if (candidate == end || candidate == start)
            return false;
    }
    return false;
}

void MoGraphicsScene::update(const MoRectF &rect)
{
    if (rect.isEmpty() || testSceneFlag(WholeSceneDirty))
        return;
    if (rect.contains(itemsBoundingRect()))
        m_flags |= WholeSceneDirty;
    else
        m_dirtyRects.append(rect);
    scheduleFlush();
}

void MoGraphicsScene::markItemDirty(MoGraphicsItem *item, const MoRectF &)
{
    if (!item)
        return;
    m_dirtyItems.append(item);
    scheduleFlush();
}

void MoGraphicsScene::scheduleFlush()
{
    if (!m_flushTimer.isActive())
        m_flushTimer.start(kFlushInterval);
    // What an animation tick changes is flushed as soon as the tick is done. The flush
    // timer, started by the tick and running at the tick's own period, would beat against
    // the next tick and often show two ticks in one frame.
    if (m_flushAtTickDone)
        return;
    if (MoSignal<> *tickDone = MoUnifiedTimer::tickDone()) {
        tickDone->connect(this, &MoGraphicsScene::flushUpdates);
        m_flushAtTickDone = true;
    }
}

bool MoGraphicsScene::isFlushPending() const
{
    return testSceneFlag(WholeSceneDirty) || !m_dirtyItems.isEmpty() || !m_dirtyRects.isEmpty();
}

void MoGraphicsScene::flushUpdates()
{
    if (testSceneFlag(WholeSceneDirty))
        m_dirtyRects.append(itemsBoundingRect());
    m_flags &= ~WholeSceneDirty;
    m_flushTimer.stop();
    m_flushAtTickDone = false;
    for (MoGraphicsItem *item : m_dirtyItems)
        MoGraphicsItemPrivate::setStateFlag(item, kQueuedBits, false);
    m_dirtyItems.clear();
    if (m_dirtyRects.isEmpty())
        return;
    const MoVector<MoRectF> rects = m_dirtyRects;
    m_dirtyRects.clear();
    // A view may leave the scene while it repaints.
    const MoVector<MoGraphicsView *> views = m_views;
    for (MoGraphicsView *view : views)
        if (m_views.contains(view))
            view->updateScene(rects);
}

void MoGraphicsScene::addView(MoGraphicsView *view)
{
    if (view && !m_views.contains(view))
        m_views.append(view);
}

void MoGraphicsScene::removeView(MoGraphicsView *view)
{
    const int index = m_views.indexOf(view);
    if (index >= 0)
        m_views.remove(index);
}

void MoGraphicsScene::installChangeListener(MoSceneChangeListener *listener)
{
    if (listener)
        listener->watch(this);
}

void MoGraphicsScene::addListener(MoSceneChangeListener *listener)
{
    listener->watched(this);
    m_listeners.append(listener);
}

void MoGraphicsScene::removeListener(MoSceneChangeListener *listener)
{
    listener->unwatched(this);
    dropListener(listener);
}

void MoGraphicsScene::dropListener(MoSceneChangeListener *listener)
{
    const int index = m_listeners.indexOf(listener);
    if (index >= 0)
        m_listeners.remove(index);
}

void MoGraphicsScene::notifyListeners(MoSceneChangeListener::Change change, MoGraphicsItem *item)
{
    // A listener may unwatch itself or others: each is checked afresh.
    const MoVector<MoSceneChangeListener *> snapshot = m_listeners;
    for (MoSceneChangeListener *listener : snapshot)
        if (m_listeners.contains(listener))
            listener->notify(change, this, item);
}

void MoGraphicsScene::render(MoPainter *painter, const MoTransform *viewTransform, const MoRectF &exposed)
{
    if (!painter)
        return;
    const MoVector<MoGraphicsItem *> topLevel =
        m_index->estimateTopLevelItems(exposed, MoGraphicsSceneIndex::BottomFirst);
    if (topLevel.isEmpty())
        return;
    painter->save();
    // An item's paint may delete this scene (with its window): the walk ends there.
    const MoWeakPointer alive(this);
    for (MoGraphicsItem *item : topLevel)
        if (!drawItemTree(item, painter, viewTransform, exposed, 1.0, true, alive))
            break;
    painter->restore();
}

bool MoGraphicsScene::drawItemTree(MoGraphicsItem *item, MoPainter *painter,
                                   const MoTransform *viewTransform, const MoRectF &exposed,
                                   double parentOpacity, bool parentEnabled,
                                   const MoWeakPointer &alive)
{
    if (!item->isVisible())
        return true;
    const bool hasChildren = !item->childItems().isEmpty();
    // Nothing in a subtree whose whole area misses the exposed rect is drawn (the area is cached).
    if (hasChildren && !exposed.intersects(item->sceneBoundingRectWithChildren()))
        return true;
    const bool drawSelf =
        !item->testFlag(MoGraphicsItem::ItemHasNoContents) && exposed.intersects(item->sceneBoundingRect());
    if (!drawSelf && !hasChildren)
        return true;
    const MoTransform transform = viewTransform ? item->sceneTransform() * *viewTransform : item->sceneTransform();
    const double opacity = item->opacity() * parentOpacity;
    if (std::fabs(opacity) <= 1e-12)
        return true;
    const bool enabled = parentEnabled && item->isEnabled();
    return drawItem(item, painter, viewTransform, transform, exposed, opacity, drawSelf, enabled,
                    alive);
}

bool MoGraphicsScene::drawItem(MoGraphicsItem *item, MoPainter *painter,
                               const MoTransform *viewTransform, const MoTransform &transform,
                               const MoRectF &exposed, double opacity, bool drawSelf, bool enabled,
                               const MoWeakPointer &alive)
{
    const bool clipsSelf = item->testFlag(MoGraphicsItem::ItemClipsToShape);
    const bool clipsChildren = item->testFlag(MoGraphicsItem::ItemClipsChildrenToShape);
    const bool containsChildren = item->testFlag(MoGraphicsItem::ItemContainsChildrenInShape);
    const bool meetsExposed = exposed.intersects(item->sceneBoundingRect());
    const auto clipToItem = [&]() {
        if (const MoRegion *region = item->clipRegion())
            painter->setClipRegion(*region, MoIntersectClip);
        else
            painter->setClipRect(item->clipRect().toRect(), MoIntersectClip);
    };
    bool saved = false;
    if (drawSelf) {
        painter->setTransform(transform);
        if (clipsSelf) {
            painter->save();
            saved = true;
            clipToItem();
        }
        if (moFuzzyCompare(opacity, 1.0) && enabled)
            item->paint(painter, nullptr);
        else
            drawItemOffscreen(item, painter, transform, exposed, opacity, enabled);
    }
    bool walking = alive.isValid();
    const bool drawChildren = walking && !item->childItems().isEmpty()
        && (!(clipsChildren || containsChildren) || meetsExposed);
    if (drawChildren) {
        item->ensureSortedChildren();
        if (clipsChildren) {
            if (!saved) {
                painter->save();
                saved = true;
            }
            painter->setTransform(transform);
            clipToItem();
        } else {
            if (saved) {
                painter->restore();
                saved = false;
            }
            painter->setTransform(transform);
        }
        const MoVector<MoGraphicsItem *> children = item->childItems();
        for (int i = 0; walking && i < children.size(); ++i)
            walking = drawItemTree(children[i], painter, viewTransform, exposed, opacity, enabled,
                                   alive);
    }
    if (saved)
        painter->restore();
    return walking;
}

// A translucent or disabled item is painted into a surface and composited. The surface
// covers the item's bounding rect (which may reach left of or above the item's origin,
// as shadows do) cut to the exposed area, so a long list that fades repaints only what
// shows.
void MoGraphicsScene::drawItemOffscreen(MoGraphicsItem *item, MoPainter *painter, const MoTransform &transform,
                                        const MoRectF &exposed, double opacity, bool enabled)
{
    const MoRectF exposedInItem = item->sceneTransform().inverted().mapRect(exposed);
    const MoRect area = item->boundingRect().intersected(exposedInItem).toAlignedRect();
    if (area.isEmpty())
        return;
    MoImagePaintEngine engine(area.size());
    {
        MoPainter offscreen(&engine);
        offscreen.setTransform(MoTransform::fromTranslate(-area.left(), -area.top()));
        item->paint(&offscreen, nullptr);
    }
    engine.setOpacity(opacity);
    engine.setEnabled(enabled);
    painter->setTransform(MoTransform::fromTranslate(area.left(), area.top()) * transform);
    drawImagePaintEngine(*painter, engine);
    painter->setTransform(transform);
}
