#pragma once

#include "base/mopointf.h"
#include "base/morectf.h"
#include "base/movariant.h"
#include "base/movector.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/morttiobject.h"

#include <memory>

class MoGraphicsScene;
class MoGraphicsSceneIndexIntersector;
class MoGraphicsScenePointIntersector;
class MoGraphicsSceneRectIntersector;

// Finds a scene's items at a point or in a rectangle, and its top-level items, always in
// stacking order. Queries walk the top-level trees topmost first, skip hidden subtrees
// and the children of clipping items that miss the query.
class MoGraphicsSceneIndex : public MoRttiObject
{
    MO_DECLARE_ABSTRACT_CLASS(MoGraphicsSceneIndex)

public:
    enum Order { BottomFirst = 0, TopmostFirst = 1 };
    // Which items a rectangle query selects; a point query selects by the point alone.
    enum SelectionMode {
        ContainsItemShape = 0,
        IntersectsItemShape = 1,
        ContainsItemBoundingRect = 2,
        IntersectsItemBoundingRect = 3
    };

    explicit MoGraphicsSceneIndex(MoGraphicsScene *scene);
    ~MoGraphicsSceneIndex() override;

    MoGraphicsScene *scene() const { return m_scene; }

    virtual MoVector<MoGraphicsItem *> items(const MoRectF &rect, SelectionMode selectionMode, Order order);
    virtual MoVector<MoGraphicsItem *> items(const MoPointF &point, SelectionMode selectionMode, Order order);
    virtual MoVector<MoGraphicsItem *> allItems(Order order) const = 0;
    virtual MoVector<MoGraphicsItem *> estimateItems(const MoRectF &rect, Order order) const = 0;
    virtual MoVector<MoGraphicsItem *> estimateItems(const MoPointF &point, Order order) const;
    // The items without a parent: z descending, ties by sibling index descending. The
    // scene keeps them sorted until they change; an index without a scene sorts its own.
    virtual MoVector<MoGraphicsItem *> estimateTopLevelItems(const MoRectF &rect, Order order) const;
    virtual void clear();
    virtual void addItem(MoGraphicsItem *item) = 0;
    virtual void removeItem(MoGraphicsItem *item) = 0;
    virtual void deleteItem(MoGraphicsItem *item);
    virtual void prepareBoundingRectChange(MoGraphicsItem *item);
    virtual void itemChange(MoGraphicsItem *item, MoGraphicsItem::ItemChange change,
                            const MoVariant &newValue, const MoVariant &oldValue);

private:
    MoVector<MoGraphicsItem *> query(const MoGraphicsSceneIndexIntersector &intersector,
                                     SelectionMode selectionMode, Order order);
    void visit(MoGraphicsItem *item, const MoGraphicsSceneIndexIntersector &intersector,
               SelectionMode selectionMode, MoVector<MoGraphicsItem *> *result);

    MoGraphicsScene *m_scene;
    std::unique_ptr<MoGraphicsScenePointIntersector> m_pointIntersector;
    std::unique_ptr<MoGraphicsSceneRectIntersector> m_rectIntersector;
};
