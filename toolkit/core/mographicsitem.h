#pragma once

#include "base/momap.h"
#include "base/mopointf.h"
#include "base/morectf.h"
#include "base/mosizef.h"
#include "base/mostring.h"
#include "base/movariant.h"
#include "base/movector.h"
#include "toolkit/core/mopropertyregistry.h"
#include "toolkit/core/morttiobject.h"
#include "toolkit/core/motransform.h"

#include <memory>

class MoGraphicsSceneInterface;
class MoAbstractAnimation;
class MoAnchors;
class MoItemChangeListener;
class MoItemEventHandler;
class MoPainter;
class MoRegion;
class MoSceneEvent;

// A node of the retained scene: owns its children, keeps its geometry in doubles (the
// transform's translation is the position) and asks its scene, when it has one, to
// repaint. Changes reach subclasses through itemChange/itemChanged, the scene's index
// through itemChanged, and watchers through their change listeners.
//
// Callbacks may delete the item (or a child being added or removed): an operation stops
// at once when that happens. Non-finite positions, rectangles, z values and opacities are
// ignored, and an item is never re-parented below itself.
//
// Deleting an item deletes its subtree, each child inside its parent's destructor. Past
// 64 nested destructors the children are cut loose instead and deleted by the outermost
// destructor once the chain above them is done, so a subtree of any depth is deleted in
// bounded stack; those deep items leave the scene after their former parents.
class MoGraphicsItem : public MoRttiObject
{
    MO_DECLARE_CLASS(MoGraphicsItem)
    MO_DECLARE_REGISTRAR()

public:
    enum StateFlag : unsigned int {
        AcceptsDrops = 0x2000,
        RepaintQueued = 0x4000,
        GeometryChangeQueued = 0x8000,
        BeingDestroyed = 0x20000,
        Visible = 0x40000,
        Enabled = 0x80000,
        ChildrenRectDirty = 0x200000,
        SceneTransformDirty = 0x400000,
        ChildrenUnsorted = 0x1000000,
        InGeometryChange = 0x2000000,
        MouseButtonMask = 0x7C000000
    };

    enum GraphicsItemFlag : unsigned int {
        ItemAcceptsDrags = 0x1,
        ItemIsFocusable = 0x4,
        ItemClipsToShape = 0x8,
        ItemClipsChildrenToShape = 0x10,
        ItemHasNoContents = 0x400,
        ItemAcceptsHover = 0x10000,
        ItemStopsClickFocus = 0x20000,
        ItemTabLeaves = 0x80000,
        ItemStopsMouseSearch = 0x100000,
        ItemContainsChildrenInShape = 0x200000,
        ItemIsWidget = 0x400000
    };

    enum ItemChange {
        ItemPositionChange = 0,
        ItemParentChange = 4,
        ItemChildAddedChange = 5,
        ItemChildRemovedChange = 6,
        ItemFlagsChange = 11,
        ItemZValueChange = 12,
        ItemGeometryChange = 14
    };

    // Strong focus is the edits' policy: click and Tab focus.
    enum FocusPolicy { NoFocus = 0x0, TabFocus = 0x1, ClickFocus = 0x2, StrongFocus = 0xB };

    explicit MoGraphicsItem(MoGraphicsItem *parent = nullptr, MoGraphicsSceneInterface *scene = nullptr);
    ~MoGraphicsItem() override;

    virtual MoRectF boundingRect() const { return m_boundingRect; }
    // The clip rect while it is valid, else the bounding rect.
    virtual MoRectF clipRect() const;
    virtual void setClipRect(const MoRectF &rect);
    // Clips in place of the clip rect while set; null when none.
    const MoRegion *clipRegion() const { return m_clipRegion.get(); }
    // Keeps a copy of the region (null drops it); no repaint.
    void setClipRegion(const MoRegion *region);
    virtual void paint(MoPainter *painter, const void *option);
    // "parent.path.name"
    virtual MoString pathName() const;
    // Hooks of a change before and after it takes effect; the result is not used.
    virtual MoVariant itemChange(ItemChange change, const MoVariant &value);
    virtual void itemChanged(ItemChange change, const MoVariant &newValue,
                             const MoVariant &oldValue);
    virtual MoGraphicsItem *nextInFocusChain() { return this; }
    virtual MoGraphicsItem *previousInFocusChain() { return this; }
    virtual MoString toolTip() const { return m_toolTip; }
    virtual MoString accessibleName() const { return m_accessibleName; }
    virtual MoString accessibleDescription() const { return m_accessibleDescription; }
    virtual MoString whatsThis() const { return m_whatsThis; }
    virtual void setProperty(const MoString &name, const MoVariant &value);
    virtual MoVariant property(const MoString &name);
    virtual bool hasProperty(const MoString &name);
    virtual void registerClassProperties() { registerProperties(); }

