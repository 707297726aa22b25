#include "toolkit/core/moclassregistry.h"
#include "toolkit/core/modefaultitemeventhandler.h"
#include "toolkit/core/modragevent.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/mofocusevent.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mohoverevent.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mosceneeventhandler.h"
#include "toolkit/core/motrackable.h"
#include "toolkit/core/movieweventhandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

std::string nameOf(const MoEvent *event)
{
    const std::wstring name = event->type()->name().toStdWString();
    return std::string(name.begin(), name.end());
}

void logHook(const char *text)
{
    g_log.push_back(text);
}

class EventHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override { g_log.clear(); }
};

// --- scene and view handlers ----------------------------------------------------------

// Records the events that reach its own event operation.
class RecordingSceneHandler : public MoSceneEventHandler
{
public:
    using MoSceneEventHandler::MoSceneEventHandler;
    void event(MoEvent *event) override { g_log.push_back("event:" + nameOf(event)); }
};

TEST_F(EventHandlerTest, SceneHooksMatchTheExactClassAndReplaceEachOther)
{
    MoGraphicsScene scene;
    RecordingSceneHandler handler(&scene);
    handler.setEventHook(MoMouseEvent::staticClassInfo(), [](MoGraphicsScene *, MoEvent *e) {
        logHook("mouse hook");
        e->setAccepted(true);
    });
    // A hook of the base class is not a hook of the subclass.
    MoMouseDownEvent press;
    EXPECT_FALSE(handler.handleEvent(&press));
    EXPECT_EQ(g_log, (std::vector<std::string>{"event:MoMouseDownEvent"}));

    g_log.clear();
    MoMouseEvent plain;
    EXPECT_TRUE(handler.handleEvent(&plain));
    EXPECT_EQ(g_log, (std::vector<std::string>{"mouse hook"}));

    // A later hook of the same class replaces the first; one that does not accept lets
    // the handler's own operation run.
    g_log.clear();
    handler.setEventHook(MoMouseEvent::staticClassInfo(), [](MoGraphicsScene *owner, MoEvent *) {
        logHook(owner ? "second hook with owner" : "second hook without owner");
    });
    MoMouseEvent again;
    EXPECT_FALSE(handler.handleEvent(&again));
    EXPECT_EQ(g_log, (std::vector<std::string>{"second hook with owner", "event:MoMouseEvent"}));
    EXPECT_EQ(handler.scene(), &scene);
}

TEST_F(EventHandlerTest, ViewHooksRunBeforeTheHandlersOwnEvent)
{
    MoViewEventHandler handler;
    handler.setEventHook(MoKeyDownEvent::staticClassInfo(), [](MoGraphicsView *view, MoEvent *e) {
        logHook(view ? "view" : "no view");
        e->setAccepted(true);
    });
    MoKeyDownEvent key;
    EXPECT_TRUE(handler.handleEvent(&key));
    MoKeyUpEvent up;
    EXPECT_FALSE(handler.handleEvent(&up));
    EXPECT_FALSE(handler.runHook(&up));
    EXPECT_EQ(g_log, (std::vector<std::string>{"no view"}));
}

// --- item handlers ------------------------------------------------------------------------

class RecordingItemHandler : public MoItemEventHandler
{
public:
    using MoItemEventHandler::MoItemEventHandler;
    void event(MoEvent *) override { g_log.push_back("event"); }
};

void acceptingHook(MoGraphicsItem *, MoEvent *e)
{
    logHook("first");
    e->setAccepted(true);
}
void passingHook(MoGraphicsItem *, MoEvent *)
{
    logHook("first");
}
void secondHook(MoGraphicsItem *, MoEvent *)
{
    logHook("second");
}

TEST_F(EventHandlerTest, ItemHooksRunInOrderUntilOneAccepts)
{
    struct Case {
        MoItemEventHandler::Hook first;
        std::vector<std::string> log;
        bool accepted;
    };
    const Case cases[] = {
        {&acceptingHook, {"first"}, true},
        {&passingHook, {"first", "second", "event"}, false},
    };
    for (const Case &c : cases) {
        g_log.clear();
        MoGraphicsItem item;
        auto *handler = new RecordingItemHandler(&item);
        item.setEventHandler(handler);
        handler->addEventHook(MoMouseClickedEvent::staticClassInfo(), c.first);
        handler->addEventHook(MoMouseClickedEvent::staticClassInfo(), &secondHook);
        MoMouseClickedEvent click(&item);
        handler->handleEvent(&click);
        EXPECT_EQ(g_log, c.log);
        EXPECT_EQ(click.isAccepted(), c.accepted);
    }
}

