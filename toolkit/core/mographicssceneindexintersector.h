#pragma once

#include "base/mopointf.h"
#include "base/morectf.h"
#include "toolkit/core/mographicssceneindex.h"

class MoGraphicsItem;

// Decides whether an item meets the query the index wrote into it.
class MoGraphicsSceneIndexIntersector
{
public:
    virtual ~MoGraphicsSceneIndexIntersector() = default;
    virtual bool intersects(const MoGraphicsItem *item, MoGraphicsSceneIndex::SelectionMode selectionMode) const = 0;
    // Whether any item lying within the scene area may meet the query; when not, a
    // subtree inside that area holds no result.
    virtual bool mayMeet(const MoRectF &sceneArea) const = 0;
};

// An item under a point: its scene rectangle meets the 1 x 1 query and the point, mapped
// into the item, lies inside or on the edge of its bounding rectangle.
class MoGraphicsScenePointIntersector : public MoGraphicsSceneIndexIntersector
{
public:
    void setPoint(const MoPointF &point) { m_point = point; }
    bool intersects(const MoGraphicsItem *item, MoGraphicsSceneIndex::SelectionMode selectionMode) const override;
    bool mayMeet(const MoRectF &sceneArea) const override;

private:
    MoPointF m_point;
};

// The contain modes keep items the query contains (but not an item whose own bounding
// rectangle is the query); the intersect modes items it meets.
class MoGraphicsSceneRectIntersector : public MoGraphicsSceneIndexIntersector
{
public:
    void setRect(const MoRectF &rect) { m_rect = rect; }
    bool intersects(const MoGraphicsItem *item, MoGraphicsSceneIndex::SelectionMode selectionMode) const override;
    bool mayMeet(const MoRectF &sceneArea) const override { return m_rect.intersects(sceneArea); }

private:
    MoRectF m_rect;
};
