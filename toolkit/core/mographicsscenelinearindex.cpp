#include "toolkit/core/mographicsscenelinearindex.h"

#include "toolkit/core/mostackingorder.h"

MO_IMPLEMENT_ABSTRACT_CLASS(MoGraphicsSceneLinearIndex, MoGraphicsSceneIndex, moClassId("SLIX"))

MoGraphicsSceneLinearIndex::MoGraphicsSceneLinearIndex(MoGraphicsScene *scene)
    : MoGraphicsSceneIndex(scene)
{
}

MoVector<MoGraphicsItem *> MoGraphicsSceneLinearIndex::allItems(Order order) const
{
    MoVector<MoGraphicsItem *> items = m_items;
    sortItemsByStackingOrder(items, order == TopmostFirst);
    return items;
}

MoVector<MoGraphicsItem *> MoGraphicsSceneLinearIndex::estimateItems(const MoRectF &,
                                                                     Order order) const
{
    return allItems(order);
}

void MoGraphicsSceneLinearIndex::addItem(MoGraphicsItem *item)
{
    if (item)
        m_items.append(item);
}

void MoGraphicsSceneLinearIndex::removeItem(MoGraphicsItem *item)
{
    if (!item)
        return;
    const int index = m_items.indexOf(item);
    if (index >= 0)
        m_items.remove(index);
}
