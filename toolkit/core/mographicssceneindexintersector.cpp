#include "toolkit/core/mographicssceneindexintersector.h"

#include "toolkit/core/mographicsitem.h"

bool MoGraphicsScenePointIntersector::intersects(const MoGraphicsItem *item, MoGraphicsSceneIndex::SelectionMode) const
{
    if (!mayMeet(item->sceneBoundingRect()))
        return false;
    return item->boundingRect().contains(item->mapFromScene(m_point));
}

bool MoGraphicsScenePointIntersector::mayMeet(const MoRectF &sceneArea) const
{
    return sceneArea.intersects(MoRectF(m_point.x(), m_point.y(), 1, 1));
}

bool MoGraphicsSceneRectIntersector::intersects(const MoGraphicsItem *item,
                                               MoGraphicsSceneIndex::SelectionMode selectionMode) const
{
    const MoRectF sceneRect = item->sceneBoundingRect();
    if (selectionMode == MoGraphicsSceneIndex::ContainsItemShape ||
        selectionMode == MoGraphicsSceneIndex::ContainsItemBoundingRect)
        return !(m_rect == item->boundingRect()) && m_rect.contains(sceneRect);
    return m_rect.intersects(sceneRect);
}