MoItemEventHandler *g_growing = nullptr;
void addingHook(MoGraphicsItem *, MoEvent *)
{
    logHook("adding");
    g_growing->addEventHook(MoMouseDownEvent::staticClassInfo(), &secondHook);
}

TEST_F(EventHandlerTest, HooksAddedDuringARunWaitForTheNextEvent)
{
    MoGraphicsItem item;
    g_growing = new MoItemEventHandler(&item);
    item.setEventHandler(g_growing);
    g_growing->addEventHook(MoMouseDownEvent::staticClassInfo(), &addingHook);
    MoMouseDownEvent first;
    EXPECT_FALSE(g_growing->runHooks(&first));
    EXPECT_EQ(g_log, (std::vector<std::string>{"adding"}));
    g_log.clear();
    MoMouseDownEvent second;
    g_growing->runHooks(&second);
    EXPECT_EQ(g_log, (std::vector<std::string>{"adding", "second"}));
}

void deletingHook(MoGraphicsItem *item, MoEvent *)
{
    logHook("deleting");
    delete item;
}

TEST_F(EventHandlerTest, AHookThatDeletesTheItemEndsTheRun)
{
    auto *item = new MoGraphicsItem;
    auto *handler = new RecordingItemHandler(item);
    item->setEventHandler(handler);
    handler->addEventHook(MoMouseDownEvent::staticClassInfo(), &deletingHook);
    handler->addEventHook(MoMouseDownEvent::staticClassInfo(), &secondHook);
    MoMouseDownEvent press;
    handler->handleEvent(&press);
    EXPECT_EQ(g_log, (std::vector<std::string>{"deleting"}));
}

TEST_F(EventHandlerTest, ADisabledHandlerRunsNeitherHooksNorItsEvent)
{
    MoGraphicsItem item;
    auto *handler = new RecordingItemHandler(&item);
    handler->addEventHook(MoMouseDownEvent::staticClassInfo(), &passingHook);
    item.setEnabled(false);
    // Installing takes the item's enabled state.
    item.setEventHandler(handler);
    EXPECT_FALSE(handler->isEnabled());
    MoMouseDownEvent press;
    handler->handleEvent(&press);
    EXPECT_TRUE(g_log.empty());

    item.setEnabled(true);
    EXPECT_TRUE(handler->isEnabled());
    handler->handleEvent(&press);
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "event"}));
    // Only the enabled bit changes; nothing turns the propagation bits on.
    EXPECT_EQ(handler->flags(), MoItemEventHandler::Enabled);

    // Replacing the handler deletes the old one; setting the same one again keeps it.
    const MoWeakPointer old(handler);
    item.setEventHandler(handler);
    EXPECT_TRUE(old.isValid());
    item.setEventHandler(new MoItemEventHandler(&item));
    EXPECT_FALSE(old.isValid());
}

// --- default item handler -------------------------------------------------------------

// Names the operation each event reaches.
class RoutingHandler : public MoDefaultItemEventHandler
{
public:
    using MoDefaultItemEventHandler::MoDefaultItemEventHandler;
    std::string reached;

    void mouseDownEvent(MoMouseDownEvent *) override { reached = "mouseDown"; }
    void mouseUpEvent(MoMouseUpEvent *) override { reached = "mouseUp"; }
    void mouseWheelEvent(MoMouseWheelEvent *) override { reached = "mouseWheel"; }
    void mouseMoveEvent(MoMouseMoveEvent *) override { reached = "mouseMove"; }
    void mouseDbClickEvent(MoMouseDbClickEvent *) override { reached = "mouseDbClick"; }
    void mouseClickedEvent(MoMouseClickedEvent *) override { reached = "mouseClicked"; }
    void keyDownEvent(MoKeyDownEvent *) override { reached = "keyDown"; }
    void keyUpEvent(MoKeyUpEvent *) override { reached = "keyUp"; }
    void charEvent(MoCharEvent *) override { reached = "char"; }
    void hoverEnterEvent(MoHoverEnterEvent *) override { reached = "hoverEnter"; }
    void hoverLeaveEvent(MoHoverLeaveEvent *) override { reached = "hoverLeave"; }
    void focusInEvent(MoFocusInEvent *) override { reached = "focusIn"; }
    void focusOutEvent(MoFocusOutEvent *) override { reached = "focusOut"; }
    void dragStartEvent(MoDragStartEvent *) override { reached = "dragStart"; }
    void dragMoveEvent(MoDragMoveEvent *) override { reached = "dragMove"; }
    void dragEndEvent(MoDragEndEvent *) override { reached = "dragEnd"; }
};

