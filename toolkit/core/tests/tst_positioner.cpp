#include "toolkit/core/moanchors.h"
#include "toolkit/core/mocolumnpositioner.h"
#include "toolkit/core/morowpositioner.h"

#include <gtest/gtest.h>

namespace {

MoGraphicsItem *child(MoGraphicsItem *parent, double x, double y, double width, double height)
{
    MoGraphicsItem *item = new MoGraphicsItem(parent);
    item->setGeometry(x, y, width, height);
    return item;
}

TEST(ColumnPositioner, StacksVisibleChildrenWithSpacing)
{
    MoColumnPositioner *column = new MoColumnPositioner;
    EXPECT_TRUE(column->testFlag(MoGraphicsItem::ItemHasNoContents));
    column->setSpacing(4);
    MoGraphicsItem *a = child(column, 7, 50, 10, 20);
    MoGraphicsItem *empty = child(column, 0, 0, 5, 0);
    MoGraphicsItem *c = child(column, 3, 9, 40, 30);
    EXPECT_DOUBLE_EQ(a->y(), 0);
    EXPECT_DOUBLE_EQ(c->y(), 24);
    EXPECT_DOUBLE_EQ(a->x(), 7); // the other axis is never touched
    EXPECT_DOUBLE_EQ(c->x(), 3);
    EXPECT_DOUBLE_EQ(column->height(), 54);
    EXPECT_DOUBLE_EQ(column->width(), 40);

    // Hiding closes the gap at once, showing opens it again.
    a->setVisible(false);
    EXPECT_DOUBLE_EQ(c->y(), 0);
    EXPECT_DOUBLE_EQ(column->height(), 30);
    a->setVisible(true);
    EXPECT_DOUBLE_EQ(c->y(), 24);
    // A child that grows pushes the next one down.
    a->setHeight(40);
    EXPECT_DOUBLE_EQ(c->y(), 44);
    empty->setHeight(6);
    EXPECT_DOUBLE_EQ(empty->y(), 44);
    EXPECT_DOUBLE_EQ(c->y(), 54);
    EXPECT_DOUBLE_EQ(column->height(), 84);

    // A destroyed child leaves no gap.
    delete empty;
    EXPECT_DOUBLE_EQ(c->y(), 44);
    delete column;
}

TEST(ColumnPositioner, AllHiddenGivesMinusSpacing)
{
    MoColumnPositioner *column = new MoColumnPositioner;
    column->setSpacing(6);
    child(column, 0, 0, 10, 10)->setVisible(false);
    child(column, 0, 0, 10, 10)->setVisible(false);
    EXPECT_DOUBLE_EQ(column->height(), -6);
    delete column;
}

TEST(RowPositioner, LinesChildrenUpAndKeepsTheirY)
{
    MoRowPositioner *row = new MoRowPositioner;
    row->setSpacing(2);
    MoGraphicsItem *a = child(row, 30, 5, 10, 8);
    MoGraphicsItem *b = child(row, 0, 9, 20, 12);
    EXPECT_DOUBLE_EQ(a->x(), 0);
    EXPECT_DOUBLE_EQ(b->x(), 12);
    EXPECT_DOUBLE_EQ(a->y(), 5);
    EXPECT_DOUBLE_EQ(b->y(), 9);
    EXPECT_DOUBLE_EQ(row->width(), 32);
    EXPECT_DOUBLE_EQ(row->height(), 12);

    // A child taken out is forgotten and no longer watched; the rest closes up.
    a->setParentItem(nullptr);
    EXPECT_EQ(a->changeListenerCount(), 0);
    EXPECT_DOUBLE_EQ(b->x(), 0);
    a->setWidth(99);
    EXPECT_DOUBLE_EQ(b->x(), 0);
    delete a;
    delete row;
}

// The report never makes anchors for a child and never changes the ones it finds.
TEST(Positioners, AnchorConflictsAreOnlyReported)
{
    MoColumnPositioner *column = new MoColumnPositioner;
    MoGraphicsItem *plain = child(column, 0, 0, 10, 10);
    MoGraphicsItem *anchored = child(column, 0, 0, 10, 10);
    column->reportConflictingAnchors();
    EXPECT_FALSE(plain->hasAnchors());
    anchored->anchors()->setTop(MoAnchorLine(column, MoAnchorLine::Top));
    column->reportConflictingAnchors();
    EXPECT_EQ(anchored->anchors()->usedLines(), MoAnchorLine::Top);
    delete column;
}

TEST(Positioners, RecordsAndFactories)
{
    for (const MoClassInfo *info : {MoBasePositioner::staticClassInfo(),
                                    MoColumnPositioner::staticClassInfo(),
                                    MoRowPositioner::staticClassInfo()}) {
        MoRttiObject *made = info->createInstance();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->classInfo(), info);
        delete made;
    }
    EXPECT_TRUE(MoRowPositioner::staticClassInfo()->inherits(MoGraphicsItem::staticClassInfo()));
}

} // namespace
