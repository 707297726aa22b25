#include "toolkit/core/moanchors.h"
#include "toolkit/core/modefaultitemeventhandler.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mopushbutton.h"
#include "toolkit/widgets/moscrollarea.h"
#include "toolkit/widgets/moscrollbar.h"

#include "toolkit/widgets/tests/widgettest.h"

namespace {

// An area of the given size holding content of the given size with 4-pixel gaps.
struct Fixture
{
    MoScrollArea area;
    MoGraphicsItem *content = new MoGraphicsItem;

    Fixture(double areaWidth, double areaHeight, double contentWidth, double contentHeight)
    {
        area.resize(areaWidth, areaHeight);
        content->resize(contentWidth, contentHeight);
        content->setFlag(MoGraphicsItem::ItemClipsChildrenToShape);
        content->anchors()->setMargins(4);
        area.setContentItem(content);
    }
};

bool overlaps(const MoGraphicsItem *a, const MoGraphicsItem *b)
{
    const MoRectF r = a->geometry(), s = b->geometry();
    return r.x() < s.x() + s.width() && s.x() < r.x() + r.width() && r.y() < s.y() + s.height()
        && s.y() < r.y() + r.height();
}

class ScrollAreaTest : public WidgetTest
{
};

} // namespace

TEST_F(ScrollAreaTest, BarsAppearAndVanishWithTheContentSize)
{
    Fixture f(200, 100, 150, 300);
    EXPECT_EQ(f.area.name(), MoString(L"scrollarea"));
    EXPECT_EQ(f.content->parentItem(), &f.area);
    EXPECT_EQ(f.content->zValue(), -1);
    MoScrollBar *vertical = f.area.verticalScrollBar();
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->name(), MoString(L"verticalscroll"));
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_EQ(f.area.horizontalScrollBar(), nullptr);
    EXPECT_EQ(vertical->geometry(), MoRectF(200 - 2 - vertical->width(), 1, vertical->width(), 98));
    EXPECT_GT(vertical->width(), 0);

    // Too wide as well: both bars, side by side.
    f.content->resize(400, 300);
    MoScrollBar *horizontal = f.area.horizontalScrollBar();
    ASSERT_NE(horizontal, nullptr);
    EXPECT_TRUE(horizontal->isVisible() && vertical->isVisible());
    EXPECT_GT(horizontal->height(), 0);
    EXPECT_FALSE(overlaps(horizontal, vertical));
    EXPECT_DOUBLE_EQ(horizontal->x() + horizontal->width(), vertical->x() - 1);
    EXPECT_DOUBLE_EQ(horizontal->y() + horizontal->height(), 100 - 2);
    EXPECT_EQ(f.area.focusProxy(), horizontal);

    // Fits again: the bars hide, the content sits at its gaps unclipped.
    f.content->resize(50, 50);
    EXPECT_FALSE(vertical->isVisible());
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_EQ(f.content->pos(), MoPointF(4, 4));
    EXPECT_EQ(f.content->clipRect(), f.content->boundingRect());

    // Taller only: the vertical bar comes back over the whole height.
    f.content->resize(50, 500);
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_DOUBLE_EQ(vertical->y() + vertical->height(), 99);
}

TEST_F(ScrollAreaTest, HiddenBarsStayHiddenAndTheAreaStillScrolls)
{
    Fixture f(200, 100, 150, 300);
    ASSERT_TRUE(f.area.verticalScrollBar()->isVisible());
    f.area.setScrollBarsHidden(true);
    EXPECT_FALSE(f.area.verticalScrollBar()->isVisible());
    f.content->resize(400, 500);
    EXPECT_FALSE(f.area.verticalScrollBar()->isVisible());
    EXPECT_EQ(f.area.horizontalScrollBar(), nullptr);
    f.area.scrollVertically(1.0);
    EXPECT_DOUBLE_EQ(f.content->y() + f.content->height(), 100 - 4);
    f.area.setScrollBarsHidden(false);
    EXPECT_TRUE(f.area.verticalScrollBar()->isVisible());
    EXPECT_TRUE(f.area.horizontalScrollBar()->isVisible());
}

