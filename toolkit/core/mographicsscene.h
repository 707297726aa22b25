#pragma once

#include "base/mopointf.h"
#include "base/morectf.h"
#include "base/movector.h"
#include "toolkit/core/mographicssceneindex.h"
#include "toolkit/core/mographicssceneinterface.h"
#include "toolkit/core/moobject.h"
#include "toolkit/core/morttiobject.h"
#include "toolkit/core/moscenechangelistener.h"
#include "toolkit/core/mosignal.h"
#include "toolkit/core/motimer.h"
#include "toolkit/core/motrackable.h"

class MoGraphicsView;
class MoPainter;
class MoSceneEventHandler;
class MoTransform;
class MoWeakPointer;

// Holds the item trees of one top-level window: the top-level list, the index, the focus
// item, the mouse grab stack and the role slots the event handlers use. Repaint requests
// are batched and flushed 16 ms after the first one, or as soon as the animation tick
// that made them is done.
class MoGraphicsScene : public MoObject, public MoTrackable, public MoRttiObject, public MoGraphicsSceneInterface
{
    MO_DECLARE_CLASS(MoGraphicsScene)
    MO_DECLARE_REGISTRAR()

public:
    enum SceneFlag : unsigned int {
        TopLevelUnsorted = 0x2,
        HasFocus = 0x8,
        HitCacheValid = 0x10,
        ImplicitGrab = 0x20,
        OwnsTopLevelItems = 0x40,
        WholeSceneDirty = 0x80
    };

    static constexpr int kFlushInterval = 16;

    explicit MoGraphicsScene(MoObject *parent = nullptr);
    ~MoGraphicsScene() override;

    unsigned int sceneFlags() const { return m_flags; }
    bool testSceneFlag(unsigned int bits) const { return (m_flags & bits) != 0; }
    void setSceneFlag(unsigned int bits, bool on);

    // Items.
    void addItem(MoGraphicsItem *item) override;
    void removeItem(MoGraphicsItem *item) override;
    void removeItemHelper(MoGraphicsItem *item) override;
    void addTopLevelItem(MoGraphicsItem *item) override;
    void removeTopLevelItem(MoGraphicsItem *item) override;
    const MoVector<MoGraphicsItem *> &topLevelItems() const { return m_topLevelItems; }
    // Topmost first, with compact sibling indices, when the list was marked unsorted.
    void ensureSortedTopLevelItems();
    MoGraphicsSceneIndex *index() const { return m_index; }
    // Every item, topmost first.
    MoVector<MoGraphicsItem *> items() const;
    MoVector<MoGraphicsItem *> itemsAt(const MoPointF &point, MoGraphicsSceneIndex::SelectionMode selectionMode,
                                       MoGraphicsSceneIndex::Order order, const MoTransform &deviceTransform);
    MoVector<MoGraphicsItem *> cachedItemsAt(const MoPoint &point) override;
    MoRectF itemsBoundingRect() const;
    void itemChanged(MoGraphicsItem *item, MoGraphicsItem::ItemChange change,
                     const MoVariant &newValue, const MoVariant &oldValue) override;

    // Events and roles.
    // Owned; replacing it deletes the previous one.
    MoSceneEventHandler *eventHandler() const { return m_eventHandler; }
    void setEventHandler(MoSceneEventHandler *handler);
    bool sendEvent(MoGraphicsItem *item, MoSceneEvent *event) override;
    bool sendEvent(MoSceneEvent *event);
    MoGraphicsItem *roleItem(Role slot) const override;
    void setRoleItem(Role slot, MoGraphicsItem *item);
    // Empties every slot holding the item; how many it emptied.
    int clearRoleItem(MoGraphicsItem *item);

    // Mouse grab.
    void grabMouse(MoGraphicsItem *item, bool implicit);
    void ungrabMouse(MoGraphicsItem *item) override;
    MoGraphicsItem *mouseGrabberItem() const override;
    void updateMouseGrabber();
    MoGraphicsItem *currentMouseGrabber() const { return m_currentGrabber; }

