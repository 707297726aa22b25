// The timed queue of synthetic input and the click and key sequences built on it.

#include "acctest.h"
#include "simulateinput.h"

#include <QContextMenuEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A view showing a scene that holds one 100 x 40 item at (30, 20).
struct SceneFixture
{
    QApplication *app = testApp();
    QGraphicsView view;
    QGraphicsScene *scene = new QGraphicsScene(&view);
    QGraphicsWidget *item = new QGraphicsWidget;

    SceneFixture()
    {
        view.setScene(scene);
        scene->addItem(item);
        item->setGeometry(30, 20, 100, 40);
    }
};

QVector<QEvent::Type> types(const QVector<RecordedEvent> &events)
{
    QVector<QEvent::Type> t;
    for (const RecordedEvent &e : events)
        t.append(e.type);
    return t;
}

QVector<int> keys(const QVector<RecordedEvent> &events)
{
    QVector<int> k;
    for (const RecordedEvent &e : events)
        k.append(e.key);
    return k;
}

TEST(EventSimulatorTest, DelaysAreClampedToTenToFiveHundred)
{
    testApp();
    EventSimulator simulator;
    QObject target;
    simulator.enqueueEvent(&target, new QEvent(QEvent::User), 3);
    simulator.enqueueEvent(&target, new QEvent(QEvent::User), 10);
    simulator.enqueueEvent(&target, new QEvent(QEvent::User), 600);
    ASSERT_EQ(simulator.queue().size(), 3);
    EXPECT_EQ(simulator.queue().at(0)->delayMs, 10);
    EXPECT_EQ(simulator.queue().at(1)->delayMs, 10);
    EXPECT_EQ(simulator.queue().at(2)->delayMs, 500);
}

TEST(EventSimulatorTest, DeadReceiversAreSkippedWithoutWaiting)
{
    testApp();
    EventSimulator simulator;
    auto *dead = new QObject;
    QObject live;
    EventRecorder recorder(&live, {QEvent::User});
    simulator.enqueueEvent(dead, new QEvent(QEvent::User), 10);
    simulator.enqueueEvent(dead, new QEvent(QEvent::User), 500);
    simulator.enqueueEvent(&live, new QEvent(QEvent::User), 500);
    delete dead;
    // The first tick (10 ms) drops both dead records and posts the live one at once; waiting out
    // the dead records' delays would leave the live one queued when a 400 ms timer fires (timers
    // fire in the order they fall due, however slow the machine).
    bool queuedAtMarker = true;
    bool markerFired = false;
    QTimer::singleShot(400, Qt::PreciseTimer, [&] {
        queuedAtMarker = !simulator.queue().isEmpty();
        markerFired = true;
    });
    ASSERT_TRUE(waitUntil([&] { return markerFired && !recorder.events.isEmpty(); }));
    EXPECT_FALSE(queuedAtMarker);
    EXPECT_TRUE(simulator.queue().isEmpty());
}

TEST(EventSimulatorTest, DoubleClickOnSceneItemIsSpacedInTime)
{
    SceneFixture f;
    EventRecorder recorder(
        f.scene,
        {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease, QEvent::GraphicsSceneMouseDoubleClick});
    simulateSceneClick(f.item, -1, -1, true, false);
    ASSERT_EQ(EventSimulator::instance()->queue().size(), 4);
    ASSERT_TRUE(waitUntil([&] { return recorder.events.size() == 4; }));
    EXPECT_EQ(types(recorder.events),
              (QVector<QEvent::Type> {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease,
                                      QEvent::GraphicsSceneMouseDoubleClick, QEvent::GraphicsSceneMouseRelease}));
    const QVector<RecordedEvent> &e = recorder.events;
    EXPECT_GE(e[1].atMs - e[0].atMs, 95);
    EXPECT_GE(e[2].atMs - e[1].atMs, 9);
    EXPECT_GE(e[3].atMs - e[2].atMs, 9);
    for (const RecordedEvent &r : e) {
        EXPECT_EQ(r.pos, QPointF(80, 40));
        EXPECT_EQ(r.button, Qt::LeftButton);
    }
}

