#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscenelinearindex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
    EXPECT_EQ(list(index.items(MoPointF(65, 65), 1, 1)), (V{upper, lower, front, back}));
    EXPECT_EQ(list(index.items(MoPointF(65, 65), 1, 0)), (V{back, front, lower, upper}));
    EXPECT_EQ(list(index.items(MoPointF(10, 10), 1, 1)), (V{back}));
    EXPECT_TRUE(index.items(MoPointF(500, 500), 1, 1).isEmpty());
    // A child outside its parent's area is found, unless the parent clips its children.
    EXPECT_EQ(list(index.items(MoPointF(155, 5), 1, 1)), (V{outside}));
    back->setFlag(MoGraphicsItem::ItemClipsChildrenToShape);
    EXPECT_TRUE(index.items(MoPointF(155, 5), 1, 1).isEmpty());
}

TEST_F(SceneIndexTest, HiddenSubtreesAreSkipped)
{
    front->setVisible(false);
    upper->setVisible(true);
    EXPECT_EQ(list(index.items(MoPointF(65, 65), 1, 1)), (std::vector<MoGraphicsItem *>{back}));
}

TEST_F(SceneIndexTest, RectQueriesContainOrIntersect)
{
    using V = std::vector<MoGraphicsItem *>;
    EXPECT_EQ(list(index.items(MoRectF(40, 40, 60, 60), 1, 1)), (V{upper, lower, front, back}));
    // Contain mode: only items wholly inside, and never an item whose own rect is the query.
    EXPECT_EQ(list(index.items(MoRectF(45, 45, 60, 60), 0, 1)), (V{upper, lower}));
    EXPECT_EQ(list(index.items(MoRectF(-1, -1, 102, 102), 2, 1)), (V{upper, lower, back}));
    const MoRectF ownRect = lower->boundingRect();
    EXPECT_EQ(list(index.items(ownRect, 0, 1)), V{});
}

TEST_F(SceneIndexTest, AllItemsAndTopLevelInStackingOrder)
{
    using V = std::vector<MoGraphicsItem *>;
    EXPECT_EQ(list(index.allItems(1)), (V{upper, lower, front, outside, back}));
    EXPECT_EQ(list(index.estimateTopLevelItems(MoRectF(), 1)), (V{front, back}));
    EXPECT_EQ(list(index.estimateTopLevelItems(MoRectF(), 0)), (V{back, front}));
    index.removeItem(lower);
    index.removeItem(nullptr);
    index.addItem(nullptr);
    EXPECT_EQ(index.allItems(0).size(), 4);
    index.clear();
    EXPECT_TRUE(index.allItems(1).isEmpty());
}

} // namespace