    // Focus.
    bool hasFocus() const override { return testSceneFlag(HasFocus); }
    MoGraphicsItem *focusItem() const override { return m_roleItems[FocusRole]; }
    void setFocusItem(MoGraphicsItem *item, FocusReason reason) override;
    virtual void setFocus(FocusReason reason);
    virtual void clearFocus();
    virtual bool focusNextPrevChild(bool next);

    // Repaint.
    void update(const MoRectF &rect) override;
    void markItemDirty(MoGraphicsItem *item, const MoRectF &rect) override;
    void flushUpdates();
    // Repaints are queued for the next flush.
    bool isFlushPending() const;
    // Draws the items meeting the exposed rect (scene coordinates), bottom first, through
    // the view transform when one is given.
    void render(MoPainter *painter, const MoTransform *viewTransform, const MoRectF &exposed);
    const MoVector<MoRectF> &dirtyRects() const { return m_dirtyRects; }
    const MoVector<MoGraphicsItem *> &dirtyItems() const { return m_dirtyItems; }

    // Listeners: installChangeListener has the listener watch this scene, which registers
    // it through addListener; removeListener is its way out, dropListener the quiet one of
    // a dying listener.
    void installChangeListener(MoSceneChangeListener *listener);
    void addListener(MoSceneChangeListener *listener);
    void removeListener(MoSceneChangeListener *listener);
    void dropListener(MoSceneChangeListener *listener);
    void notifyListeners(MoSceneChangeListener::Change change, MoGraphicsItem *item);
    int listenerCount() const { return m_listeners.size(); }

    // Views: a view joins and leaves through its own setScene. Flushed rectangles go to
    // every view, in the order they joined.
    const MoVector<MoGraphicsView *> &views() const { return m_views; }
    void addView(MoGraphicsView *view);
    void removeView(MoGraphicsView *view);

protected:
    void changeFocus(MoGraphicsItem *item, FocusReason reason);
    // Hands an event on to its receivers through the event dispatcher.
    virtual void deliverEvent(MoSceneEvent *event);

private:
    // Whether the scene is still alive (`alive` refers to it): false ends the walk.
    bool drawItemTree(MoGraphicsItem *item, MoPainter *painter, const MoTransform *viewTransform,
                      const MoRectF &exposed, double parentOpacity, bool parentEnabled,
                      const MoWeakPointer &alive);
    bool drawItem(MoGraphicsItem *item, MoPainter *painter, const MoTransform *viewTransform,
                  const MoTransform &transform, const MoRectF &exposed, double opacity,
                  bool drawSelf, bool enabled, const MoWeakPointer &alive);
    void drawItemOffscreen(MoGraphicsItem *item, MoPainter *painter, const MoTransform &transform,
                           const MoRectF &exposed, double opacity, bool enabled);
    bool isFocusCandidate(MoGraphicsItem *candidate) const;
    bool takeTopLevelItem(MoGraphicsItem *item);
    template <typename Function>
    void forEachLiveChild(MoGraphicsItem *item, const MoWeakPointer &alive, Function function);
    static bool removeFrom(MoVector<MoGraphicsItem *> &list, MoGraphicsItem *item);
    void scheduleFlush();

    MoGraphicsSceneIndex *m_index;
    MoVector<MoGraphicsItem *> m_topLevelItems;
    MoVector<MoGraphicsView *> m_views;
    int m_nextTopLevelIndex = 0;
    MoSceneEventHandler *m_eventHandler = nullptr;
    MoGraphicsItem *m_roleItems[RoleCount] = {};
    unsigned int m_flags = TopLevelUnsorted;
    MoTimer m_flushTimer;
    bool m_flushAtTickDone = false;
    MoVector<MoSceneChangeListener *> m_listeners;
    MoPointF m_cachedPoint;
    MoVector<MoGraphicsItem *> m_cachedHits;
    MoVector<MoGraphicsItem *> m_grabStack;
    MoGraphicsItem *m_currentGrabber = nullptr;
    MoVector<MoRectF> m_dirtyRects;
    MoVector<MoGraphicsItem *> m_dirtyItems;
};
