#include "toolkit/core/mopainter.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicsrectitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moloadimage.h"

#include "tests/support/ui/gifbytes.h"
#include "toolkit/widgets/tests/widgettest.h"

namespace {

using Calls = std::vector<std::string>;

// A plain image of the given size, made once per key.
MoImage plainImage(int width, int height)
{
    char key[32];
    snprintf(key, sizeof key, "plain%dx%d.gif", width, height);
    return MoImage(MoString(key), bytesOf(makeGif(width, height, {0}, {})));
}

template <typename Item> Calls paintCalls(Item &item)
{
    RecordingEngine engine;
    MoPainter painter(&engine);
    item.paint(&painter, nullptr);
    return engine.calls;
}

class GraphicsItemsTest : public WidgetTest
{
};

} // namespace

TEST_F(GraphicsItemsTest, NinePatchPainting)
{
    struct Case
    {
        const char *what;
        int imageWidth, imageHeight;
        double width, height;
        MoMargins margins;
        bool drawCenter;
        Calls expected;
    };
    const Case cases[] = {
        {"same size as the image: 1:1 without composition",
         32,
         32,
         32,
         32,
         {12, 12, 12, 12},
         true,
         {"part 0,0 32x32 from 0,0 32x32"}},
        {"zero margins: stretched", 32, 32, 100, 50, {0, 0, 0, 0}, true, {"image 0,0 100x50"}},
        {"zero margins, fractions round half up",
         32,
         32,
         100.5,
         49.4,
         {0, 0, 0, 0},
         true,
         {"image 0,0 101x49"}},
        {"window shadow: no centre",
         32,
         32,
         640,
         480,
         {12, 12, 12, 12},
         false,
         {"border 0,0-639,479 margins 12,12,12,12"}},
        {"centre loses the first border pixel",
         32,
         32,
         100,
         60,
         {12, 12, 12, 12},
         true,
         {"border 0,0-99,59 margins 12,12,12,12", "part 12,12 76x36 from 12,12 7x7"}},
        {"no correction without right and bottom margins",
         32,
         32,
         40,
         40,
         {4, 4, 0, 0},
         true,
         {"border 0,0-39,39 margins 4,4,0,0", "part 4,4 36x36 from 4,4 28x28"}},
        {"no correction of a one-pixel centre",
         3,
         3,
         30,
         30,
         {1, 1, 1, 1},
         true,
         {"border 0,0-29,29 margins 1,1,1,1", "part 1,1 28x28 from 1,1 1x1"}},
        {"only the width differs",
         32,
         32,
         50,
         32,
         {12, 12, 12, 12},
         true,
         {"border 0,0-49,31 margins 12,12,12,12", "part 12,12 26x8 from 12,12 7x8"}},
        {"zero width draws nothing", 32, 32, 0, 40, {12, 12, 12, 12}, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MoGraphicsMarginsPixmapItem item;
        item.setImage(plainImage(c.imageWidth, c.imageHeight));
        EXPECT_EQ(item.size(), MoSizeF(c.imageWidth, c.imageHeight));
        item.setMargins(c.margins);
        item.setDrawCenter(c.drawCenter);
        item.resize(c.width, c.height);
        EXPECT_EQ(paintCalls(item), c.expected);
    }
}

TEST_F(GraphicsItemsTest, NullImagesAreEmptyAndDrawNothing)
{
    MoGraphicsMarginsPixmapItem patch;
    patch.setImage(plainImage(8, 8));
    patch.setImageUrl(MoUrl("mogui:no-such-picture.png"));
    EXPECT_TRUE(patch.image().isNull());
    EXPECT_EQ(patch.size(), MoSizeF(0, 0));
    patch.resize(20, 20);
    EXPECT_TRUE(paintCalls(patch).empty());

    MoGraphicsPixmapItem pixmap;
    pixmap.setImage(plainImage(20, 10));
    EXPECT_EQ(pixmap.boundingRect(), MoRectF(0, 0, 20, 10));
    pixmap.resize(30.6, 10.4);
    EXPECT_EQ(paintCalls(pixmap), Calls {"image 0,0 31x10"});
    pixmap.setImage(MoImage());
    EXPECT_EQ(pixmap.boundingRect(), MoRectF(0, 0, 0, 0));
    EXPECT_TRUE(paintCalls(pixmap).empty());
}

TEST_F(GraphicsItemsTest, TextItemMeasuresItsText)
{
    MoGraphicsSimpleTextItem item;
    const MoFont font;
    EXPECT_EQ(item.boundingRect(), MoRectF());
    item.setText(MoString(L"安装 "));
    const MoRectF measured = font.boundingRect(MoString(L"安装 "));
    ASSERT_GT(measured.width(), 0);
    EXPECT_EQ(item.boundingRect(), measured);
    EXPECT_EQ(paintCalls(item), Calls {"text " + rectText(measured)});

    item.setColor(MoColor(200, 0, 0));
    EXPECT_EQ(item.font().color(), MoColor(200, 0, 0));
    EXPECT_EQ(item.boundingRect(), measured);

    item.setFontSize(28);
    EXPECT_EQ(item.font().pixelSize(), 28.0);
    EXPECT_GT(item.height(), measured.height());
    MoFont small(font.family(), 9.0);
    item.setFont(small);
    EXPECT_EQ(item.boundingRect(), small.boundingRect(MoString(L"安装 ")));
    EXPECT_EQ(item.font().color(), font.color());

    item.setText(MoString());
    EXPECT_EQ(item.boundingRect(), small.boundingRect(MoString()));

    // Lines wrapped in a measured rectangle: the item keeps it and draws into it.
    const MoString lines(L"C:\\a\\first.dll\nC:\\a\\second.dll");
    const MoRectF wrapped = small.wrappedSize(lines, 60);
    item.setTextAndRect(lines, wrapped);
    EXPECT_EQ(item.text(), lines);
    EXPECT_EQ(item.boundingRect(), wrapped);
    EXPECT_GT(wrapped.height(), small.boundingRect(MoString(L"C:")).height());
    EXPECT_EQ(paintCalls(item), Calls {"text " + rectText(wrapped)});
}

TEST_F(GraphicsItemsTest, RectItemFillsWhite)
{
    MoGraphicsRectItem item;
    item.setBoundingRect(MoRectF(1, 2, 30, 40));
    EXPECT_EQ(paintCalls(item), Calls {"fill 1,2 30x40 #ffffffff"});
}

TEST_F(GraphicsItemsTest, LoadImageCachesAddressesWithData)
{
    const MoImage shadow = loadImage(MoUrl("mogui:shadow.png"));
    ASSERT_FALSE(shadow.isNull());
    EXPECT_TRUE(MoImage::isCached(MoUrl("mogui:shadow.png").toString()));
    EXPECT_EQ(loadImage(MoUrl("mogui:shadow.png")).serialId(), shadow.serialId());

    EXPECT_TRUE(loadImage(MoUrl("mogui:missing.png")).isNull());
    EXPECT_FALSE(MoImage::isCached(MoUrl("mogui:missing.png").toString()));
}
