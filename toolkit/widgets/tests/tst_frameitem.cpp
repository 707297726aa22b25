#include "toolkit/core/moabstractanimation.h"
#include "toolkit/core/moanchors.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/mopropertyanimation.h"
#include "toolkit/widgets/moframeticker.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mowidgetitem.h"

#include "tests/support/ui/gifbytes.h"
#include "toolkit/widgets/tests/widgettest.h"

namespace {

MoImage gifImage(const char *key, const std::vector<int> &colours, const std::vector<int> &delays)
{
    return MoImage(MoString(key), bytesOf(makeGif(4, 4, colours, delays)));
}

// One plain image per state, told apart by their serial ids.
struct StateImages
{
    MoImage images[5]
        = {gifImage("n.gif", {0}, {}), gifImage("h.gif", {1}, {}), gifImage("p.gif", {2}, {}),
           gifImage("f.gif", {3}, {}), gifImage("d.gif", {0}, {})};
};

MoPropertyAnimation *fadeOf(MoGraphicsItem *item)
{
    return item->animationCount() == 1 ? moCast<MoPropertyAnimation>(item->animations()[0])
                                       : nullptr;
}

class FrameItemTest : public WidgetTest
{
};

} // namespace

TEST_F(FrameItemTest, StateInForceFallsThroughStatesWithoutImage)
{
    const StateImages set;
    struct Case
    {
        const char *what;
        std::vector<int> withImages;
        bool hovered, pressed, focused;
        int expected; // -1: null image
    };
    const Case cases[] = {
        {"nothing at all", {}, true, true, true, -1},
        {"normal only: every state shows it", {0}, true, true, true, 0},
        {"pressed beats focus and hover", {0, 1, 2, 3}, true, true, true, 2},
        {"focus beats hover", {0, 1, 2, 3}, true, false, true, 3},
        {"hover", {0, 1, 2, 3}, true, false, false, 1},
        {"pressed without its image shows hover", {0, 1}, true, true, false, 1},
        {"disabled image is not in force without the bit", {0, 4}, false, false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MoGraphicsFrameItem frame;
        for (int state : c.withImages)
            frame.setStateImage(MoGraphicsFrameItem::State(state), set.images[state]);
        frame.setHovered(c.hovered);
        frame.setPressed(c.pressed);
        frame.setFocused(c.focused);
        const MoImage current = frame.currentImage();
        if (c.expected < 0)
            EXPECT_TRUE(current.isNull());
        else
            EXPECT_EQ(current.serialId(), set.images[c.expected].serialId());
    }
}

TEST_F(FrameItemTest, StateItemsFollowTheStateBits)
{
    const StateImages set;
    MoGraphicsFrameItem frame;
    EXPECT_EQ(frame.name(), MoString(L"frameitem"));
    EXPECT_EQ(frame.stateBits(),
              unsigned(MoGraphicsFrameItem::DrawCenterBit
                       | MoGraphicsFrameItem::RepaintOnStateChangeBit));
    frame.setMargins(MoMargins(3, 3, 3, 3));
    frame.resize(80, 30);
    for (int state = 0; state < 5; ++state)
        frame.setStateImage(MoGraphicsFrameItem::State(state), set.images[state]);
    for (int state = 0; state < 5; ++state) {
        SCOPED_TRACE(state);
        MoGraphicsMarginsPixmapItem *item = frame.stateItem(MoGraphicsFrameItem::State(state));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->zValue(), state);
        EXPECT_EQ(item->isVisible(), state == 0);
        EXPECT_EQ(item->margins(), MoMargins(3, 3, 3, 3));
        EXPECT_TRUE(item->drawsCenter());
        // Fills the frame now, not the image's 4 x 4 until the next resize.
        EXPECT_EQ(item->geometry(), MoRectF(0, 0, 80, 30));
    }
    frame.resize(90, 40);
    EXPECT_EQ(frame.stateItem(MoGraphicsFrameItem::Pressed)->geometry(), MoRectF(0, 0, 90, 40));

    frame.setPressed(true);
    frame.setFocused(true);
    EXPECT_TRUE(frame.stateItem(MoGraphicsFrameItem::Pressed)->isVisible());
    EXPECT_TRUE(frame.stateItem(MoGraphicsFrameItem::Focus)->isVisible());
    EXPECT_EQ(frame.currentImage().serialId(), set.images[2].serialId());
    frame.setPressed(false);
    EXPECT_FALSE(frame.stateItem(MoGraphicsFrameItem::Pressed)->isVisible());
    EXPECT_TRUE(frame.stateItem(MoGraphicsFrameItem::Normal)->isVisible());
    EXPECT_EQ(frame.stateBits() & 0xF, unsigned(MoGraphicsFrameItem::FocusedBit));

    frame.setMargins(MoMargins(1, 2, 3, 4));
    EXPECT_EQ(frame.stateItem(MoGraphicsFrameItem::Disabled)->margins(), MoMargins(1, 2, 3, 4));
}

