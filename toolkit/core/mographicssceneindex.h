#pragma once

#include "base/mopointf.h"
#include "base/morectf.h"
#include "base/movariant.h"
#include "base/movector.h"
#include "toolkit/core/mographicssceneindexintersector.h"
#include "toolkit/core/morttiobject.h"

class MoGraphicsItem;
class MoGraphicsSceneInterface;

// Finds a scene's items at a point or in a rectangle, and its top-level items, always in
// stacking order. Queries walk the top-level trees topmost first, skip hidden subtrees
// and the children of clipping items that miss the query.
class MoGraphicsSceneIndex : public MoRttiObject
{
    MO_DECLARE_ABSTRACT_CLASS(MoGraphicsSceneIndex)

public:
    enum Order { BottomFirst = 0, TopmostFirst = 1 };

    explicit MoGraphicsSceneIndex(MoGraphicsSceneInterface *scene);

    MoGraphicsSceneInterface *scene() const { return m_scene; }

    virtual MoVector<MoGraphicsItem *> items(const MoRectF &rect, int selectionMode, int order);
    virtual MoVector<MoGraphicsItem *> items(const MoPointF &point, int selectionMode, int order);
    virtual MoVector<MoGraphicsItem *> allItems(int order) const = 0;
    virtual MoVector<MoGraphicsItem *> estimateItems(const MoRectF &rect, int order) const = 0;
    virtual MoVector<MoGraphicsItem *> estimateItems(const MoPointF &point, int order) const;
    // The items without a parent: z descending, ties by sibling index descending.
    virtual MoVector<MoGraphicsItem *> estimateTopLevelItems(const MoRectF &rect, int order) const;
    virtual void clear();
    virtual void addItem(MoGraphicsItem *item) = 0;
    virtual void removeItem(MoGraphicsItem *item) = 0;
    virtual void deleteItem(MoGraphicsItem *item);
    virtual void prepareBoundingRectChange(MoGraphicsItem *item);
    virtual void itemChange(MoGraphicsItem *item, int change, const MoVariant &newValue,
                            const MoVariant &oldValue);

private:
    MoVector<MoGraphicsItem *> query(const MoGraphicsSceneIndexIntersector &intersector,
                                     int selectionMode, int order);
    void visit(MoGraphicsItem *item, const MoGraphicsSceneIndexIntersector &intersector,
               int selectionMode, MoVector<MoGraphicsItem *> *result);

    MoGraphicsSceneInterface *m_scene;
    MoGraphicsScenePointIntersector m_pointIntersector;
    MoGraphicsSceneRectIntersector m_rectIntersector;
};
