#include "toolkit/core/moanchors.h"
#include "toolkit/core/mographicsitem.h"

#include <gtest/gtest.h>

namespace {

// A parent 200 x 100 with a sibling and the anchored item inside.
class AnchorsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_parent = new MoGraphicsItem;
        m_parent->resize(200, 100);
        m_sibling = new MoGraphicsItem(m_parent);
        m_sibling->setGeometry(10, 20, 30, 40);
        m_item = new MoGraphicsItem(m_parent);
        m_item->resize(101, 11);
        m_anchors = m_item->anchors();
    }
    void TearDown() override { delete m_parent; }

    MoGraphicsItem *m_parent = nullptr;
    MoGraphicsItem *m_sibling = nullptr;
    MoGraphicsItem *m_item = nullptr;
    MoAnchors *m_anchors = nullptr;
};

TEST_F(AnchorsTest, CentredHorizontallyInTheParent)
{
    m_anchors->setHorizontalCenter(MoAnchorLine(m_parent, MoAnchorLine::HCenter));
    EXPECT_DOUBLE_EQ(m_item->x(), 49); // 100 - 51: odd widths round their half up
    m_anchors->setHorizontalCenterOffset(4);
    EXPECT_DOUBLE_EQ(m_item->x(), 53);
}

TEST_F(AnchorsTest, StretchedBetweenTheParentsEdgesAndFollowingItsSize)
{
    m_anchors->setLeftMargin(5);
    m_anchors->setRightMargin(7);
    m_anchors->setLeft(MoAnchorLine(m_parent, MoAnchorLine::Left));
    m_anchors->setRight(MoAnchorLine(m_parent, MoAnchorLine::Right));
    EXPECT_DOUBLE_EQ(m_item->x(), 5);
    EXPECT_DOUBLE_EQ(m_item->width(), 188);
    m_parent->resize(300, 100);
    EXPECT_DOUBLE_EQ(m_item->width(), 288);
    // A parent that only moves changes nothing in its own coordinates.
    m_parent->setPos(50, 50);
    EXPECT_DOUBLE_EQ(m_item->x(), 5);
    EXPECT_DOUBLE_EQ(m_item->width(), 288);
}

TEST_F(AnchorsTest, FollowsASiblingsEdges)
{
    m_anchors->setLeftMargin(3);
    m_anchors->setLeft(MoAnchorLine(m_sibling, MoAnchorLine::Right));
    EXPECT_DOUBLE_EQ(m_item->x(), 10 + 30 + 3);
    m_anchors->setTop(MoAnchorLine(m_sibling, MoAnchorLine::Bottom));
    EXPECT_DOUBLE_EQ(m_item->y(), 60);
    m_sibling->setPos(20, 0);
    EXPECT_DOUBLE_EQ(m_item->x(), 53);
    EXPECT_DOUBLE_EQ(m_item->y(), 40);
    m_sibling->resize(50, 10);
    EXPECT_DOUBLE_EQ(m_item->x(), 73);
    EXPECT_DOUBLE_EQ(m_item->y(), 10);
    // Each target is watched once, however many slots name it.
    EXPECT_EQ(m_sibling->changeListenerCount(), 1);
}

TEST_F(AnchorsTest, RightAndBottomTakeTheItemsSize)
{
    m_anchors->setRightMargin(2);
    m_anchors->setBottomMargin(4);
    m_anchors->setRight(MoAnchorLine(m_parent, MoAnchorLine::Right));
    m_anchors->setBottom(MoAnchorLine(m_parent, MoAnchorLine::Bottom));
    EXPECT_DOUBLE_EQ(m_item->x(), 200 - 101 - 2);
    EXPECT_DOUBLE_EQ(m_item->y(), 100 - 11 - 4);
    EXPECT_EQ(m_anchors->right(), MoAnchorLine(m_parent, MoAnchorLine::Right));
}