TEST_F(EventHandlerTest, TheDefaultItemHandlerRoutesExactClassesOnly)
{
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"MoMouseDownEvent", "mouseDown"},   {"MoMouseUpEvent", "mouseUp"},
        {"MoMouseWheelEvent", "mouseWheel"}, {"MoMouseMoveEvent", "mouseMove"},
        {"MoMouseDbClickEvent", "mouseDbClick"}, {"MoMouseClickedEvent", "mouseClicked"},
        {"MoKeyDownEvent", "keyDown"},       {"MoKeyUpEvent", "keyUp"},
        {"MoCharEvent", "char"},             {"MoHoverEnterEvent", "hoverEnter"},
        {"MoHoverLeaveEvent", "hoverLeave"}, {"MoFocusInEvent", "focusIn"},
        {"MoFocusOutEvent", "focusOut"},     {"MoDragStartEvent", "dragStart"},
        {"MoDragMoveEvent", "dragMove"},     {"MoDragEndEvent", "dragEnd"},
        // Classes of a routed kind without an operation of their own, and others.
        {"MoMouseHoverEvent", ""},           {"MoMouseEvent", ""},
        {"MoHoverGainEvent", ""},            {"MoFocusGainEvent", ""},
        {"MoDragDropEvent", ""},             {"MoKeyEvent", ""},
        {"MoSceneEvent", ""},
    };
    // Building the records registers the classes under their names.
    const MoClassInfo *records[] = {
        MoMouseDownEvent::staticClassInfo(), MoMouseUpEvent::staticClassInfo(),
        MoMouseWheelEvent::staticClassInfo(), MoMouseMoveEvent::staticClassInfo(),
        MoMouseDbClickEvent::staticClassInfo(), MoMouseClickedEvent::staticClassInfo(),
        MoKeyDownEvent::staticClassInfo(), MoKeyUpEvent::staticClassInfo(), MoCharEvent::staticClassInfo(),
        MoHoverEnterEvent::staticClassInfo(), MoHoverLeaveEvent::staticClassInfo(),
        MoFocusInEvent::staticClassInfo(), MoFocusOutEvent::staticClassInfo(),
        MoDragStartEvent::staticClassInfo(), MoDragMoveEvent::staticClassInfo(),
        MoDragEndEvent::staticClassInfo(), MoMouseHoverEvent::staticClassInfo(),
        MoHoverGainEvent::staticClassInfo(), MoFocusGainEvent::staticClassInfo(),
        MoDragDropEvent::staticClassInfo()};
    EXPECT_EQ(sizeof(records) / sizeof(records[0]), 20u);
    for (const auto &c : cases) {
        const MoClassInfo *record = MoClassRegistry::instance()->findByName(MoString(c.first));
        ASSERT_NE(record, nullptr) << c.first;
        std::unique_ptr<MoRttiObject> object(record->createInstance());
        MoEvent *event = moCast<MoEvent>(object.get());
        ASSERT_NE(event, nullptr) << c.first;
        RoutingHandler handler;
        handler.event(event);
        EXPECT_EQ(handler.reached, c.second) << c.first;
        // An accepted event is left alone.
        RoutingHandler second;
        event->setAccepted(true);
        second.event(event);
        EXPECT_EQ(second.reached, "") << c.first;
    }
}

TEST_F(EventHandlerTest, HoverAndFocusRepaintTheItemWithoutAccepting)
{
    MoGraphicsScene scene;
    auto *item = new MoGraphicsItem;
    item->setGeometry(0, 0, 10, 10);
    scene.addItem(item);
    auto *handler = new MoDefaultItemEventHandler(item);
    item->setEventHandler(handler);
    MoHoverEnterEvent enter;
    MoHoverLeaveEvent leave;
    MoFocusInEvent in;
    MoFocusOutEvent out;
    for (MoEvent *event : std::vector<MoEvent *>{&enter, &leave, &in, &out}) {
        scene.flushUpdates();
        handler->handleEvent(event);
        EXPECT_FALSE(event->isAccepted()) << nameOf(event);
        EXPECT_EQ(scene.dirtyItems().size(), 1) << nameOf(event);
    }
    MoMouseDownEvent press;
    scene.flushUpdates();
    handler->handleEvent(&press);
    EXPECT_TRUE(scene.dirtyItems().isEmpty());
    delete item;
}

// --- signal table -------------------------------------------------------------------------

