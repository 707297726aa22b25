#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mostackingorder.h"

#include <gtest/gtest.h>

namespace {

TEST(StackingOrder, ZValuesCompareStrictlyThenFuzzily)
{
    MoGraphicsItem *parent = new MoGraphicsItem;
    MoGraphicsItem *first = new MoGraphicsItem(parent);
    MoGraphicsItem *second = new MoGraphicsItem(parent);
    first->setZValue(1.0 + 1e-13);
    second->setZValue(1.0);
    // Fuzzily equal: the sibling index decides; yet the strict test comes first, so the
    // smaller z is below whatever the indices say. Both answers hold at once.
    EXPECT_TRUE(zValueLess(first, second));
    EXPECT_TRUE(zValueLess(second, first));
    first->setZValue(0);
    second->setZValue(1e-20);
    EXPECT_TRUE(zValueLess(first, second));
    EXPECT_FALSE(zValueLess(second, first));
    delete parent;
}

// Branches below the deepest common ancestor decide; an ancestor is below its descendants.
TEST(StackingOrder, AcrossDepths)
{
    MoGraphicsItem *root = new MoGraphicsItem;
    MoGraphicsItem *low = new MoGraphicsItem(root);
    MoGraphicsItem *high = new MoGraphicsItem(root);
    MoGraphicsItem *lowChild = new MoGraphicsItem(low);
    MoGraphicsItem *lowGrandchild = new MoGraphicsItem(lowChild);
    MoGraphicsItem *highChild = new MoGraphicsItem(high);
    lowGrandchild->setZValue(100);
    EXPECT_TRUE(stackingLess(root, lowGrandchild));
    EXPECT_FALSE(stackingLess(lowGrandchild, root));
    EXPECT_TRUE(stackingLess(lowGrandchild, high));
    EXPECT_TRUE(stackingLess(lowGrandchild, highChild));
    EXPECT_TRUE(stackingLess(low, lowChild));
    high->setZValue(-1);
    EXPECT_TRUE(stackingLess(highChild, lowGrandchild));

    MoVector<MoGraphicsItem *> items;
    for (MoGraphicsItem *item : {highChild, root, lowGrandchild, low, high, lowChild})
        items.append(item);
    sortItemsByStackingOrder(items, true);
    const MoGraphicsItem *expected[] = {lowGrandchild, lowChild, low, highChild, high, root};
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(items.at(i), expected[i]) << i;
    delete root;
}

TEST(StackingOrder, FindItemsWithFlags)
{
    MoGraphicsItem *root = new MoGraphicsItem;
    MoGraphicsItem *middle = new MoGraphicsItem(root);
    MoGraphicsItem *leaf = new MoGraphicsItem(middle);
    root->setFlag(MoGraphicsItem::ItemIsFocusable);
    EXPECT_EQ(findAncestorWithFlag(leaf, MoGraphicsItem::ItemIsFocusable), root);
    EXPECT_EQ(findAncestorWithFlag(leaf, MoGraphicsItem::ItemAcceptsHover), nullptr);
    MoVector<MoGraphicsItem *> items;
    EXPECT_EQ(findFirstItemWithFlag(items, MoGraphicsItem::ItemIsFocusable), nullptr);
    items.append(leaf);
    items.append(middle);
    EXPECT_EQ(findFirstItemWithFlag(items, MoGraphicsItem::ItemIsFocusable), root);
    middle->setFlag(MoGraphicsItem::ItemIsFocusable);
    EXPECT_EQ(findFirstItemWithFlag(items, MoGraphicsItem::ItemIsFocusable), middle);
    delete root;
}

} // namespace
