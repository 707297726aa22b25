#include "toolkit/core/moanchors.h"
#include "toolkit/core/moimagepaintengine.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moimagewidget.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/moloadimage.h"
#include "toolkit/widgets/moprogressbar.h"

#include "toolkit/widgets/tests/widgettest.h"

#include <gdiplus.h>

namespace {

class SmallWidgetsTest : public WidgetTest
{
};

} // namespace

TEST_F(SmallWidgetsTest, LabelFitsItsTextWithTwoPixelsAround)
{
    MoLabel label;
    EXPECT_EQ(label.name(), MoString(L"label"));
    EXPECT_FALSE(label.testFlag(MoGraphicsItem::ItemIsFocusable | MoGraphicsItem::ItemAcceptsHover
                                | MoGraphicsItem::ItemStopsClickFocus
                                | MoGraphicsItem::ItemStopsMouseSearch));
    EXPECT_EQ(label.focusPolicy(), 0);
    EXPECT_EQ(label.acceptedMouseButtons(), 0u);
    label.setText(MoString(L"正在安装"));
    const MoGraphicsSimpleTextItem *text = label.textItem();
    ASSERT_GT(text->width(), 0);
    EXPECT_EQ(label.size(), MoSizeF(text->width() + 4, text->height() + 4));
    EXPECT_DOUBLE_EQ(text->x(), 2);
    EXPECT_DOUBLE_EQ(text->y(), 2);
}

TEST_F(SmallWidgetsTest, ProgressBarWidthFollowsTheValue)
{
    MoProgressBar bar;
    EXPECT_EQ(bar.name(), MoString(L"progressBar"));
    EXPECT_EQ(bar.size(), MoSizeF(120, 22));
    EXPECT_EQ(bar.background()->margins(), MoMargins(3, 3, 3, 3));
    EXPECT_EQ(bar.background()->currentImage().serialId(),
              loadImage(MoUrl("mogui:edit_normal.png")).serialId());
    bar.setBarImage(MoString(L"mogui:slider_pressdown.png"));
    EXPECT_EQ(bar.bar()->margins(), MoMargins(1, 0, 10, 0));
    EXPECT_EQ(bar.bar()->height(), loadImage(MoUrl("mogui:slider_pressdown.png")).size().height());
    EXPECT_EQ(bar.bar()->width(), 0);

    const struct
    {
        double value, stored, width;
    } cases[] = {{0.5, 0.5, 58}, {1.0, 1.0, 116}, {2.0, 1.0, 116}, {-1, 0, 0}, {0.333, 0.333, 38}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        bar.setValue(c.value);
        EXPECT_EQ(bar.value(), c.stored);
        EXPECT_EQ(bar.bar()->width(), c.width);
    }
    bar.setValue(0.5);
    bar.resize(220, 22);
    EXPECT_EQ(bar.bar()->width(), 108);
    bar.setBarMargins(10, 2, 10, 2);
    EXPECT_EQ(bar.bar()->width(), 100);

    // Narrower than its margins: the bar stays as it was.
    bar.resize(15, 22);
    EXPECT_EQ(bar.bar()->width(), 100);
}

TEST_F(SmallWidgetsTest, ImageWidgetFitsItsPicture)
{
    MoImageWidget widget;
    EXPECT_EQ(widget.name(), MoString(L"imagewidget"));
    EXPECT_EQ(widget.background()->margins(), MoMargins(6, 6, 6, 6));
    EXPECT_EQ(widget.imageItem(), nullptr);
    widget.setImage(MoUrl("mogui:icon.png"));
    const MoSize picture = loadImage(MoUrl("mogui:icon.png")).size();
    ASSERT_NE(widget.imageItem(), nullptr);
    EXPECT_EQ(widget.imageItem()->name(), MoString(L"image"));
    EXPECT_EQ(widget.size(), MoSizeF(picture.width() + 4, picture.height() + 4));
    EXPECT_EQ(widget.imageItem()->geometry(), MoRectF(2, 2, picture.width(), picture.height()));
}

// A text in a family the machine lacks (the windows name Chinese families that a system
// may not have) is measured and drawn in the fallback family: the label keeps a size and
// shows its text.
TEST_F(SmallWidgetsTest, ALabelInAFamilyThatIsNotInstalledShowsItsText)
{
    MoLabel label;
    label.textItem()->setFont(MoFont(MoString(L"No Such Family 5e9c"), 16.0));
    label.setText(MoString(L"安装 Setup"));
    const MoGraphicsSimpleTextItem *text = label.textItem();
    EXPECT_GT(text->width(), 40);
    EXPECT_GT(text->height(), 10);
    EXPECT_EQ(label.size(), MoSizeF(text->width() + 4, text->height() + 4));

    MoImagePaintEngine engine(
        MoSize(static_cast<int>(label.width()), static_cast<int>(label.height())));
    MoPainter painter(&engine);
    label.textItem()->paint(&painter, nullptr);
    int drawn = 0;
    for (int y = 0; y < static_cast<int>(label.height()); ++y)
        for (int x = 0; x < static_cast<int>(label.width()); ++x) {
            Gdiplus::ARGB pixel = 0;
            Gdiplus::DllExports::GdipBitmapGetPixel(engine.bitmap(), x, y, &pixel);
            drawn += (pixel >> 24) != 0;
        }
    EXPECT_GT(drawn, 40) << "pixels of the text";
}