TEST_F(ScrollAreaTest, WheelAndTrackStepByATenth)
{
    Fixture f(200, 100, 150, 300);
    MoScrollBar *bar = f.area.verticalScrollBar();
    ASSERT_NE(bar, nullptr);
    const double extent = 4 + 300 + 4;
    f.area.wheel(true);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(f.content->y(), 4);
    f.area.wheel(false);
    EXPECT_DOUBLE_EQ(bar->value(), 0.1);
    EXPECT_DOUBLE_EQ(f.content->y(), 4 + (100 - extent) * 0.1);
    // The content is clipped to the viewport, in its own coordinates.
    const MoRectF clip = f.content->clipRect();
    EXPECT_DOUBLE_EQ(clip.y(), -(100 - extent) * 0.1);
    EXPECT_DOUBLE_EQ(clip.height(), 100 - 8);
    EXPECT_DOUBLE_EQ(clip.width(), 150);
    EXPECT_DOUBLE_EQ(bar->thumb()->y(), bar->trackLength() * 0.1);

    const double thumbTop = bar->thumb()->y();
    bar->trackClicked(MoPointF(4, thumbTop + bar->thumb()->height() + 1));
    EXPECT_DOUBLE_EQ(bar->value(), 0.2);
    bar->trackClicked(MoPointF(4, bar->thumb()->y() - 1));
    EXPECT_DOUBLE_EQ(bar->value(), 0.1);
    bar->trackClicked(MoPointF(4, bar->thumb()->y() + 2));
    EXPECT_DOUBLE_EQ(bar->value(), 0.1);

    bar->setValue(1.0);
    EXPECT_DOUBLE_EQ(f.content->y(), 4 + 100 - extent);
    f.area.wheel(false);
    EXPECT_EQ(bar->value(), 1.0);
}

TEST_F(ScrollAreaTest, ValuesOutsideTheRange)
{
    MoScrollBar bar;
    for (int orientation : {0, 3, -1}) {
        bar.setOrientation(MoScrollBar::Orientation(orientation));
        EXPECT_EQ(bar.orientation(), MoScrollBar::Vertical) << "orientation " << orientation << " is ignored";
    }
    EXPECT_EQ(bar.orientation(), MoScrollBar::Vertical);
    EXPECT_EQ(bar.step(), 0.1);
    EXPECT_EQ(bar.thumb()->name(), MoString(L"thumb"));
    EXPECT_TRUE(bar.thumb()->testFlag(MoGraphicsItem::ItemAcceptsDrags));
    EXPECT_EQ(bar.thumb()->focusProxy(), &bar);
    EXPECT_EQ(bar.thumb()->height(), 50);
    bar.resize(bar.width(), 250);
    EXPECT_EQ(bar.trackLength(), 200);

    bar.setValue(1.5);
    EXPECT_EQ(bar.value(), 1.5);
    bar.stepForward(0.1);
    EXPECT_EQ(bar.value(), 1.5);
    bar.stepBack(0.1);
    EXPECT_EQ(bar.value(), 1.0);
    bar.setValue(-0.5);
    bar.stepBack(0.1);
    EXPECT_EQ(bar.value(), -0.5);
    bar.stepForward(0.1);
    EXPECT_EQ(bar.value(), 0.0);

    // Dragging the thumb by the whole track moves the value by 1.
    bar.dragThumb(MoPointF(0, 200));
    EXPECT_EQ(bar.value(), 1.0);
    EXPECT_EQ(bar.thumb()->y(), 200);
    bar.dragThumb(MoPointF(0, -100));
    EXPECT_EQ(bar.value(), 0.5);
    EXPECT_EQ(bar.pixelsToValue(0), 0);
    bar.resize(bar.width(), 50);
    EXPECT_EQ(bar.pixelsToValue(10), 0);
}

// --- real mouse messages sent to a real window -----------------------------------------

