#include "toolkit/core/modefaultitemeventhandler.h"
#include "toolkit/core/moeventdispatcher.h"
#include "toolkit/core/mofocusevent.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mosceneeventhandler.h"
#include "toolkit/core/movieweventhandler.h"
#include "toolkit/core/mowinevent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

std::string nameOf(const MoGraphicsItem *item)
{
    const std::wstring name = item->name().toStdWString();
    return std::string(name.begin(), name.end());
}

// Logs "name:event class" for every event offered, and accepts when told to.
class LoggingItemHandler : public MoItemEventHandler
{
public:
    explicit LoggingItemHandler(MoGraphicsItem *item, bool accepts = false) : MoItemEventHandler(item), accepts(accepts)
    {
    }
    void event(MoEvent *event) override
    {
        const std::wstring type = event->type()->name().toStdWString();
        auto *scene = static_cast<MoSceneEvent *>(event);
        g_log.push_back(nameOf(item()) + ":" + std::string(type.begin(), type.end()) + "@"
                        + std::to_string(scene->bubbleDepth()) + "/" + std::to_string(scene->broadcastDepth()));
        if (onEvent)
            onEvent(event);
        if (accepts)
            event->setAccepted(true);
    }
    bool accepts;
    std::function<void(MoEvent *)> onEvent;
};

// The scene's handler: counts accepted-event reports and may accept everything.
class CountingSceneHandler : public MoSceneEventHandler
{
public:
    using MoSceneEventHandler::MoSceneEventHandler;
    void event(MoEvent *event) override
    {
        if (auto *report = moCast<MoEventAcceptedEvent>(event)) {
            reports.push_back(report->acceptedEvent()->acceptedItem());
            return;
        }
        seen.push_back(event->type());
        if (acceptsAll)
            event->setAccepted(true);
    }
    bool acceptsAll = false;
    std::vector<MoGraphicsItem *> reports;
    std::vector<const MoClassInfo *> seen;
};

MoGraphicsItem *makeItem(const char *name, MoGraphicsItem *parent, double z = 0, bool accepts = false)
{
    auto *item = new MoGraphicsItem(parent);
    item->setName(MoString(std::wstring(name, name + strlen(name)).c_str()));
    item->setGeometry(0, 0, 100, 100);
    item->setZValue(z);
    item->setEventHandler(new LoggingItemHandler(item, accepts));
    return item;
}

LoggingItemHandler *handlerOf(MoGraphicsItem *item)
{
    return static_cast<LoggingItemHandler *>(item->eventHandler());
}

class EventDispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        sceneHandler = new CountingSceneHandler(&scene);
        scene.setEventHandler(sceneHandler);
        root = makeItem("root", nullptr);
        child = makeItem("child", root);
        scene.addItem(root);
    }
    void TearDown() override { delete root; }

    MoGraphicsScene scene;
    CountingSceneHandler *sceneHandler = nullptr;
    MoGraphicsItem *root = nullptr;
    MoGraphicsItem *child = nullptr;
};

TEST_F(EventDispatcherTest, TheScenesHandlerComesFirstAndAnAcceptanceStopsThere)
{
    sceneHandler->acceptsAll = true;
    MoMouseDownEvent press;
    press.setScenePos(MoPoint(5, 5));
    EXPECT_TRUE(scene.sendEvent(&press));
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(sceneHandler->seen, (std::vector<const MoClassInfo *>{MoMouseDownEvent::staticClassInfo()}));
    EXPECT_TRUE(sceneHandler->reports.empty());
}