// Refused requests change nothing.
TEST_F(AnchorsTest, InvalidRequestsAreIgnored)
{
    MoGraphicsItem *grandchild = new MoGraphicsItem(m_sibling);
    MoGraphicsItem *stranger = new MoGraphicsItem;
    const MoAnchorLine refused[] = {
        MoAnchorLine(nullptr, MoAnchorLine::Left),
        MoAnchorLine(m_parent, MoAnchorLine::Top),
        MoAnchorLine(grandchild, MoAnchorLine::Left),
        MoAnchorLine(stranger, MoAnchorLine::Left),
        MoAnchorLine(m_item, MoAnchorLine::Left),
    };
    for (const MoAnchorLine &line : refused) {
        m_anchors->setLeft(line);
        EXPECT_EQ(m_anchors->usedLines(), 0);
        EXPECT_EQ(m_anchors->anchor(MoAnchorLine::Left), MoAnchorLine());
    }
    // The slot's own value again, and an empty line on an empty slot: nothing happens.
    m_anchors->setLeft(MoAnchorLine());
    EXPECT_EQ(m_anchors->usedLines(), 0);

    m_anchors->setLeft(MoAnchorLine(m_parent, MoAnchorLine::Left));
    m_anchors->setRight(MoAnchorLine(m_parent, MoAnchorLine::Right));
    m_anchors->setHorizontalCenter(MoAnchorLine(m_parent, MoAnchorLine::HCenter));
    EXPECT_EQ(m_anchors->usedLines(), MoAnchorLine::Left | MoAnchorLine::Right);

    m_anchors->setTop(MoAnchorLine(m_parent, MoAnchorLine::Top));
    m_anchors->setBaseline(MoAnchorLine(m_sibling, MoAnchorLine::Baseline));
    EXPECT_EQ(m_anchors->usedLines(), MoAnchorLine::Left | MoAnchorLine::Right | MoAnchorLine::Top);

    m_anchors->setFill(grandchild);
    m_anchors->setCenterIn(stranger);
    EXPECT_EQ(m_anchors->fill(), nullptr);
    EXPECT_EQ(m_anchors->centerIn(), nullptr);
    delete stranger;
}

TEST_F(AnchorsTest, CommonMarginOnlyChangesMarginsThatFollowIt)
{
    m_anchors->setLeftMargin(2);
    m_anchors->setMargins(4);
    EXPECT_DOUBLE_EQ(m_anchors->leftMargin(), 2);
    EXPECT_DOUBLE_EQ(m_anchors->rightMargin(), 4);
    EXPECT_DOUBLE_EQ(m_anchors->topMargin(), 4);
    EXPECT_DOUBLE_EQ(m_anchors->bottomMargin(), 4);
    m_anchors->setTopMargin(9);
    m_anchors->setMargins(6);
    EXPECT_DOUBLE_EQ(m_anchors->leftMargin(), 2);
    EXPECT_DOUBLE_EQ(m_anchors->rightMargin(), 6);
    EXPECT_DOUBLE_EQ(m_anchors->topMargin(), 9);
    EXPECT_DOUBLE_EQ(m_anchors->bottomMargin(), 6);
}

TEST_F(AnchorsTest, FillAndCentreIn)
{
    m_anchors->setMargins(5);
    m_anchors->setFill(m_parent);
    EXPECT_EQ(m_item->geometry(), MoRectF(5, 5, 190, 90));
    m_parent->resize(100, 50);
    EXPECT_EQ(m_item->geometry(), MoRectF(5, 5, 90, 40));
    m_anchors->setFill(m_sibling);
    EXPECT_EQ(m_item->geometry(), MoRectF(15, 25, 20, 30));
    m_anchors->setFill(nullptr);
    EXPECT_EQ(m_sibling->changeListenerCount(), 0);

    m_item->resize(11, 11);
    m_anchors->setCenterIn(m_sibling); // 30 x 40 at (10, 20)
    EXPECT_DOUBLE_EQ(m_item->x(), 10 + 15 - 6);
    EXPECT_DOUBLE_EQ(m_item->y(), 20 + 20 - 6);
}

