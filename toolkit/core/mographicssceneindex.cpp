#include "toolkit/core/mographicssceneindex.h"

#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicssceneindexintersector.h"
#include "toolkit/core/mostackingorder.h"

#include <algorithm>

MO_IMPLEMENT_ABSTRACT_CLASS(MoGraphicsSceneIndex, MoRttiObject, moClassId("GSIX"))

MoGraphicsSceneIndex::MoGraphicsSceneIndex(MoGraphicsScene *scene)
    : m_scene(scene),
      m_pointIntersector(new MoGraphicsScenePointIntersector),
      m_rectIntersector(new MoGraphicsSceneRectIntersector)
{
}

MoGraphicsSceneIndex::~MoGraphicsSceneIndex() = default;

MoVector<MoGraphicsItem *> MoGraphicsSceneIndex::items(const MoRectF &rect, SelectionMode selectionMode,
                                                       Order order)
{
    m_rectIntersector->setRect(rect);
    return query(*m_rectIntersector, selectionMode, order);
}

MoVector<MoGraphicsItem *> MoGraphicsSceneIndex::items(const MoPointF &point, SelectionMode selectionMode,
                                                       Order order)
{
    m_pointIntersector->setPoint(point);
    return query(*m_pointIntersector, selectionMode, order);
}

MoVector<MoGraphicsItem *> MoGraphicsSceneIndex::estimateItems(const MoPointF &point,
                                                               Order order) const
{
    return estimateItems(MoRectF(point.x(), point.y(), 1, 1), order);
}

MoVector<MoGraphicsItem *> MoGraphicsSceneIndex::estimateTopLevelItems(const MoRectF &,
                                                                       Order order) const
{
    MoVector<MoGraphicsItem *> topLevel;
    if (m_scene) {
        m_scene->ensureSortedTopLevelItems();
        topLevel = m_scene->topLevelItems();
    } else {
        for (MoGraphicsItem *item : allItems(TopmostFirst)) {
            if (!item->parentItem())
                topLevel.append(item);
        }
        sortItemsByZValue(topLevel, true);
    }
    if (order == BottomFirst)
        std::reverse(topLevel.begin(), topLevel.end());
    return topLevel;
}

void MoGraphicsSceneIndex::clear()
{
    for (MoGraphicsItem *item : allItems(TopmostFirst))
        removeItem(item);
}

void MoGraphicsSceneIndex::deleteItem(MoGraphicsItem *item)
{
    removeItem(item);
}

void MoGraphicsSceneIndex::prepareBoundingRectChange(MoGraphicsItem *) {}

void MoGraphicsSceneIndex::itemChange(MoGraphicsItem *, MoGraphicsItem::ItemChange,
                                      const MoVariant &, const MoVariant &)
{
}

MoVector<MoGraphicsItem *> MoGraphicsSceneIndex::query(
    const MoGraphicsSceneIndexIntersector &intersector, SelectionMode selectionMode, Order order)
{
    MoVector<MoGraphicsItem *> result;
    for (MoGraphicsItem *item : estimateTopLevelItems(MoRectF(), TopmostFirst))
        visit(item, intersector, selectionMode, &result);
    if (order == BottomFirst)
        std::reverse(result.begin(), result.end());
    return result;
}

// Topmost first: a child before its parent, a later sibling before an earlier one.
void MoGraphicsSceneIndex::visit(MoGraphicsItem *item,
                                 const MoGraphicsSceneIndexIntersector &intersector,
                                 SelectionMode selectionMode, MoVector<MoGraphicsItem *> *result)
{
    if (!item->isVisible())
        return;
    const MoVector<MoGraphicsItem *> &children = item->childItems();
    // A subtree whose whole area misses the query holds no result (the area is cached).
    if (!children.isEmpty() && !intersector.mayMeet(item->sceneBoundingRectWithChildren()))
        return;
    const bool keep = intersector.intersects(item, selectionMode);
    const bool clipsChildren = item->testFlag(MoGraphicsItem::ItemClipsChildrenToShape);
    if (!children.isEmpty() && (keep || !clipsChildren)) {
        item->ensureSortedChildren();
        for (int i = children.size() - 1; i >= 0; --i)
            visit(children.at(i), intersector, selectionMode, result);
    }
    if (keep)
        result->append(item);
}
