#include "toolkit/core/mographicsitem.h"

#include "base/moglobalstatic.h"
#include "toolkit/core/moabstractanimation.h"
#include "toolkit/core/moanchors.h"
#include "toolkit/core/mographicssceneinterface.h"
#include "toolkit/core/moguardregistry.h"
#include "toolkit/core/moitemchangelistener.h"
#include "toolkit/core/moitemeventhandler.h"
#include "toolkit/core/moitemidregistry.h"
#include "toolkit/core/moregion.h"
#include "toolkit/core/mostackingorder.h"
#include "toolkit/core/moweakpointer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

MO_IMPLEMENT_CLASS(MoGraphicsItem, MoRttiObject, moClassId("ITEM"))
MO_IMPLEMENT_REGISTRAR(MoGraphicsItem, moClassId("ITEM"))

// Tells an operation that a callback deleted its item: the destructor clears every guard
// still open on the item. Guards of one item nest like the calls that make them.
class MoGraphicsItem::DeletionGuard
{
public:
    explicit DeletionGuard(MoGraphicsItem *item) : m_item(item), m_next(item->m_guards) { item->m_guards = this; }
    ~DeletionGuard()
    {
        if (m_item)
            m_item->m_guards = m_next;
    }
    DeletionGuard(const DeletionGuard &) = delete;
    DeletionGuard &operator=(const DeletionGuard &) = delete;

    bool alive() const { return m_item != nullptr; }
    static void itemDestroyed(MoGraphicsItem *item)
    {
        for (DeletionGuard *guard = item->m_guards; guard; guard = guard->m_next)
            guard->m_item = nullptr;
        item->m_guards = nullptr;
    }

private:
    MoGraphicsItem *m_item;
    DeletionGuard *m_next;
};