TEST_F(WidgetWindowTest, WheelTrackClicksAndThumbDragsScrollTheArea)
{
    MoScrollArea *area = add(new MoScrollArea, MoPointF(20, 20));
    area->resize(200, 100);
    auto *content = new MoGraphicsItem;
    content->setEventHandler(new MoDefaultItemEventHandler(content));
    content->setFlag(MoGraphicsItem::ItemIsFocusable);
    content->setFocusPolicy(MoGraphicsItem::ClickFocus);
    content->resize(150, 300);
    content->anchors()->setMargins(4);
    area->setContentItem(content);
    MoScrollBar *bar = area->verticalScrollBar();
    ASSERT_NE(bar, nullptr);
    const double extent = 4 + 300 + 4;
    const auto toScene = [](const MoGraphicsItem *item, double x, double y) {
        const MoPointF p = item->mapToScene(MoPointF(x, y));
        return std::make_pair(static_cast<int>(p.x()), static_cast<int>(p.y()));
    };

    // The wheel scrolls what the pointer is over, with nothing focused: the content ...
    ASSERT_EQ(scene.focusItem(), nullptr);
    wheel(60, 60, -120);
    EXPECT_DOUBLE_EQ(bar->value(), 0.1);
    EXPECT_DOUBLE_EQ(content->y(), 4 + (100 - extent) * 0.1);
    wheel(60, 60, 120);
    wheel(60, 60, 120);
    EXPECT_DOUBLE_EQ(bar->value(), 0.0) << "wheel up at the top changes nothing";
    // ... the gap between the area's edge and the content, and the bar's thumb ...
    wheel(22, 60, -120);
    EXPECT_DOUBLE_EQ(bar->value(), 0.1);
    const auto onThumb = toScene(bar->thumb(), bar->thumb()->width() / 2, 10);
    wheel(onThumb.first, onThumb.second, -120);
    EXPECT_DOUBLE_EQ(bar->value(), 0.2);
    // ... and the keys, once the bar has the focus.
    area->setFocus();
    ASSERT_EQ(scene.focusItem(), bar);
    const struct {
        int key;
        double value;
    } keys[] = {{VK_DOWN, 0.3}, {VK_UP, 0.2}, {VK_RIGHT, 0.2}, {VK_END, 1.0},
                {VK_PRIOR, 1.0 - 100 / (extent - 100)}, {VK_HOME, 0.0}, {VK_NEXT, 100 / (extent - 100)}};
    for (const auto &k : keys) {
        SendMessageW(hwnd, WM_KEYDOWN, k.key, 1);
        EXPECT_DOUBLE_EQ(bar->value(), k.value) << k.key;
    }
    bar->setValue(0);

    // A click on the track beside the thumb steps towards it.
    const auto below = toScene(bar, bar->width() / 2, bar->thumb()->height() + 5);
    click(below.first, below.second);
    EXPECT_DOUBLE_EQ(bar->value(), 0.1);
    wheel(60, 60, -120);
    EXPECT_DOUBLE_EQ(bar->value(), 0.2);
    const auto above = toScene(bar, bar->width() / 2, 1);
    click(above.first, above.second);
    EXPECT_DOUBLE_EQ(bar->value(), 0.1);
    click(bar->thumb());
    EXPECT_DOUBLE_EQ(bar->value(), 0.1) << "a click on the thumb is no track click";
    bar->setValue(0);

    // Dragging the thumb by half the track: half way, and the thumb is not moved by the drag itself.
    const double track = bar->trackLength();
    ASSERT_GT(track, 20);
    const int step = static_cast<int>(track / 4);
    const auto grip = toScene(bar->thumb(), bar->thumb()->width() / 2, 10);
    move(grip.first, grip.second);
    press(grip.first, grip.second);
    move(grip.first, grip.second + step);
    move(grip.first, grip.second + 2 * step);
    release(grip.first, grip.second + 2 * step);
    EXPECT_DOUBLE_EQ(bar->value(), 2 * step / track);
    EXPECT_DOUBLE_EQ(bar->thumb()->y(), track * bar->value());
    EXPECT_DOUBLE_EQ(content->y(), 4 + (100 - extent) * bar->value());
}
