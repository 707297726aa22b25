#include "tests/support/polling.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/moguardregistry.h"
#include "toolkit/core/mopropertyanimation.h"
#include "toolkit/core/mounifiedtimer.h"
#include "toolkit/core/tests/poisoned.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Same type and value; the variant itself has no comparison.
bool same(const MoVariant &a, const MoVariant &b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case MoVariant::Invalid:
        return true;
    case MoVariant::Int:
        return a.toInt() == b.toInt();
    case MoVariant::UInt:
        return a.toUInt() == b.toUInt();
    case MoVariant::Double:
        return a.toDouble() == b.toDouble();
    case MoVariant::Float:
        return a.toFloat() == b.toFloat();
    case MoVariant::LongLong:
        return a.toLongLong() == b.toLongLong();
    case MoVariant::Point:
        return a.toPoint() == b.toPoint();
    case MoVariant::Size:
        return a.toSize() == b.toSize();
    case MoVariant::PointF:
        return a.toPointF() == b.toPointF();
    case MoVariant::RectF:
        return a.toRectF() == b.toRectF();
    case MoVariant::Rect:
        return a.toRect() == b.toRect();
    default:
        return false;
    }
}

// Records every value it would write.
class RecordingAnimation : public MoVariantAnimation
{
public:
    std::vector<MoVariant> values;

protected:
    void updateCurrentValue(const MoVariant &value) override { values.push_back(value); }
};

// Runs the test's handler when it stops.
class StopHandlerAnimation : public RecordingAnimation
{
public:
    std::function<void()> onStop;

protected:
    void updateState(State newState, State) override
    {
        if (newState == Stopped && onStop)
            onStop();
    }
};

struct ValueCase
{
    const char *what;
    MoVariant from, to;
    int duration, at;
    MoVariant expected;
};

TEST(VariantAnimation, InterpolatesByType)
{
    const ValueCase cases[] = {
        {"flash int", MoVariant(1), MoVariant(30), 1000, 500, MoVariant(15)},
        {"int falls towards 0", MoVariant(0), MoVariant(-3), 100, 50, MoVariant(-1)},
        {"unsigned", MoVariant(10u), MoVariant(20u), 100, 25, MoVariant(12u)},
        {"double", MoVariant(0.0), MoVariant(2.0), 100, 25, MoVariant(0.5)},
        {"float", MoVariant(0.0f), MoVariant(1.0f), 100, 50, MoVariant(0.5f)},
        {"64-bit", MoVariant(0ll), MoVariant(1000000000000ll), 100, 50, MoVariant(500000000000ll)},
        {"point rounds each product", MoVariant(MoPoint(1, 1)), MoVariant(MoPoint(2, 2)), 100, 50,
         MoVariant(MoPoint(2, 2))},
        {"size", MoVariant(MoSize(0, 10)), MoVariant(MoSize(10, 20)), 100, 50,
         MoVariant(MoSize(5, 15))},
        {"floating point", MoVariant(MoPointF(0, 0)), MoVariant(MoPointF(1, 3)), 100, 50,
         MoVariant(MoPointF(0.5, 1.5))},
        {"floating rect", MoVariant(MoRectF(0, 0, 10, 10)), MoVariant(MoRectF(10, 10, 20, 30)),
         100, 50, MoVariant(MoRectF(5, 5, 15, 20))},
        {"rect", MoVariant(MoRect(0, 0, 10, 10)), MoVariant(MoRect(10, 20, 20, 30)), 100, 50,
         MoVariant(MoRect(5, 10, 15, 20))},
        {"mismatched types give null", MoVariant(1), MoVariant(2.0), 100, 50, MoVariant()},
        {"unsupported type gives null", MoVariant(true), MoVariant(false), 100, 50, MoVariant()},
        {"zero duration applies the end", MoVariant(1), MoVariant(9), 0, 0, MoVariant(9)},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingAnimation animation;
        animation.setDuration(c.duration);
        animation.setStartValue(c.from);
        animation.setEndValue(c.to);
        animation.setCurrentTime(c.at);
        ASSERT_FALSE(animation.values.empty());
        EXPECT_TRUE(same(animation.values.back(), c.expected));
    }
}