namespace {

std::atomic<int> s_nextSerialId{1};
// Items being destroyed inside other items' destructors on this thread, and the
// children put off to the outermost one (see deleteChildren).
constexpr int kMaxDestructionDepth = 64;
thread_local int t_destructionDepth = 0;
thread_local MoVector<MoWeakPointer> *t_deferredItems = nullptr;
MoGlobalStatic<MoPropertyRegistry<MoGraphicsItem>> s_itemProperties;

bool isFinite(const MoPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool isFinite(const MoRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

MoVariant itemVariant(MoGraphicsItem *item)
{
    return MoVariant(static_cast<void *>(item));
}

} // namespace

MoGraphicsItem::MoGraphicsItem(MoGraphicsItem *parent, MoGraphicsSceneInterface *scene)
    : m_serialId(s_nextSerialId.fetch_add(1, std::memory_order_relaxed))
{
    setParentItem(parent);
    if (scene && !parent)
        scene->addItem(this);
    if (MoItemIdRegistry *registry = MoItemIdRegistry::instance())
        registry->add(m_serialId, this);
}

MoGraphicsItem::~MoGraphicsItem()
{
    m_state |= BeingDestroyed;
    DeletionGuard::itemDestroyed(this);
    clearFocusProxyReferences();
    notifyListeners(MoItemChangeListener::Destroyed, MoVariant(), MoVariant());
    deleteChildren();
    if (m_scene)
        m_scene->removeItemHelper(this);
    // Whatever the scene did, the parent must not keep a pointer to this item.
    if (m_parent)
        setParentItem(nullptr);
    m_clipRegion.reset();
    delete m_eventHandler;
    m_eventHandler = nullptr;
    removeAllListeners();
    removeAnchors();
    stopAnimations();
    if (MoItemIdRegistry *registry = MoItemIdRegistry::instance())
        registry->remove(m_serialId);
}

// Each child is deleted inside its parent's destructor, last first. Below a bounded
// nesting the children are instead cut loose and left to the outermost destructor
// running, which deletes them before it goes on: a chain of thousands of nested items
// must not run out of stack.
void MoGraphicsItem::deleteChildren()
{
    const bool outermost = t_destructionDepth == 0;
    // Weak: a callback may delete a deferred item before its turn.
    MoVector<MoWeakPointer> deferred;
    if (outermost)
        t_deferredItems = &deferred;
    ++t_destructionDepth;
    if (t_destructionDepth < kMaxDestructionDepth) {
        while (!m_children.isEmpty())
            delete m_children.last();
    } else {
        for (MoGraphicsItem *child : static_cast<const MoVector<MoGraphicsItem *> &>(m_children)) {
            child->m_parent = nullptr;
            child->m_depth = -1;
            t_deferredItems->append(MoWeakPointer(child));
        }
        m_children.clear();
    }
    if (outermost) {
        while (!deferred.isEmpty()) {
            MoRttiObject *item = deferred.last().data();
            deferred.removeLast();
            delete item;
        }
        t_deferredItems = nullptr;
    }
    --t_destructionDepth;
}

MoRectF MoGraphicsItem::clipRect() const
{
    return m_clipRect.isValid() ? m_clipRect : boundingRect();
}

void MoGraphicsItem::setClipRect(const MoRectF &rect)
{
    if (rect == m_clipRect || !isFinite(rect))
        return;
    prepareGeometryChange();
    m_clipRect = rect;
    update(rect);
}

void MoGraphicsItem::setClipRegion(const MoRegion *region)
{
    m_clipRegion.reset(region ? region->clone() : nullptr);
}

void MoGraphicsItem::paint(MoPainter *, const void *)
{
}

MoString MoGraphicsItem::pathName() const
{
    if (!m_parent)
        return m_name;
    return m_parent->pathName() + MoString(L".") + m_name;
}

MoVariant MoGraphicsItem::itemChange(ItemChange, const MoVariant &value)
{
    return value;
}

void MoGraphicsItem::itemChanged(ItemChange change, const MoVariant &newValue,
                                 const MoVariant &oldValue)
{
    if (m_scene)
        m_scene->itemChanged(this, change, newValue, oldValue);
}

MoPropertyRegistry<MoGraphicsItem> *MoGraphicsItem::itemProperties()
{
    return s_itemProperties.instance();
}

void MoGraphicsItem::registerProperties()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (MoPropertyRegistry<MoGraphicsItem> *registry = itemProperties())
        registry->registerProperty(MoString(L"opacity"), new MoDoublePropertyAccessor<MoGraphicsItem>(
                                                             [](MoGraphicsItem *item, double v) { item->setOpacity(v); },
                                                             [](MoGraphicsItem *item) { return item->opacity(); }));
}

void MoGraphicsItem::setProperty(const MoString &name, const MoVariant &value)
{
    registerClassProperties();
    moSetItemProperty(itemProperties(), this, m_dynamicProperties, name, value);
}

MoVariant MoGraphicsItem::property(const MoString &name)
{
    registerClassProperties();
    return moItemProperty(itemProperties(), this, m_dynamicProperties, name);
}

bool MoGraphicsItem::hasProperty(const MoString &name)
{
    registerClassProperties();
    return moItemHasProperty(itemProperties(), m_dynamicProperties, name);
}

MoGraphicsItem *MoGraphicsItem::topLevelItem() const
{
    const MoGraphicsItem *item = this;
    while (item->m_parent)
        item = item->m_parent;
    return const_cast<MoGraphicsItem *>(item);
}

int MoGraphicsItem::depth() const
{
    if (m_depth == -1)
        m_depth = m_parent ? m_parent->depth() + 1 : 0;
    return m_depth;
}

void MoGraphicsItem::invalidateDepth()
{
    m_depth = -1;
    forEachDescendant([](MoGraphicsItem *child) {
        if (child->m_depth == -1)
            return false;
        child->m_depth = -1;
        return true;
    });
}

bool MoGraphicsItem::isAncestorOf(const MoGraphicsItem *item) const
{
    if (!item || item == this || item->depth() <= depth())
        return false;
    for (const MoGraphicsItem *p = item->m_parent; p; p = p->m_parent)
        if (p == this)
            return true;
    return false;
}

MoGraphicsItem *MoGraphicsItem::commonAncestorItem(MoGraphicsItem *item)
{
    if (!item)
        return nullptr;
    MoGraphicsItem *a = this;
    MoGraphicsItem *b = item;
    int depthA = a->depth();
    int depthB = b->depth();
    for (; depthA > depthB; --depthA)
        a = a->m_parent;
    for (; depthB > depthA; --depthB)
        b = b->m_parent;
    while (a != b) {
        a = a->m_parent;
        b = b->m_parent;
    }
    return a;
}

void MoGraphicsItem::setParentItem(MoGraphicsItem *newParent)
{
    if (newParent == m_parent || newParent == this)
        return;
    // Below one of its own descendants the item would own itself; a parent in its
    // destructor has already deleted its children and would leave this one dangling.
    if (newParent && (isAncestorOf(newParent) || newParent->testState(BeingDestroyed)))
        return;
    DeletionGuard guard(this);
    prepareGeometryChange();
    if (m_scene && !testState(BeingDestroyed)) {
        if (!m_parent && newParent)
            m_scene->removeTopLevelItem(this);
        else if (m_parent && !newParent)
            m_scene->addTopLevelItem(this);
        if (!guard.alive())
            return;
    }
    MoGraphicsItem *oldParent = m_parent;
    if (oldParent) {
        oldParent->removeChild(this);
        if (!guard.alive())
            return;
    }
    m_parent = newParent;
    if (newParent) {
        if (newParent->m_scene && newParent->m_scene != m_scene)
            newParent->m_scene->addItem(this);
        else if (!newParent->m_scene && m_scene)
            m_scene->removeItem(this);
        if (!guard.alive())
            return;
        // A scene-change callback may have moved the item elsewhere already.
        if (m_parent != newParent)
            return;
        newParent->addChild(this);
        if (!guard.alive())
            return;
    }
    invalidateDepth();
    itemChanged(ItemParentChange, itemVariant(newParent), itemVariant(oldParent));
    if (guard.alive())
        update();
}

void MoGraphicsItem::addChild(MoGraphicsItem *child)
{
    child->m_siblingIndex = m_children.isEmpty() ? 0 : m_children.last()->m_siblingIndex + 1;
    m_children.append(child);
    if (reportChildChange(ItemChildAddedChange, child))
        m_state |= ChildrenUnsorted;
}

void MoGraphicsItem::removeChild(MoGraphicsItem *child)
{
    const int index = m_children.indexOf(child);
    if (index < 0)
        return;
    child->m_siblingIndex = -1;
    m_children.remove(index);
    reportChildChange(ItemChildRemovedChange, child);
}

// The hooks may delete either item; false when they did.
bool MoGraphicsItem::reportChildChange(ItemChange change, MoGraphicsItem *child)
{
    DeletionGuard guard(this);
    DeletionGuard childGuard(child);
    itemChange(change, itemVariant(child));
    if (!guard.alive() || !childGuard.alive())
        return false;
    itemChanged(change, itemVariant(child), MoVariant(0));
    if (!guard.alive() || !childGuard.alive())
        return false;
    if (markStateBit(this, ChildrenRectDirty))
        markAncestorsChildrenRectDirty();
    child->markSceneTransformDirty();
    return true;
}

// One step of the dirty walks: an item that carries the bit already, or is dying, ends
// the walk there.
bool MoGraphicsItem::markStateBit(MoGraphicsItem *item, unsigned int bit)
{
    if (item->testState(bit | BeingDestroyed))
        return false;
    item->m_state |= bit;
    return true;
}

void MoGraphicsItem::markAncestorsChildrenRectDirty()
{
    forEachAncestor([](MoGraphicsItem *item) { return markStateBit(item, ChildrenRectDirty); });
}

void MoGraphicsItem::markSceneTransformDirty()
{
    if (testState(BeingDestroyed))
        return;
    m_state |= SceneTransformDirty;
    forEachDescendant([](MoGraphicsItem *item) { return markStateBit(item, SceneTransformDirty); });
}

void MoGraphicsItem::markParentUnsorted()
{
    if (m_parent && !m_parent->testState(BeingDestroyed))
        m_parent->m_state |= ChildrenUnsorted;
}

void MoGraphicsItem::setPos(const MoPointF &pos)
{
    if (pos == m_pos || testState(BeingDestroyed) || !isFinite(pos))
        return;
    DeletionGuard guard(this);
    const bool outermost = beginGeometryChange();
    const MoRectF oldGeometry = geometry();
    const MoPointF oldPos = m_pos;
    m_pos = pos;
    m_transform.setTranslation(pos.x(), pos.y());
    markAncestorsChildrenRectDirty();
    markSceneTransformDirty();
    if (outermost) {
        reportGeometryChange(oldGeometry, guard);
        if (!guard.alive())
            return;
    }
    notifyListeners(MoItemChangeListener::PositionChange, MoVariant(m_pos), MoVariant(oldPos));
    if (!guard.alive())
        return;
    itemChanged(ItemPositionChange, MoVariant(m_pos), MoVariant(oldPos));
    if (guard.alive())
        update();
}

void MoGraphicsItem::setX(double x)
{
    if (!testState(BeingDestroyed))
        setPos(MoPointF(x, m_pos.y()));
}

void MoGraphicsItem::setY(double y)
{
    if (!testState(BeingDestroyed))
        setPos(MoPointF(m_pos.x(), y));
}

void MoGraphicsItem::setBoundingRect(const MoRectF &rect)
{
    if (rect == m_boundingRect || !isFinite(rect))
        return;
    DeletionGuard guard(this);
    const bool outermost = beginGeometryChange();
    const MoRectF oldGeometry = geometry();
    m_boundingRect = rect;
    markAncestorsChildrenRectDirty();
    if (outermost) {
        reportGeometryChange(oldGeometry, guard);
        if (!guard.alive())
            return;
    }
    update();
}

void MoGraphicsItem::setGeometry(const MoRectF &rect)
{
    if (!isFinite(rect))
        return;
    DeletionGuard guard(this);
    const bool outermost = beginGeometryChange();
    const MoRectF oldGeometry = geometry();
    setPos(rect.topLeft());
    if (!guard.alive())
        return;
    setBoundingRect(MoRectF(0.0, 0.0, rect.width(), rect.height()));
    if (guard.alive() && outermost)
        reportGeometryChange(oldGeometry, guard);
}

// Nested geometry changes (a move inside setGeometry) leave the report to the outermost.
bool MoGraphicsItem::beginGeometryChange()
{
    prepareGeometryChange();
    const bool outermost = !testState(InGeometryChange);
    m_state |= InGeometryChange;
    return outermost;
}

// The outermost geometry change reports once, and only when the geometry moved: items
// whose listeners lay each other out would otherwise answer each other for ever.
void MoGraphicsItem::reportGeometryChange(const MoRectF &oldGeometry, const DeletionGuard &guard)
{
    m_state &= ~InGeometryChange;
    const MoRectF newGeometry = geometry();
    if (newGeometry == oldGeometry)
        return;
    notifyListeners(MoItemChangeListener::GeometryChange, MoVariant(newGeometry), MoVariant(oldGeometry));
    if (!guard.alive())
        return;
    itemChange(ItemGeometryChange, MoVariant(newGeometry));
    if (guard.alive())
        itemChanged(ItemGeometryChange, MoVariant(newGeometry), MoVariant(oldGeometry));
}

void MoGraphicsItem::setWidth(double width)
{
    resize(width, height());
}

void MoGraphicsItem::setHeight(double height)
{
    resize(width(), height);
}

void MoGraphicsItem::resize(double width, double height)
{
    setGeometry(MoRectF(m_pos, MoSizeF(width, height)));
}

void MoGraphicsItem::setTransform(const MoTransform &transform)
{
    const bool sameLinear = transform.m11() == m_transform.m11() && transform.m12() == m_transform.m12() &&
                            transform.m13() == m_transform.m13() && transform.m21() == m_transform.m21() &&
                            transform.m22() == m_transform.m22() && transform.m23() == m_transform.m23() &&
                            transform.m33() == m_transform.m33();
    const double values[] = {transform.m11(), transform.m12(), transform.m13(), transform.m21(), transform.m22(),
                             transform.m23(), transform.m33(), transform.dx(),  transform.dy()};
    for (double v : values)
        if (!std::isfinite(v))
            return;
    if (!sameLinear && !testState(BeingDestroyed)) {
        DeletionGuard guard(this);
        prepareGeometryChange();
        m_transform = transform;
        m_transform.setTranslation(m_pos.x(), m_pos.y());
        markAncestorsChildrenRectDirty();
        markSceneTransformDirty();
        update();
        if (!guard.alive())
            return;
    }
    setPos(MoPointF(transform.dx(), transform.dy()));
}

MoTransform MoGraphicsItem::sceneTransform() const
{
    if (testState(SceneTransformDirty)) {
        m_sceneTransform = m_parent ? m_transform * m_parent->sceneTransform() : m_transform;
        m_state &= ~SceneTransformDirty;
    }
    return m_sceneTransform;
}

MoRectF MoGraphicsItem::childrenBoundingRect() const
{
    if (testState(ChildrenRectDirty)) {
        MoRectF rect;
        for (const MoGraphicsItem *child : m_children)
            rect = rect.united(child->mapRectToParent(child->childrenBoundingRect().united(child->boundingRect())));
        m_childrenRect = rect;
        m_state &= ~ChildrenRectDirty;
    }
    return m_childrenRect;
}

MoRectF MoGraphicsItem::sceneBoundingRectWithChildren() const
{
    return mapRectToScene(boundingRect().united(childrenBoundingRect()));
}

void MoGraphicsItem::setOpacity(double opacity)
{
    if (!std::isfinite(opacity))
        return;
    // Easings that overshoot (back, elastic) would fade past opaque or transparent.
    opacity = std::max(0.0, std::min(opacity, 1.0));
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

double MoGraphicsItem::effectiveOpacity() const
{
    double opacity = m_opacity;
    forEachAncestor([&opacity](MoGraphicsItem *item) {
        opacity *= item->m_opacity;
        return true;
    });
    return opacity;
}

void MoGraphicsItem::setZValue(double z)
{
    if (z == m_zValue || !std::isfinite(z))
        return;
    DeletionGuard guard(this);
    const double old = m_zValue;
    m_zValue = z;
    markParentUnsorted();
    itemChanged(ItemZValueChange, MoVariant(z), MoVariant(old));
    if (guard.alive())
        update();
}

bool MoGraphicsItem::isVisibleTo(const MoGraphicsItem *other) const
{
    if (!isVisible())
        return false;
    if (other == this)
        return true;
    return m_parent ? m_parent->isVisibleTo(other) : other == nullptr;
}

void MoGraphicsItem::setVisible(bool visible)
{
    if (visible == isVisible())
        return;
    DeletionGuard guard(this);
    setStateFlag(Visible, visible);
    notifyListeners(MoItemChangeListener::VisibilityChange, MoVariant(visible), MoVariant(!visible));
    if (guard.alive())
        update();
}

void MoGraphicsItem::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    setStateFlag(Enabled, enabled);
    update();
    if (m_eventHandler)
        m_eventHandler->setEnabled(enabled);
}

void MoGraphicsItem::setEventHandler(MoItemEventHandler *handler)
{
    if (handler == m_eventHandler)
        return;
    delete m_eventHandler;
    m_eventHandler = handler;
    if (handler)
        handler->setEnabled(isEnabled());
}

void MoGraphicsItem::update(const MoRectF &rect)
{
    if (!m_scene)
        return;
    MoRectF sceneRect;
    if (rect.isNull()) {
        markDirty();
        sceneRect = sceneBoundingRect();
    } else {
        sceneRect = mapRectToScene(rect);
    }
    m_scene->update(sceneRect);
}

void MoGraphicsItem::markDirty()
{
    if (!m_scene || testState(RepaintQueued))
        return;
    m_state |= RepaintQueued;
    m_scene->markItemDirty(this, boundingRect());
}

void MoGraphicsItem::prepareGeometryChange()
{
    if (!m_scene || testState(GeometryChangeQueued))
        return;
    m_state |= GeometryChangeQueued;
    markDirty();
    m_scene->update(sceneBoundingRect());
}

void MoGraphicsItem::ensureSortedChildren()
{
    if (!testState(ChildrenUnsorted))
        return;
    m_state &= ~ChildrenUnsorted;
    if (m_children.isEmpty())
        return;
    sortChildren();
    sortItemsByZValue(m_children, false);
}

void MoGraphicsItem::sortChildren()
{
    sortItemsBySiblingIndex(m_children, false);
    for (int i = 0; i < m_children.size(); ++i)
        m_children[i]->m_siblingIndex = i;
}

void MoGraphicsItem::setFlag(unsigned int bits, bool on)
{
    const unsigned int old = m_flags;
    m_flags = on ? (m_flags | bits) : (m_flags & ~bits);
    itemChanged(ItemFlagsChange, MoVariant(m_flags), MoVariant(old));
}

void MoGraphicsItem::setAcceptedMouseButtons(unsigned int buttons, bool on)
{
    setStateFlag((buttons << 26) & MouseButtonMask, on);
}

void MoGraphicsItem::setStateFlag(unsigned int bits, bool on)
{
    m_state = on ? (m_state | bits) : (m_state & ~bits);
}

void MoGraphicsItem::setFocusProxy(MoGraphicsItem *proxy)
{
    if (proxy == m_focusProxy || proxy == this)
        return;
    if (proxy) {
        if (proxy->m_scene != m_scene)
            return;
        for (const MoGraphicsItem *p = proxy; p; p = p->m_focusProxy)
            if (p == this)
                return;
    }
    if (m_focusProxy) {
        MoVector<MoGraphicsItem *> &users = m_focusProxy->m_proxyUsers;
        const int index = users.indexOf(this);
        if (index >= 0)
            users.remove(index);
    }
    m_focusProxy = proxy;
    if (proxy)
        proxy->m_proxyUsers.append(this);
}

void MoGraphicsItem::clearFocusProxyReferences()
{
    for (MoGraphicsItem *user : static_cast<const MoVector<MoGraphicsItem *> &>(m_proxyUsers))
        user->m_focusProxy = nullptr;
    m_proxyUsers.clear();
    // Leave the own proxy too, or its death would write into this freed item.
    setFocusProxy(nullptr);
}

bool MoGraphicsItem::hasFocus() const
{
    if (!m_scene || !m_scene->hasFocus())
        return false;
    const MoGraphicsItem *focus = m_scene->focusItem();
    return focus && (focus == this || focus == m_focusProxy);
}

void MoGraphicsItem::setFocus()
{
    if (m_scene)
        m_scene->setFocusItem(this, MoGraphicsSceneInterface::OtherFocusReason);
}

void MoGraphicsItem::ungrabMouse()
{
    if (m_scene)
        m_scene->ungrabMouse(this);
}

bool MoGraphicsItem::sendEvent(MoSceneEvent *event)
{
    return m_scene ? m_scene->sendEvent(this, event) : false;
}

void MoGraphicsItem::addChangeListener(MoItemChangeListener *listener)
{
    if (listener)
        listener->watch(this);
}

void MoGraphicsItem::removeChangeListener(MoItemChangeListener *listener)
{
    if (listener)
        listener->unwatch(this);
}

void MoGraphicsItem::registerChangeListener(MoItemChangeListener *listener)
{
    listener->watched(this);
    m_listeners.append(listener);
}

void MoGraphicsItem::unregisterChangeListener(MoItemChangeListener *listener)
{
    listener->unwatched(this);
    dropChangeListener(listener);
}

void MoGraphicsItem::dropChangeListener(MoItemChangeListener *listener)
{
    const int index = m_listeners.indexOf(listener);
    if (index >= 0)
        m_listeners.remove(index);
}

void MoGraphicsItem::notifyListeners(unsigned int mask, const MoVariant &newValue, const MoVariant &oldValue)
{
    if (m_listeners.isEmpty())
        return;
    // A listener may unwatch others, or delete the item: each call is checked afresh.
    DeletionGuard guard(this);
    const MoVector<MoItemChangeListener *> snapshot = m_listeners;
    for (MoItemChangeListener *listener : snapshot) {
        if (!guard.alive())
            return;
        if ((listener->listenMask() & mask) && m_listeners.contains(listener))
            listener->itemChanged(mask, this, newValue, oldValue);
    }
}

MoAnchors *MoGraphicsItem::anchors()
{
    if (!m_anchors)
        m_anchors = new MoAnchors(this);
    return m_anchors;
}

void MoGraphicsItem::removeAnchors()
{
    MoAnchors *anchors = m_anchors;
    m_anchors = nullptr;
    delete anchors;
}

void MoGraphicsItem::addAnimation(MoAbstractAnimation *animation)
{
    animation->attachToItem(this);
}

void MoGraphicsItem::attachAnimation(MoAbstractAnimation *animation)
{
    animation->itemAttached(this);
    if (!m_animations.contains(animation))
        m_animations.append(animation);
}

void MoGraphicsItem::detachAnimation(MoAbstractAnimation *animation)
{
    animation->itemDetached(this);
    const int index = m_animations.indexOf(animation);
    if (index >= 0)
        m_animations.remove(index);
}

void MoGraphicsItem::stopAnimations()
{
    // A stop handler may delete this item or other animations bound to it: an animation
    // is touched only while the live list still holds it.
    DeletionGuard guard(this);
    const MoVector<MoAbstractAnimation *> animations = m_animations;
    for (MoAbstractAnimation *animation : animations) {
        if (!guard.alive())
            return;
        if (!m_animations.contains(animation))
            continue;
        const MoGuardedPointer<MoAbstractAnimation> alive(animation);
        animation->stop();
        if (!alive.isNull() && guard.alive())
            animation->detachFromItem();
    }
    if (guard.alive())
        m_animations.clear();
}

void MoGraphicsItem::removeAllListeners()
{
    while (!m_listeners.isEmpty()) {
        MoItemChangeListener *listener = m_listeners.last();
        const int before = m_listeners.size();
        listener->unwatch(this);
        // A listener that had not recorded the item still has to go.
        if (m_listeners.size() == before)
            m_listeners.removeLast();
    }
}