class Receiver : public MoTrackable
{
public:
    explicit Receiver(const char *name, bool accepts = false) : m_name(name), m_accepts(accepts) {}
    void onEvent(MoGraphicsItem *widget, MoEvent *event)
    {
        g_log.push_back(m_name + (widget ? "" : " without widget"));
        if (m_accepts)
            event->setAccepted(true);
        if (onCall)
            onCall();
    }
    std::function<void()> onCall;

private:
    std::string m_name;
    bool m_accepts;
};

TEST_F(EventHandlerTest, EverySignalConnectionRunsAndTheEmitReportsAcceptance)
{
    MoGraphicsItem widget;
    MoEventSignalDispatch dispatch(&widget);
    Receiver first("first", true);
    Receiver second("second");
    dispatch.connect(MoMouseClickedEvent::staticClassInfo(), &first, &Receiver::onEvent);
    dispatch.connect(MoMouseClickedEvent::staticClassInfo(), &second, &Receiver::onEvent);
    MoMouseClickedEvent click(&widget);
    EXPECT_TRUE(dispatch.emit(&widget, &click));
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "second"}));

    // No signal for the class (a subclass is not its base): nothing runs.
    g_log.clear();
    MoMouseDownEvent press;
    EXPECT_FALSE(dispatch.emit(&widget, &press));
    dispatch.connect(MoMouseEvent::staticClassInfo(), &second, &Receiver::onEvent);
    EXPECT_FALSE(dispatch.emit(&widget, &press));
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(dispatch.widget(), &widget);
}

TEST_F(EventHandlerTest, AReceiverMayDeleteTheTableDuringTheEmission)
{
    MoGraphicsItem widget;
    auto *dispatch = new MoEventSignalDispatch(&widget);
    Receiver first("first");
    Receiver second("second", true);
    first.onCall = [&dispatch]() {
        delete dispatch;
        dispatch = nullptr;
    };
    dispatch->connect(MoMouseUpEvent::staticClassInfo(), &first, &Receiver::onEvent);
    dispatch->connect(MoMouseUpEvent::staticClassInfo(), &second, &Receiver::onEvent);
    MoMouseUpEvent release;
    EXPECT_TRUE(dispatch->emit(&widget, &release));
    EXPECT_EQ(dispatch, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "second"}));
}

// --- class records ------------------------------------------------------------------------

TEST_F(EventHandlerTest, HandlerClassesAreRegisteredUnderTheirIds)
{
    struct Case {
        const MoClassInfo *record;
        const char *name;
        int32_t id;
        const MoClassInfo *parent;
    };
    const Case cases[] = {
        {MoEventHandler::staticClassInfo(), "MoEventHandler", moClassId("EHER"), MoRttiObject::staticClassInfo()},
        {MoSceneEventHandler::staticClassInfo(), "MoSceneEventHandler", moClassId("SEHR"),
         MoEventHandler::staticClassInfo()},
        {MoViewEventHandler::staticClassInfo(), "MoViewEventHandler", moClassId("VEHR"),
         MoEventHandler::staticClassInfo()},
        {MoItemEventHandler::staticClassInfo(), "MoItemEventHandler", moClassId("IEHR"),
         MoEventHandler::staticClassInfo()},
        {MoDefaultItemEventHandler::staticClassInfo(), "MoDefaultItemEventHandler", moClassId("DIEH"),
         MoItemEventHandler::staticClassInfo()},
        {MoEventSignalDispatch::staticClassInfo(), "MoEventSignalDispatch", moClassId("ESDH"),
         MoRttiObject::staticClassInfo()},
    };
    EXPECT_TRUE(MoEventHandler::registerClass());
    EXPECT_TRUE(MoSceneEventHandler::registerClass());
    EXPECT_TRUE(MoViewEventHandler::registerClass());
    EXPECT_TRUE(MoItemEventHandler::registerClass());
    EXPECT_TRUE(MoDefaultItemEventHandler::registerClass());
    EXPECT_TRUE(MoEventSignalDispatch::registerClass());
    for (const Case &c : cases) {
        EXPECT_EQ(c.record->name(), MoString(c.name));
        EXPECT_EQ(c.record->id(), c.id) << c.name;
        EXPECT_EQ(c.record->parent(), c.parent) << c.name;
        EXPECT_EQ(MoClassRegistry::instance()->findByName(MoString(c.name)), c.record) << c.name;
        EXPECT_TRUE(MoClassRegistry::instance()->containsId(c.id)) << c.name;
        std::unique_ptr<MoRttiObject> made(c.record->createInstance());
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(made->classInfo(), c.record);
    }
}

} // namespace