TEST(VariantAnimation, EasingShapesTheProgress)
{
    RecordingAnimation animation;
    animation.setDuration(1000);
    animation.setEasingCurve(MoEasingCurve(MoEasingCurve::InOutQuad));
    animation.setStartValue(MoVariant(0.0));
    animation.setEndValue(MoVariant(1.0));
    animation.setCurrentTime(250);
    EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 0.125);
}

TEST(VariantAnimation, KeyValues)
{
    RecordingAnimation animation;
    animation.setDuration(100);
    animation.setKeyValueAt(1.5, MoVariant(7));
    animation.setKeyValueAt(-0.1, MoVariant(7));
    EXPECT_TRUE(animation.keyValues().isEmpty());
    animation.setKeyValueAt(0, MoVariant(1));
    animation.setKeyValueAt(0, MoVariant(2));
    ASSERT_EQ(animation.keyValues().size(), 1);
    EXPECT_EQ(animation.keyValues().at(0).value.toInt(), 2);
    EXPECT_TRUE(animation.values.empty()); // fewer than two key values: nothing applied
    animation.setKeyValueAt(0, MoVariant());
    EXPECT_TRUE(animation.keyValues().isEmpty());

    // Three key values: each half interpolates its own interval.
    animation.setKeyValueAt(1, MoVariant(100));
    animation.setKeyValueAt(0, MoVariant(0));
    animation.setKeyValueAt(0.5, MoVariant(10));
    animation.setCurrentTime(25);
    EXPECT_EQ(animation.currentValue().toInt(), 5);
    animation.setCurrentTime(75);
    EXPECT_EQ(animation.currentValue().toInt(), 55);
    animation.setCurrentTime(20);
    EXPECT_EQ(animation.currentValue().toInt(), 4);
    // No value at step 1: the last half runs into a null value.
    animation.setKeyValueAt(1, MoVariant());
    animation.setCurrentTime(75);
    EXPECT_EQ(animation.currentValue().type(), MoVariant::Invalid);
}

// The application's timers drive the animations; every test owns one application.
class AnimationRunTest : public testing::Test
{
protected:
    MoApplication m_application;
};

TEST_F(AnimationRunTest, PropertyAnimationRunsToItsEndAndDeletesItself)
{
    MoGraphicsItem *item = new MoGraphicsItem;
    item->setOpacity(1.0);
    auto *fade = new MoPropertyAnimation;
    fade->setTargetItem(item);
    fade->setPropertyName(MoString(L"opacity"));
    fade->setDuration(120);
    fade->setStartValue(MoVariant(0.0));
    fade->setEndValue(MoVariant(1.0));
    EXPECT_EQ(item->animationCount(), 1);
    const MoGuardedPointer<MoPropertyAnimation> alive(fade);
    fade->start(MoAbstractAnimation::DeleteWhenStopped);
    EXPECT_DOUBLE_EQ(item->opacity(), 0.0); // the first value applies at once
    fade->start(MoAbstractAnimation::KeepWhenStopped); // running: the policy stays
    EXPECT_TRUE(pumpUntil([&] { return alive.isNull(); }));
    EXPECT_DOUBLE_EQ(item->opacity(), 1.0);
    EXPECT_EQ(item->animationCount(), 0);
    delete item;
}

// Started in the same batch, both run; the short one ends inside the update loop and the
// long one is not skipped.
TEST_F(AnimationRunTest, AnimationsEndingInTheLoopSkipNoOther)
{
    RecordingAnimation shortOne, longOne;
    shortOne.setDuration(20);
    // Long enough for shared ticks between its ends even on a loaded machine.
    longOne.setDuration(1500);
    for (RecordingAnimation *animation : {&shortOne, &longOne}) {
        animation->setStartValue(MoVariant(0));
        animation->setEndValue(MoVariant(1000));
        animation->start();
    }
    EXPECT_EQ(MoUnifiedTimer::instance()->queuedCount(), 2);
    EXPECT_TRUE(pumpUntil([&] { return longOne.state() == MoAbstractAnimation::Stopped; }));
    EXPECT_EQ(shortOne.state(), MoAbstractAnimation::Stopped);
    EXPECT_EQ(shortOne.currentValue().toInt(), 1000);
    EXPECT_EQ(longOne.currentValue().toInt(), 1000);
    // The long one saw values between its ends: it advanced on the shared ticks.
    EXPECT_GT(longOne.values.size(), 2u);
    EXPECT_EQ(MoUnifiedTimer::instance()->runningCount(), 0);
}

