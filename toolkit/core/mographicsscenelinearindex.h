#pragma once

#include "toolkit/core/mographicssceneindex.h"

// Every item of the scene in one list, in the order added; no spatial filtering.
class MoGraphicsSceneLinearIndex : public MoGraphicsSceneIndex
{
    MO_DECLARE_ABSTRACT_CLASS(MoGraphicsSceneLinearIndex)

public:
    explicit MoGraphicsSceneLinearIndex(MoGraphicsScene *scene);

    MoVector<MoGraphicsItem *> allItems(Order order) const override;
    using MoGraphicsSceneIndex::estimateItems;
    MoVector<MoGraphicsItem *> estimateItems(const MoRectF &rect, Order order) const override;
    void addItem(MoGraphicsItem *item) override;
    void removeItem(MoGraphicsItem *item) override;

private:
    MoVector<MoGraphicsItem *> m_items;
};
