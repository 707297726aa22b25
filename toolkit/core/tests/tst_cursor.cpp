#include "toolkit/core/mocursor.h"
#include "toolkit/core/mocursormanager.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

HCURSOR standard(LPCWSTR id)
{
    return static_cast<HCURSOR>(
        LoadImageW(nullptr, id, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

TEST(Cursor, ShapesMapToTheSystemCursors)
{
    const struct
    {
        MoCursorShape shape;
        LPCWSTR id;
    } cases[] = {{0, IDC_ARROW},   {3, IDC_WAIT},        {4, IDC_IBEAM},  {5, IDC_SIZENS},
                 {6, IDC_SIZEWE},  {7, IDC_SIZENESW},    {8, IDC_SIZENWSE}, {9, IDC_SIZEALL},
                 {12, IDC_ARROW},  {13, IDC_HAND},       {14, IDC_NO},    {16, IDC_APPSTARTING},
                 {99, IDC_ARROW},  {-1, IDC_ARROW}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shape);
        EXPECT_EQ(systemCursorForShape(c.shape), standard(c.id));
    }
    MoCursorManager *manager = MoCursorManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->dataForShape(24), nullptr);
    EXPECT_EQ(manager->dataForShape(25), nullptr);
    EXPECT_EQ(MoCursor(24).data(), nullptr);
}

// The toolkit shows a shape once; when something else changed the cursor, setting the
// same shape shows it again.
TEST(Cursor, SetShowsTheShapeAndNoticesChangesBehindItsBack)
{
    MoCursorManager *manager = MoCursorManager::instance();
    setCursorShape(13);
    EXPECT_EQ(GetCursor(), standard(IDC_HAND));
    EXPECT_EQ(manager->current()->shape(), 13);
    setCursorShape(13);
    EXPECT_EQ(GetCursor(), standard(IDC_HAND));
    SetCursor(standard(IDC_WAIT));
    setCursorShape(13);
    EXPECT_EQ(GetCursor(), standard(IDC_HAND));

    // No cursor: nothing current, the screen keeps what it shows.
    setCursorShape(24);
    EXPECT_EQ(manager->current(), nullptr);
    EXPECT_EQ(GetCursor(), standard(IDC_HAND));
    setCursorShape(0);
    EXPECT_EQ(GetCursor(), standard(IDC_ARROW));
}

TEST(Cursor, PushedCursorsComeBackInReverseOrder)
{
    MoCursorManager *manager = MoCursorManager::instance();
    setCursorShape(0);
    popCursor(); // empty stack: nothing happens
    EXPECT_EQ(manager->current()->shape(), 0);

    pushCursor();
    setCursorShape(13);
    pushCursor();
    setCursorShape(4);
    EXPECT_EQ(GetCursor(), standard(IDC_IBEAM));
    EXPECT_EQ(manager->savedCount(), 2);
    popCursor();
    EXPECT_EQ(GetCursor(), standard(IDC_HAND));
    popCursor();
    EXPECT_EQ(GetCursor(), standard(IDC_ARROW));
    EXPECT_EQ(manager->current()->shape(), 0);
    EXPECT_EQ(manager->savedCount(), 0);
}

// The cache keeps a shape's record after its last cursor is gone and hands it out again;
// references balance.
TEST(Cursor, RecordsStayCachedAndCountsBalance)
{
    MoCursorManager *manager = MoCursorManager::instance();
    MoCursorData *data = nullptr;
    int cached = 0;
    {
        MoCursor cursor(15);
        data = cursor.data();
        ASSERT_NE(data, nullptr);
        cached = data->count() - 1;
        MoCursor second(15);
        EXPECT_EQ(second.data(), data);
        EXPECT_EQ(data->count(), cached + 2);
    }
    EXPECT_EQ(data->count(), cached);
    EXPECT_EQ(manager->dataForShape(15), data);
    EXPECT_EQ(MoCursor(15).data(), data);
    EXPECT_EQ(data->count(), cached);
}

} // namespace