// A target that goes away drops out of every slot; the item keeps its geometry.
TEST_F(AnchorsTest, DestroyedTargetIsForgotten)
{
    m_anchors->setLeft(MoAnchorLine(m_sibling, MoAnchorLine::Right));
    m_anchors->setTop(MoAnchorLine(m_sibling, MoAnchorLine::Top));
    const MoRectF before = m_item->geometry();
    delete m_sibling;
    m_sibling = nullptr;
    EXPECT_EQ(m_anchors->usedLines(), 0);
    EXPECT_EQ(m_anchors->anchor(MoAnchorLine::Left), MoAnchorLine());
    EXPECT_EQ(m_item->geometry(), before);
    m_parent->resize(400, 400);
    EXPECT_EQ(m_item->geometry(), before);
}

// Two siblings tied to each other's edges: the re-entry counters stop the loop. Each
// update puts one item right of the other, so at the end the last one updated sits exactly
// against the other and both have moved right; no update goes on after the call returns.
TEST_F(AnchorsTest, AnchorLoopsEnd)
{
    const auto oneAnchorHolds = [this] {
        return m_item->x() == m_sibling->x() + m_sibling->width()
            || m_sibling->x() == m_item->x() + m_item->width();
    };
    m_anchors->setLeft(MoAnchorLine(m_sibling, MoAnchorLine::Right));
    EXPECT_DOUBLE_EQ(m_item->x(), 40); // 10 + 30
    m_sibling->anchors()->setLeft(MoAnchorLine(m_item, MoAnchorLine::Right));
    EXPECT_TRUE(oneAnchorHolds());
    EXPECT_GT(m_sibling->x(), 141); // beyond the first step: 40 + 101
    const double itemAfterLoop = m_item->x();
    const double siblingAfterLoop = m_sibling->x();
    m_sibling->setWidth(35);
    EXPECT_TRUE(oneAnchorHolds());
    EXPECT_GT(m_item->x(), itemAfterLoop);
    EXPECT_GT(m_sibling->x(), siblingAfterLoop);
    EXPECT_DOUBLE_EQ(m_sibling->width(), 35);
    EXPECT_DOUBLE_EQ(m_item->width(), 101);
}

// The item owns its anchors: made once, gone with the item or on request, and the
// targets they watched are left.
TEST_F(AnchorsTest, OwnedByTheItem)
{
    EXPECT_EQ(m_item->anchors(), m_anchors);
    m_anchors->setLeft(MoAnchorLine(m_sibling, MoAnchorLine::Right));
    EXPECT_EQ(m_sibling->changeListenerCount(), 1);
    m_item->removeAnchors();
    EXPECT_EQ(m_sibling->changeListenerCount(), 0);
    m_item->anchors()->setTop(MoAnchorLine(m_sibling, MoAnchorLine::Bottom));
    EXPECT_EQ(m_sibling->changeListenerCount(), 1);
    delete m_item;
    EXPECT_EQ(m_sibling->changeListenerCount(), 0);
    m_sibling->resize(5, 5);
}

TEST(AnchorLines, IndexAndLineConvert)
{
    const int lines[] = {0x01, 0x02, 0x04, 0x08, 0x20, 0x10, 0x40};
    for (int index = 0; index < 7; ++index) {
        EXPECT_EQ(MoAnchors::lineOfIndex(index), lines[index]);
        EXPECT_EQ(MoAnchors::indexOfLine(lines[index]), index);
    }
    EXPECT_EQ(MoAnchors::lineOfIndex(7), 0x31);
    EXPECT_EQ(MoAnchors::lineOfIndex(-1), 0x31);
    EXPECT_EQ(MoAnchors::indexOfLine(0x03), 8);
    EXPECT_EQ(MoAnchors::indexOfLine(0), 8);
}

} // namespace