// An item going away stops and unbinds its animations; a destroyed running animation
// leaves the timer.
TEST_F(AnimationRunTest, ItemAndAnimationLifetimes)
{
    MoGraphicsItem *item = new MoGraphicsItem;
    MoPropertyAnimation bound;
    bound.setDuration(10000);
    bound.setPropertyName(MoString(L"opacity"));
    bound.setStartValue(MoVariant(0.5));
    bound.setEndValue(MoVariant(1.0));
    item->addAnimation(&bound);
    EXPECT_EQ(bound.targetItem(), item);
    bound.start();
    delete item;
    EXPECT_EQ(bound.state(), MoAbstractAnimation::Stopped);
    EXPECT_EQ(bound.targetItem(), nullptr);
    EXPECT_EQ(bound.boundItem(), nullptr);

    {
        RecordingAnimation doomed;
        doomed.setDuration(10000);
        doomed.setStartValue(MoVariant(0));
        doomed.setEndValue(MoVariant(1));
        doomed.start();
        EXPECT_TRUE(pumpUntil([] { return MoUnifiedTimer::instance()->runningCount() == 1; }));
    }
    EXPECT_EQ(MoUnifiedTimer::instance()->runningCount(), 0);
    EXPECT_EQ(MoUnifiedTimer::instance()->queuedCount(), 0);
}

// Stopping an item's animations (by hand or from its destructor) runs stop handlers; one
// that deletes another animation of the same item leaves the item nothing to touch.
TEST_F(AnimationRunTest, AStopHandlerMayDeleteAnotherAnimationOfTheItem)
{
    for (const bool byDestructor : {false, true}) {
        SCOPED_TRACE(byDestructor ? "item deleted" : "stopAnimations");
        MoGraphicsItem *item = new MoGraphicsItem;
        StopHandlerAnimation *first = new Poisoned<StopHandlerAnimation>;
        StopHandlerAnimation *second = new Poisoned<StopHandlerAnimation>;
        for (StopHandlerAnimation *animation : {first, second}) {
            animation->setDuration(10000);
            animation->setStartValue(MoVariant(0));
            animation->setEndValue(MoVariant(1));
            item->addAnimation(animation);
            animation->start();
        }
        first->onStop = [&second] {
            delete second;
            second = nullptr;
        };
        if (byDestructor) {
            delete item;
        } else {
            item->stopAnimations();
            EXPECT_EQ(item->animationCount(), 0);
            delete item;
        }
        EXPECT_EQ(second, nullptr);
        EXPECT_EQ(first->state(), MoAbstractAnimation::Stopped);
        EXPECT_EQ(first->boundItem(), nullptr);
        delete first;
    }
}

// Opacity stays within [0, 1] while an animation overshoots its ends. The toolkit's back
// and elastic curves pass the progress through, so the overshoot comes from key values.
TEST(PropertyAnimation, OvershootingOpacityStaysInRange)
{
    MoGraphicsItem item;
    MoPropertyAnimation fade;
    fade.setTargetItem(&item);
    fade.setPropertyName(MoString(L"opacity"));
    fade.setDuration(1000);
    fade.setKeyValueAt(0, MoVariant(-0.2));
    fade.setKeyValueAt(0.7, MoVariant(1.15));
    fade.setKeyValueAt(1, MoVariant(1.0));
    int below = 0, above = 0;
    for (int t = 0; t <= 1000; t += 50) {
        fade.setCurrentTime(t);
        const double value = fade.currentValue().toDouble();
        below += value < 0.0;
        above += value > 1.0;
        EXPECT_DOUBLE_EQ(item.opacity(), std::max(0.0, std::min(value, 1.0))) << t;
    }
    EXPECT_GT(below, 0);
    EXPECT_GT(above, 0);
}

TEST(PropertyAnimation, RecordRegistersUnderItsName)
{
    EXPECT_TRUE(MoPropertyAnimation::registerClass());
    EXPECT_TRUE(MoPropertyAnimation::staticClassInfo()->inherits(MoAbstractAnimation::staticClassInfo()));
    MoRttiObject *made = MoPropertyAnimation::staticClassInfo()->createInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(moCast<MoPropertyAnimation>(made), nullptr);
    delete made;
}

} // namespace
