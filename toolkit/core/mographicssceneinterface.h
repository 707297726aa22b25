#pragma once

#include "base/mopoint.h"
#include "base/morectf.h"
#include "base/movariant.h"
#include "base/movector.h"
#include "toolkit/core/mographicsitem.h"

class MoSceneEvent;

// What an item asks of the scene it belongs to: tree bookkeeping, batched repaints,
// change reports for the index, focus, events and the mouse grab. The scene implements it.
class MoGraphicsSceneInterface
{
public:
    // Slots of roleItem: the items the scene and the event handlers keep a role for.
    enum Role {
        HoverRole = 0,
        FocusRole = 1,
        LastFocusRole = 2,
        KeyTargetRole = 4,
        FirstTabRole = 5,
        FrameWindowRole = 6,
        DragRole = 7,
        PressedRole = 8,
        MoveTargetRole = 10,
        RoleCount = 15
    };

    // No reason is what a focus event carries until the scene gives it one.
    enum FocusReason {
        MouseFocusReason = 0,
        TabFocusReason = 1,
        BacktabFocusReason = 2,
        OtherFocusReason = 7,
        NoFocusReason = 8
    };

    virtual ~MoGraphicsSceneInterface() = default;

    // Adds the item with its subtree (taking it from another scene first).
    virtual void addItem(MoGraphicsItem *item) = 0;
    virtual void removeItem(MoGraphicsItem *item) = 0;
    // The removal steps; for an item being destroyed without recursion into its children.
    virtual void removeItemHelper(MoGraphicsItem *item) = 0;
    virtual void addTopLevelItem(MoGraphicsItem *item) = 0;
    virtual void removeTopLevelItem(MoGraphicsItem *item) = 0;
    virtual void itemChanged(MoGraphicsItem *item, MoGraphicsItem::ItemChange change,
                             const MoVariant &newValue, const MoVariant &oldValue) = 0;

    // A rectangle in scene coordinates to repaint at the next flush.
    virtual void update(const MoRectF &rect) = 0;
    // Queues the item once per flush (its repaint-queued bit says so).
    virtual void markItemDirty(MoGraphicsItem *item, const MoRectF &rect) = 0;

    virtual bool hasFocus() const = 0;
    virtual MoGraphicsItem *focusItem() const = 0;
    virtual void setFocusItem(MoGraphicsItem *item, FocusReason reason) = 0;
    virtual bool sendEvent(MoGraphicsItem *item, MoSceneEvent *event) = 0;
    virtual void ungrabMouse(MoGraphicsItem *item) = 0;
    // The top of the grab stack, or null.
    virtual MoGraphicsItem *mouseGrabberItem() const = 0;
    // The items under a scene point, topmost first (through the scene's hit-test cache).
    virtual MoVector<MoGraphicsItem *> cachedItemsAt(const MoPoint &point) = 0;
    // The item held in a role slot, or null.
    virtual MoGraphicsItem *roleItem(Role slot) const = 0;
};