TEST_F(FrameItemTest, OutOfRangeStatesAreIgnored)
{
    MoGraphicsFrameItem frame;
    const MoImage image = gifImage("n.gif", {0}, {});
    for (int index : {-1, 5, 1000}) {
        const auto state = MoGraphicsFrameItem::State(index);
        EXPECT_EQ(frame.stateItem(state), nullptr);
        frame.setStateImage(state, image);
    }
    EXPECT_TRUE(frame.childItems().isEmpty());
    EXPECT_TRUE(frame.currentImage().isNull());
}

TEST_F(FrameItemTest, FillColourPaintsWholePixels)
{
    MoGraphicsFrameItem frame;
    frame.setBoundingRect(MoRectF(0, 0, 100.4, 50.6));
    RecordingEngine engine;
    MoPainter painter(&engine);
    frame.paint(&painter, nullptr);
    EXPECT_TRUE(engine.calls.empty());
    frame.setBackgroundColor(MoColor(143, 201, 151, 245));
    frame.paint(&painter, nullptr);
    EXPECT_EQ(engine.calls, std::vector<std::string> {"fill 0,0 100x51 #f58fc997"});
}

TEST_F(FrameItemTest, HoverFadesInAndOutAndStaysVisible)
{
    const StateImages set;
    MoGraphicsFrameItem frame;
    frame.setStateImage(MoGraphicsFrameItem::Normal, set.images[0]);
    frame.setStateImage(MoGraphicsFrameItem::Hover, set.images[1]);
    MoGraphicsMarginsPixmapItem *hover = frame.stateItem(MoGraphicsFrameItem::Hover);

    frame.setHovered(true);
    EXPECT_TRUE(hover->isVisible());
    MoPropertyAnimation *fadeIn = fadeOf(hover);
    ASSERT_NE(fadeIn, nullptr);
    EXPECT_EQ(fadeIn->duration(), 150);
    EXPECT_EQ(fadeIn->state(), MoAbstractAnimation::Running);
    fadeIn->setCurrentTime(0);
    EXPECT_DOUBLE_EQ(hover->opacity(), 0.0);
    fadeIn->setCurrentTime(75);
    EXPECT_DOUBLE_EQ(hover->opacity(), 0.5);
    fadeIn->setCurrentTime(30); // progress 0.2 in-out quadratic: 2 x 0.2^2
    EXPECT_NEAR(hover->opacity(), 0.08, 1e-12);

    // The same state again changes nothing: the fade runs on untouched.
    frame.setHovered(true);
    EXPECT_EQ(fadeOf(hover), fadeIn);
    EXPECT_EQ(fadeIn->currentTime(), 30);

    // Leaving cuts the fade-in short and fades out from 1.
    frame.setHovered(false);
    MoPropertyAnimation *fadeOut = fadeOf(hover);
    ASSERT_NE(fadeOut, nullptr);
    EXPECT_NE(fadeOut, fadeIn);
    EXPECT_EQ(fadeOut->duration(), 380);
    fadeOut->setCurrentTime(0);
    EXPECT_DOUBLE_EQ(hover->opacity(), 1.0);
    fadeOut->setCurrentTime(95); // progress 0.25
    EXPECT_DOUBLE_EQ(hover->opacity(), 1.0 - 0.125);

    // Runs to its end on the animation timer and deletes itself.
    ASSERT_TRUE(pumpUntil([&] { return hover->animationCount() == 0; }));
    EXPECT_DOUBLE_EQ(hover->opacity(), 0.0);
    EXPECT_TRUE(hover->isVisible());
}

TEST_F(FrameItemTest, StatesWithoutFadeShowAtOnce)
{
    const StateImages set;
    MoGraphicsFrameItem frame;
    frame.setStateImage(MoGraphicsFrameItem::Pressed, set.images[2]);
    frame.setPressed(true);
    EXPECT_TRUE(frame.stateItem(MoGraphicsFrameItem::Pressed)->isVisible());
    EXPECT_EQ(frame.stateItem(MoGraphicsFrameItem::Pressed)->animationCount(), 0);
    // A state without image has nothing to show or hide.
    frame.setHovered(true);
    EXPECT_EQ(frame.stateItem(MoGraphicsFrameItem::Hover)->isVisible(), false);
}