TEST_F(EventDispatcherTest, AnEventWithoutTargetStopsAfterTheScenesHandler)
{
    MoMouseDownEvent press;
    press.setScenePos(MoPoint(500, 500));
    EXPECT_FALSE(scene.sendEvent(&press));
    EXPECT_EQ(sceneHandler->seen.size(), 1u);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(EventDispatcherTest, AnAcceptingItemIsReportedToItsSceneExactlyOnce)
{
    handlerOf(child)->accepts = true;
    // The parent would accept too, were the press handed up to it.
    handlerOf(root)->accepts = true;
    MoMouseDownEvent press;
    press.setScenePos(MoPoint(5, 5));
    EXPECT_TRUE(scene.sendEvent(&press));
    EXPECT_EQ(g_log, (std::vector<std::string>{"child:MoMouseDownEvent@0/0"}));
    EXPECT_EQ(sceneHandler->reports, (std::vector<MoGraphicsItem *>{child}));
    EXPECT_EQ(press.acceptedItem(), child);
    EXPECT_EQ(press.bubbleDepth(), 0);
}

TEST_F(EventDispatcherTest, BubblingReachesOnlyParentsThatTakeBubbledEvents)
{
    makeItem("leaf", child);
    MoMouseDownEvent press;
    press.setScenePos(MoPoint(5, 5));
    // Handlers are made with propagation off: only the target sees the event.
    EXPECT_FALSE(scene.sendEvent(&press));
    EXPECT_EQ(g_log, (std::vector<std::string>{"leaf:MoMouseDownEvent@0/0"}));
    EXPECT_EQ(press.bubbleDepth(), 0);

    g_log.clear();
    handlerOf(root)->setFlag(MoItemEventHandler::TakesBubbled, true);
    handlerOf(root)->accepts = true;
    MoMouseDownEvent again;
    again.setScenePos(MoPoint(5, 5));
    EXPECT_TRUE(scene.sendEvent(&again));
    EXPECT_EQ(g_log, (std::vector<std::string>{"leaf:MoMouseDownEvent@0/0", "root:MoMouseDownEvent@2/0"}));
    EXPECT_EQ(sceneHandler->reports, (std::vector<MoGraphicsItem *>{root}));
    EXPECT_EQ(again.bubbleDepth(), 0);
}

TEST_F(EventDispatcherTest, BroadcastVisitsTheTopmostChildFirstAndRestoresTheDepth)
{
    MoGraphicsItem *low = makeItem("low", root, 1);
    MoGraphicsItem *high = makeItem("high", root, 5);
    makeItem("grandchild", high);
    MoGraphicsItem *items[] = {child, low, high};
    // Children whose handlers do not take broadcast events are walked without effect.
    MoResizeEvent resize(0, MoSizeF(10, 10), MoSizeF(10, 10));
    ASSERT_TRUE(resize.isBroadcast());
    EXPECT_FALSE(scene.sendEvent(root, &resize));
    EXPECT_EQ(g_log, (std::vector<std::string>{"root:MoResizeEvent@0/0"}));

    g_log.clear();
    for (MoGraphicsItem *item : items)
        handlerOf(item)->setFlag(MoItemEventHandler::TakesBroadcast, true);
    handlerOf(high->childItems().first())->setFlag(MoItemEventHandler::TakesBroadcast, true);
    MoResizeEvent all(0, MoSizeF(10, 10), MoSizeF(10, 10));
    EXPECT_FALSE(scene.sendEvent(root, &all));
    EXPECT_EQ(g_log, (std::vector<std::string>{"root:MoResizeEvent@0/0", "high:MoResizeEvent@0/1",
                                               "grandchild:MoResizeEvent@0/2", "low:MoResizeEvent@0/1",
                                               "child:MoResizeEvent@0/1"}));
    EXPECT_EQ(all.broadcastDepth(), 0);

    // The first acceptance ends the walk.
    g_log.clear();
    handlerOf(low)->accepts = true;
    MoResizeEvent stopped(0, MoSizeF(10, 10), MoSizeF(10, 10));
    EXPECT_TRUE(scene.sendEvent(root, &stopped));
    EXPECT_EQ(g_log.back(), "low:MoResizeEvent@0/1");
    EXPECT_EQ(sceneHandler->reports, (std::vector<MoGraphicsItem *>{low}));
    EXPECT_EQ(stopped.broadcastDepth(), 0);
}

TEST_F(EventDispatcherTest, ADisabledItemLetsTheEventPass)
{
    handlerOf(child)->accepts = true;
    child->setEnabled(false);
    MoMouseDownEvent press;
    press.setTarget(child);
    EXPECT_FALSE(scene.sendEvent(child, &press));
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(sceneHandler->reports.empty());
}

TEST_F(EventDispatcherTest, FocusChangesReachTheItemsHandlers)
{
    root->setFlag(MoGraphicsItem::ItemIsFocusable);
    child->setFlag(MoGraphicsItem::ItemIsFocusable);
    scene.setFocusItem(child, MoGraphicsScene::OtherFocusReason);
    scene.setFocusItem(root, MoGraphicsScene::TabFocusReason);
    EXPECT_EQ(g_log, (std::vector<std::string>{"child:MoFocusInEvent@0/0", "child:MoFocusOutEvent@0/0",
                                               "root:MoFocusInEvent@0/0"}));
}

TEST_F(EventDispatcherTest, AnItemDeletedByItsOwnHandlerEndsTheDeliveryQuietly)
{
    MoGraphicsItem *victim = makeItem("victim", root, 10);
    handlerOf(victim)->accepts = true;
    handlerOf(victim)->onEvent = [victim](MoEvent *) { delete victim; };
    MoMouseDownEvent press;
    press.setScenePos(MoPoint(5, 5));
    scene.sendEvent(&press);
    EXPECT_EQ(g_log, (std::vector<std::string>{"victim:MoMouseDownEvent@0/0"}));
    EXPECT_TRUE(sceneHandler->reports.empty());
    EXPECT_EQ(root->childItems().size(), 1);
}

// A view's handler that accepts the classes it is told to.
class AcceptingViewHandler : public MoViewEventHandler
{
public:
    using MoViewEventHandler::MoViewEventHandler;
    void event(MoEvent *event) override
    {
        ++calls;
        if (accepts)
            event->setAccepted(true);
    }
    bool accepts = false;
    int calls = 0;
};

TEST_F(EventDispatcherTest, TheViewsHandlerSeesTheEventFirstAndMayEndIt)
{
    MoGraphicsView view(&scene, nullptr, nullptr);
    auto *viewHandler = new AcceptingViewHandler(&view);
    view.setEventHandler(viewHandler);
    handlerOf(child)->accepts = true;

    viewHandler->accepts = true;
    MoMouseDownEvent taken;
    taken.setViewPos(MoPoint(5, 5));
    EXPECT_TRUE(MoEventDispatcher::instance()->sendEvent(&view, &taken));
    EXPECT_EQ(taken.view(), &view);
    EXPECT_TRUE(sceneHandler->seen.empty());
    EXPECT_TRUE(g_log.empty());

    // Passed on: mapped into the scene, then the scene's handler and the item; the
    // dispatcher reports only the view handler's answer.
    viewHandler->accepts = false;
    MoMouseDownEvent passed;
    passed.setViewPos(MoPoint(5, 5));
    EXPECT_FALSE(MoEventDispatcher::instance()->sendEvent(&view, &passed));
    EXPECT_TRUE(passed.isAccepted());
    EXPECT_EQ(passed.scenePos(), MoPoint(5, 5));
    EXPECT_EQ(sceneHandler->seen.size(), 1u);
    EXPECT_EQ(g_log, (std::vector<std::string>{"child:MoMouseDownEvent@0/0"}));
    EXPECT_EQ(viewHandler->calls, 2);

    // Replacing the handler deletes the old one.
    const MoWeakPointer old(viewHandler);
    view.setEventHandler(nullptr);
    EXPECT_FALSE(old.isValid());
}

TEST(EventDispatcher, IsOneProcessWideInstance)
{
    MoEventDispatcher *dispatcher = MoEventDispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(MoEventDispatcher::instance(), dispatcher);
    // Nothing to deliver to: no crash, nothing accepted.
    MoKeyDownEvent key;
    dispatcher->sendToScene(nullptr, &key);
    EXPECT_FALSE(dispatcher->sendEvent(nullptr, &key));
    EXPECT_FALSE(key.isAccepted());
}

} // namespace