    // Registers "opacity" in the item registry, once.
    static void registerProperties();
    static MoPropertyRegistry<MoGraphicsItem> *itemProperties();

    int serialId() const { return m_serialId; }

    // Tree.
    MoGraphicsItem *parentItem() const { return m_parent; }
    MoGraphicsSceneInterface *scene() const { return m_scene; }
    MoGraphicsItem *topLevelItem() const;
    const MoVector<MoGraphicsItem *> &childItems() const { return m_children; }
    int depth() const;
    void invalidateDepth();
    bool isAncestorOf(const MoGraphicsItem *item) const;
    MoGraphicsItem *commonAncestorItem(MoGraphicsItem *item);
    // Ignored for itself, one of its descendants and an item being destroyed.
    void setParentItem(MoGraphicsItem *parent);
    // Calls the predicate on the parent, grandparent, ... while it returns true.
    template <typename Predicate>
    void forEachAncestor(Predicate predicate) const;
    // Calls the predicate on each child and recurses below those it returns true for.
    template <typename Predicate>
    void forEachDescendant(Predicate predicate) const;

    // Geometry.
    MoPointF pos() const { return m_pos; }
    double x() const { return m_pos.x(); }
    double y() const { return m_pos.y(); }
    void setPos(const MoPointF &pos);
    void setPos(double x, double y) { setPos(MoPointF(x, y)); }
    void setX(double x);
    void setY(double y);
    void setBoundingRect(const MoRectF &rect);
    // The bounding rect moved by the position (parent coordinates).
    MoRectF geometry() const { return m_boundingRect.translated(m_pos); }
    void setGeometry(const MoRectF &rect);
    void setGeometry(double x, double y, double width, double height) { setGeometry(MoRectF(x, y, width, height)); }
    double width() const { return boundingRect().width(); }
    double height() const { return boundingRect().height(); }
    MoSizeF size() const { return boundingRect().size(); }
    // The size setters move the bounding rect's origin to (0, 0).
    void setWidth(double width);
    void setHeight(double height);
    void resize(double width, double height);
    void setSize(const MoSizeF &size) { resize(size.width(), size.height()); }

    // Item-to-parent; its translation is the position.
    const MoTransform &transform() const { return m_transform; }
    // The linear part is taken as it is, the translation becomes the position.
    void setTransform(const MoTransform &transform);
    MoTransform sceneTransform() const;
    MoPointF mapToParent(const MoPointF &point) const { return m_transform.map(point); }
    MoPointF mapFromParent(const MoPointF &point) const { return m_transform.inverted().map(point); }
    MoPointF mapToScene(const MoPointF &point) const { return sceneTransform().map(point); }
    MoPointF mapFromScene(const MoPointF &point) const { return sceneTransform().inverted().map(point); }
    MoPoint mapFromScene(const MoPoint &point) const { return sceneTransform().inverted().map(point); }
    MoRectF mapRectToParent(const MoRectF &rect) const { return m_transform.mapRect(rect); }
    MoRectF mapRectToScene(const MoRectF &rect) const { return sceneTransform().mapRect(rect); }
    MoRectF childrenBoundingRect() const;
    MoRectF sceneBoundingRect() const { return mapRectToScene(boundingRect()); }
    MoRectF sceneBoundingRectWithChildren() const;

    // Appearance.
    double opacity() const { return m_opacity; }
    // Kept within [0, 1].
    void setOpacity(double opacity);
    // The own opacity times the ancestors' (what drawing applies).
    double effectiveOpacity() const;
    double zValue() const { return m_zValue; }
    void setZValue(double z);
    int siblingIndex() const { return m_siblingIndex; }
    bool isVisible() const { return testState(Visible); }
    // Visible together with every ancestor up to other (null: up to the top).
    bool isVisibleTo(const MoGraphicsItem *other) const;
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    bool isEnabled() const { return testState(Enabled); }
    void setEnabled(bool enabled);

    // Repaint: a null rect means the whole item.
    void update(const MoRectF &rect = MoRectF());
    void prepareGeometryChange();
    void markDirty();
    // Puts the children in stacking order (bottom first) when they are unsorted.
    void ensureSortedChildren();
    void sortChildren();

    // Flags.
    unsigned int flags() const { return m_flags; }
    void setFlag(unsigned int bits, bool on = true);
    bool testFlag(unsigned int bits) const { return (m_flags & bits) != 0; }
    void setWidgetFlag(bool on) { setFlag(ItemIsWidget, on); }
    unsigned int acceptedMouseButtons() const { return (m_state & MouseButtonMask) >> 26; }
    void setAcceptedMouseButtons(unsigned int buttons, bool on);

    bool acceptDrops() const { return testState(AcceptsDrops); }
    void setAcceptDrops(bool on) { setStateFlag(AcceptsDrops, on); }

