#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscenelinearindex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Index = MoGraphicsSceneIndex;
constexpr Index::SelectionMode kIntersect = Index::IntersectsItemShape;
constexpr Index::Order kTopmost = Index::TopmostFirst;
constexpr Index::Order kBottom = Index::BottomFirst;

std::vector<MoGraphicsItem *> list(const MoVector<MoGraphicsItem *> &items)
{
    return std::vector<MoGraphicsItem *>(items.begin(), items.end());
}

// Two overlapping top-level trees: back (z 0) at (0, 0) 100 x 100 with a child sticking
// out to the right, front (z 1) at (50, 50) 100 x 100 with two children.
class SceneIndexTest : public testing::Test
{
protected:
    void SetUp() override
    {
        back = item(nullptr, 0, 0, 100, 100);
        outside = item(back, 150, 0, 20, 20);
        front = item(nullptr, 50, 50, 100, 100);
        front->setZValue(1);
        lower = item(front, 0, 0, 30, 30);
        upper = item(front, 10, 10, 30, 30);
        for (MoGraphicsItem *i : {back, outside, front, lower, upper})
            index.addItem(i);
    }
    void TearDown() override
    {
        index.clear();
        delete back;
        delete front;
    }
    static MoGraphicsItem *item(MoGraphicsItem *parent, double x, double y, double w, double h)
    {
        MoGraphicsItem *made = new MoGraphicsItem(parent);
        made->setGeometry(x, y, w, h);
        return made;
    }

    MoGraphicsSceneLinearIndex index{nullptr};
    MoGraphicsItem *back = nullptr, *outside = nullptr, *front = nullptr, *lower = nullptr,
                   *upper = nullptr;
};

TEST_F(SceneIndexTest, PointQueriesInBothOrders)
{
    using V = std::vector<MoGraphicsItem *>;
    EXPECT_EQ(list(index.items(MoPointF(65, 65), kIntersect, kTopmost)), (V{upper, lower, front, back}));
    EXPECT_EQ(list(index.items(MoPointF(65, 65), kIntersect, kBottom)), (V{back, front, lower, upper}));
    EXPECT_EQ(list(index.items(MoPointF(10, 10), kIntersect, kTopmost)), (V{back}));
    EXPECT_TRUE(index.items(MoPointF(500, 500), kIntersect, kTopmost).isEmpty());
    // A child outside its parent's area is found, unless the parent clips its children.
    EXPECT_EQ(list(index.items(MoPointF(155, 5), kIntersect, kTopmost)), (V{outside}));
    back->setFlag(MoGraphicsItem::ItemClipsChildrenToShape);
    EXPECT_TRUE(index.items(MoPointF(155, 5), kIntersect, kTopmost).isEmpty());
}

TEST_F(SceneIndexTest, HiddenSubtreesAreSkipped)
{
    front->setVisible(false);
    upper->setVisible(true);
    EXPECT_EQ(list(index.items(MoPointF(65, 65), kIntersect, kTopmost)), (std::vector<MoGraphicsItem *>{back}));
}

TEST_F(SceneIndexTest, RectQueriesContainOrIntersect)
{
    using V = std::vector<MoGraphicsItem *>;
    EXPECT_EQ(list(index.items(MoRectF(40, 40, 60, 60), kIntersect, kTopmost)), (V{upper, lower, front, back}));
    // Contain mode: only items wholly inside, and never an item whose own rect is the query.
    EXPECT_EQ(list(index.items(MoRectF(45, 45, 60, 60), Index::ContainsItemShape, kTopmost)), (V{upper, lower}));
    EXPECT_EQ(list(index.items(MoRectF(-1, -1, 102, 102), Index::ContainsItemBoundingRect, kTopmost)),
              (V{upper, lower, back}));
    const MoRectF ownRect = lower->boundingRect();
    EXPECT_EQ(list(index.items(ownRect, Index::ContainsItemShape, kTopmost)), V{});
}

TEST_F(SceneIndexTest, AllItemsAndTopLevelInStackingOrder)
{
    using V = std::vector<MoGraphicsItem *>;
    EXPECT_EQ(list(index.allItems(kTopmost)), (V{upper, lower, front, outside, back}));
    EXPECT_EQ(list(index.estimateTopLevelItems(MoRectF(), kTopmost)), (V{front, back}));
    EXPECT_EQ(list(index.estimateTopLevelItems(MoRectF(), kBottom)), (V{back, front}));
    index.removeItem(lower);
    index.removeItem(nullptr);
    index.addItem(nullptr);
    EXPECT_EQ(index.allItems(kBottom).size(), 4);
    index.clear();
    EXPECT_TRUE(index.allItems(kTopmost).isEmpty());
}

} // namespace