TEST(EventSimulatorTest, SceneClickOutsideAnySceneIsDropped)
{
    testApp();
    QGraphicsWidget loose;
    simulateSceneClick(&loose, -1, -1, false, true);
    EXPECT_TRUE(deliverPostedEvents());
}

TEST(EventSimulatorTest, RightClickOnWidgetEndsWithContextMenuUnlessDouble)
{
    testApp();
    QWidget widget;
    widget.resize(50, 30);
    EventRecorder recorder(
        &widget,
        {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::ContextMenu});
    simulateWidgetClick(&widget, -1, -1, false, true, Qt::ShiftModifier);
    ASSERT_TRUE(deliverPostedEvents());
    EXPECT_EQ(types(recorder.events),
              (QVector<QEvent::Type> {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::ContextMenu}));
    EXPECT_EQ(recorder.events[0].pos, QPointF(25, 15));
    EXPECT_EQ(recorder.events[0].button, Qt::RightButton);
    EXPECT_EQ(recorder.events[0].modifiers, Qt::ShiftModifier);

    recorder.events.clear();
    simulateWidgetClick(&widget, 3, 4, true, true);
    ASSERT_TRUE(deliverPostedEvents());
    EXPECT_EQ(types(recorder.events),
              (QVector<QEvent::Type> {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                      QEvent::MouseButtonRelease}));
}

TEST(EventSimulatorTest, ChildWidgetClickHitsTheNativeChildUnderTheItem)
{
    testApp();
    QWidget host;
    host.resize(300, 200);
    auto *child = new QWidget(&host);
    child->setGeometry(60, 30, 40, 20);
    auto *scene = new QGraphicsScene(&host);
    auto *item = new QGraphicsWidget;
    scene->addItem(item);
    item->setGeometry(30, 20, 100, 40);
    EventRecorder recorder(child, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
    simulateChildWidgetClick(item, -1, -1, false, false);
    ASSERT_TRUE(deliverPostedEvents());
    ASSERT_EQ(recorder.events.size(), 2);
    EXPECT_EQ(recorder.events[0].pos, QPointF(20, 10));
}

struct KeyCase
{
    const char *input;
    QVector<int> keys;
};

TEST(EventSimulatorTest, KeyInputEscapes)
{
    SceneFixture f;
    const KeyCase cases[] = {
        {"a\\04b", {97, Qt::Key_Escape + 4, 98}},
        {"\\\\", {92}},
        {"a\\9xb", {97}},
        {"ab\\", {97, 98}},
        {"\\7", {Qt::Key_Escape + 7}},
        {"", {}},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.input);
        EventRecorder recorder(&f.view, {QEvent::KeyPress, QEvent::KeyRelease});
        simulateKeyInput(f.item, QString::fromLatin1(c.input));
        ASSERT_TRUE(deliverPostedEvents());
        EXPECT_EQ(keys(recorder.events), c.keys);
    }
}

TEST(EventSimulatorTest, KeyInputOvertakesAWaitingClick)
{
    SceneFixture f;
    EventRecorder sceneRecorder(f.scene, {QEvent::GraphicsSceneMousePress});
    EventRecorder viewRecorder(&f.view, {QEvent::KeyPress});
    simulateSceneClick(f.item, -1, -1, false, false);
    simulateKeyInput(f.item, QStringLiteral("z"));
    ASSERT_TRUE(waitUntil([&] { return !sceneRecorder.events.isEmpty(); }));
    ASSERT_EQ(viewRecorder.events.size(), 1);
    EXPECT_EQ(viewRecorder.events[0].text, QStringLiteral("z"));
    EXPECT_LT(viewRecorder.events[0].atMs, sceneRecorder.events[0].atMs);
    EXPECT_TRUE(deliverPostedEvents());
}

TEST(EventSimulatorTest, ModifierBits)
{
    EXPECT_EQ(modifiersFromBits(0), Qt::NoModifier);
    EXPECT_EQ(modifiersFromBits(1), Qt::AltModifier);
    EXPECT_EQ(modifiersFromBits(6), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(modifiersFromBits(8 | 2), Qt::ControlModifier);
}

} // namespace