    // Focus.
    FocusPolicy focusPolicy() const { return m_focusPolicy; }
    void setFocusPolicy(FocusPolicy policy) { m_focusPolicy = policy; }
    MoGraphicsItem *focusProxy() const { return m_focusProxy; }
    // Ignored for another scene's item and for a proxy chain leading back here.
    void setFocusProxy(MoGraphicsItem *proxy);
    bool hasFocus() const;
    void setFocus();
    void ungrabMouse();
    bool sendEvent(MoSceneEvent *event);
    // Owned; replacing it deletes the previous one. Its enabled flag follows the item's.
    MoItemEventHandler *eventHandler() const { return m_eventHandler; }
    void setEventHandler(MoItemEventHandler *handler);

    // Change listeners.
    void addChangeListener(MoItemChangeListener *listener);
    void removeChangeListener(MoItemChangeListener *listener);
    void registerChangeListener(MoItemChangeListener *listener);
    void unregisterChangeListener(MoItemChangeListener *listener);
    // A dying listener leaves without its unwatched hook.
    void dropChangeListener(MoItemChangeListener *listener);
    void notifyListeners(unsigned int mask, const MoVariant &newValue, const MoVariant &oldValue);
    int changeListenerCount() const { return m_listeners.size(); }
    // Made on first use with this item as the anchored item; owned by the item.
    MoAnchors *anchors();
    bool hasAnchors() const { return m_anchors != nullptr; }
    void removeAnchors();
    // Binds through the animation, which calls attachAnimation back.
    void addAnimation(MoAbstractAnimation *animation);
    void attachAnimation(MoAbstractAnimation *animation);
    void detachAnimation(MoAbstractAnimation *animation);
    int animationCount() const { return m_animations.size(); }
    const MoVector<MoAbstractAnimation *> &animations() const { return m_animations; }
    // Stops and unbinds every bound animation.
    void stopAnimations();

    double baselineOffset() const { return m_baselineOffset; }
    void setBaselineOffset(double offset) { m_baselineOffset = offset; }

    const MoString &name() const { return m_name; }
    void setName(const MoString &name) { m_name = name; }
    void setAccessibleName(const MoString &name) { m_accessibleName = name; }

protected:
    void addChild(MoGraphicsItem *child);
    void removeChild(MoGraphicsItem *child);

    MoString m_toolTip;
    MoString m_accessibleDescription;
    MoString m_whatsThis;

private:
    friend class MoGraphicsItemPrivate;
    class DeletionGuard;

    bool testState(unsigned int bits) const { return (m_state & bits) != 0; }
    void setStateFlag(unsigned int bits, bool on);

    void deleteChildren();
    bool reportChildChange(ItemChange change, MoGraphicsItem *child);
    static bool markStateBit(MoGraphicsItem *item, unsigned int bit);
    void markAncestorsChildrenRectDirty();
    void markSceneTransformDirty();
    void markParentUnsorted();
    bool beginGeometryChange();
    void reportGeometryChange(const MoRectF &oldGeometry, const DeletionGuard &guard);
    void clearFocusProxyReferences();
    void removeAllListeners();

    unsigned int m_flags = 0;
    mutable unsigned int m_state = Visible | Enabled | ChildrenRectDirty | SceneTransformDirty;
    int m_serialId;
    MoRectF m_boundingRect;
    mutable MoRectF m_childrenRect;
    MoRectF m_clipRect;
    std::unique_ptr<MoRegion> m_clipRegion;
    MoPointF m_pos;
    MoTransform m_transform;
    mutable MoTransform m_sceneTransform;
    mutable int m_depth = -1;
    int m_siblingIndex = -1;
    double m_zValue = 0.0;
    MoString m_name;
    MoVector<MoItemChangeListener *> m_listeners;
    double m_baselineOffset = 0.0;
    MoAnchors *m_anchors = nullptr;
    MoVector<MoAbstractAnimation *> m_animations;
    FocusPolicy m_focusPolicy = NoFocus;
    MoGraphicsItem *m_focusProxy = nullptr;
    MoItemEventHandler *m_eventHandler = nullptr;
    MoVector<MoGraphicsItem *> m_proxyUsers;
    double m_opacity = 1.0;
    MoString m_accessibleName;
    MoGraphicsSceneInterface *m_scene = nullptr;
    MoGraphicsItem *m_parent = nullptr;
    MoVector<MoGraphicsItem *> m_children;
    MoDynamicProperties m_dynamicProperties;
    DeletionGuard *m_guards = nullptr;
};

template <typename Predicate>
void MoGraphicsItem::forEachAncestor(Predicate predicate) const
{
    for (MoGraphicsItem *item = m_parent; item && predicate(item); item = item->m_parent) {
    }
}

template <typename Predicate>
void MoGraphicsItem::forEachDescendant(Predicate predicate) const
{
    const MoVector<MoGraphicsItem *> children = m_children; // the predicate may change the list
    for (MoGraphicsItem *child : children)
        if (predicate(child))
            child->forEachDescendant(predicate);
}