TEST_F(FrameItemTest, AnimatedImagesSkipLeadingZeroDelays)
{
    MoGraphicsFrameItem frame;
    // Delays in hundredths: 0, 0, 100 ms.
    frame.setStateImage(MoGraphicsFrameItem::Normal, gifImage("lead.gif", {0, 1, 2}, {0, 0, 10}));
    EXPECT_EQ(frame.currentImage().currentFrame(), 2);
    MoFrameTicker *ticker = MoFrameTicker::instance();
    EXPECT_EQ(ticker->remaining(&frame), 100);

    MoGraphicsFrameItem still;
    still.setStateImage(MoGraphicsFrameItem::Normal, gifImage("zeros.gif", {0, 1, 2}, {0, 0, 0}));
    EXPECT_EQ(still.currentImage().currentFrame(), 0);
    EXPECT_FALSE(ticker->isScheduled(&still));

    MoGraphicsFrameItem single;
    single.setStateImage(MoGraphicsFrameItem::Normal, gifImage("single.gif", {0}, {10}));
    EXPECT_FALSE(ticker->isScheduled(&single));
}

TEST_F(FrameItemTest, OneTickerAtTheShortestDelay)
{
    MoFrameTicker *ticker = MoFrameTicker::instance();
    auto *fast = new MoGraphicsFrameItem;
    auto *slow = new MoGraphicsFrameItem;
    fast->setStateImage(MoGraphicsFrameItem::Normal, gifImage("fast.gif", {0, 1}, {10, 10}));
    slow->setStateImage(MoGraphicsFrameItem::Normal, gifImage("slow.gif", {0, 1, 2}, {15, 15, 15}));
    EXPECT_EQ(ticker->interval(), 100);

    ticker->tick();
    EXPECT_EQ(fast->currentImage().currentFrame(), 1);
    EXPECT_EQ(slow->currentImage().currentFrame(), 0);
    EXPECT_EQ(ticker->remaining(slow), 50);
    // The shortest remaining delay is now the slow one's 50 ms.
    EXPECT_EQ(ticker->interval(), 50);
    ticker->tick();
    EXPECT_EQ(fast->currentImage().currentFrame(), 1);
    EXPECT_EQ(ticker->remaining(fast), 50);
    EXPECT_EQ(slow->currentImage().currentFrame(), 1);
    EXPECT_EQ(ticker->remaining(slow), 150);
    EXPECT_EQ(ticker->interval(), 50);

    // The real timer advances them too.
    const int frame = fast->currentImage().currentFrame();
    ASSERT_TRUE(pumpUntil([&] { return fast->currentImage().currentFrame() != frame; }));

    delete fast;
    EXPECT_FALSE(ticker->isScheduled(fast));
    delete slow;
    EXPECT_FALSE(ticker->isScheduled(slow));
    ticker->updateInterval();
    EXPECT_EQ(ticker->interval(), 2147483647);
}

TEST_F(FrameItemTest, StateChangesRestartTheFrameTiming)
{
    MoFrameTicker *ticker = MoFrameTicker::instance();
    MoGraphicsFrameItem frame;
    frame.setStateImage(MoGraphicsFrameItem::Normal, gifImage("still.gif", {0}, {}));
    frame.setStateImage(MoGraphicsFrameItem::Hover, gifImage("spin.gif", {0, 1}, {7, 7}));
    EXPECT_FALSE(ticker->isScheduled(&frame));
    frame.setHovered(true);
    EXPECT_EQ(ticker->remaining(&frame), 70);
    frame.setHovered(false);
    EXPECT_FALSE(ticker->isScheduled(&frame));
}

TEST_F(FrameItemTest, WidgetItemBuildsItsBackground)
{
    MoWidgetItem widget;
    EXPECT_EQ(widget.dragMode(), MoWidgetItem::ClientArea);
    const unsigned int flags = MoGraphicsItem::ItemIsFocusable | MoGraphicsItem::ItemAcceptsHover
        | MoGraphicsItem::ItemStopsClickFocus | MoGraphicsItem::ItemStopsMouseSearch
        | MoGraphicsItem::ItemContainsChildrenInShape | MoGraphicsItem::ItemHasNoContents
        | MoGraphicsItem::ItemIsWidget;
    EXPECT_EQ(widget.flags(), flags);
    EXPECT_EQ(widget.focusPolicy(), int(MoGraphicsItem::ClickFocus));
    EXPECT_EQ(widget.acceptedMouseButtons(), 1u);
    MoGraphicsFrameItem *background = widget.background();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->parentItem(), &widget);
    EXPECT_EQ(background->name(), MoString(L"background"));
    widget.setGeometry(10, 20, 60, 30);
    EXPECT_EQ(background->geometry(), MoRectF(0, 0, 60, 30));
    widget.setDragMode(MoWidgetItem::Transparent);
    EXPECT_EQ(widget.dragMode(), MoWidgetItem::Transparent);
}
