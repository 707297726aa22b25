#include "toolkit/core/modefaultitemeventhandler.h"
#include "toolkit/core/modefaultsceneeventhandler.h"
#include "toolkit/core/modefaultvieweventhandler.h"
#include "toolkit/core/modragevent.h"
#include "toolkit/core/mofocusevent.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/mohoverevent.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mowinevent.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

std::string nameOf(const MoGraphicsItem *item)
{
    const std::wstring name = item->name().toStdWString();
    return std::string(name.begin(), name.end());
}

// Logs what reaches the item as "name:what"; takes drag starts when the item is draggable.
class LoggingHandler : public MoDefaultItemEventHandler
{
public:
    using MoDefaultItemEventHandler::MoDefaultItemEventHandler;

    void mouseDownEvent(MoMouseDownEvent *) override { log("down"); }
    void mouseUpEvent(MoMouseUpEvent *) override { log("up"); }
    void mouseClickedEvent(MoMouseClickedEvent *) override { log("clicked"); }
    void hoverEnterEvent(MoHoverEnterEvent *e) override
    {
        log("enter");
        MoDefaultItemEventHandler::hoverEnterEvent(e);
    }
    void hoverLeaveEvent(MoHoverLeaveEvent *e) override
    {
        log("leave");
        MoDefaultItemEventHandler::hoverLeaveEvent(e);
    }
    void focusInEvent(MoFocusInEvent *) override { log("focusin"); }
    void focusOutEvent(MoFocusOutEvent *) override { log("focusout"); }
    void dragStartEvent(MoDragStartEvent *e) override
    {
        log("dragstart");
        e->setAccepted(true);
    }
    void dragMoveEvent(MoDragMoveEvent *e) override
    {
        log("dragmove " + std::to_string(e->movement().x()) + "," + std::to_string(e->movement().y()));
    }
    void dragEndEvent(MoDragEndEvent *) override { log("dragend"); }
    void event(MoEvent *e) override
    {
        if (auto *drop = moCast<MoDragDropEvent>(e))
            log("drop from " + nameOf(drop->dragSource()));
        MoDefaultItemEventHandler::event(e);
    }

private:
    void log(const std::string &what) { g_log.push_back(nameOf(item()) + ":" + what); }
};

// A scene and a view with the default handlers; items are 100 x 100 unless sized.
class DefaultHandlersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        scene.setEventHandler(new MoDefaultSceneEventHandler(&scene));
        view.setEventHandler(new MoDefaultViewEventHandler(&view));
    }
    void TearDown() override
    {
        for (MoGraphicsItem *item : roots)
            delete item;
        setModifiers(false, false, false);
    }

    MoGraphicsItem *add(const char *name, MoGraphicsItem *parent, const MoRectF &geometry, unsigned int flags = 0)
    {
        auto *item = new MoGraphicsItem(parent);
        item->setName(MoString(std::wstring(name, name + strlen(name)).c_str()));
        item->setGeometry(geometry);
        item->setFlag(flags);
        item->setAcceptedMouseButtons(MoMouseEvent::LeftButton, true);
        item->setEventHandler(new LoggingHandler(item));
        if (!parent) {
            scene.addItem(item);
            roots.push_back(item);
        }
        return item;
    }

    template <typename Event>
    bool mouse(int x, int y, int buttons = MoMouseEvent::LeftButton, const MoPoint &movement = MoPoint())
    {
        Event event;
        event.setViewPos(MoPoint(x, y));
        event.setButtons(buttons);
        if constexpr (std::is_same_v<Event, MoMouseMoveEvent>)
            event.setMovement(movement);
        return view.sendEvent(&event);
    }

    static void setModifiers(bool shift, bool ctrl, bool alt)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        keys[VK_MENU] = alt ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    bool tab(bool shift = false, bool ctrl = false, bool alt = false)
    {
        setModifiers(shift, ctrl, alt);
        MoKeyDownEvent key;
        key.setKeyCode(VK_TAB);
        setModifiers(false, false, false);
        return view.sendEvent(&key) || key.isAccepted();
    }

    MoDefaultSceneEventHandler *sceneHandler() { return static_cast<MoDefaultSceneEventHandler *>(scene.eventHandler()); }
    MoDefaultViewEventHandler *viewHandler() { return static_cast<MoDefaultViewEventHandler *>(view.eventHandler()); }

    MoGraphicsScene scene;
    MoGraphicsView view{&scene, nullptr, nullptr};
    std::vector<MoGraphicsItem *> roots;
};

using Log = std::vector<std::string>;

// --- press, click, release ---------------------------------------------------------------

TEST_F(DefaultHandlersTest, PressAndReleaseOnTheSameItemClickItBeforeTheRelease)
{
    struct Case {
        const char *what;
        MoGraphicsItem::FocusPolicy focusPolicy;
        MoPoint release;
        Log log;
    };
    const Case cases[] = {
        // Grabbed by the press, the release goes to the item wherever it happens.
        {"inside, grabbed", MoGraphicsItem::ClickFocus, MoPoint(20, 20), {"a:down", "a:clicked", "a:up"}},
        {"outside, grabbed", MoGraphicsItem::ClickFocus, MoPoint(150, 150), {"a:down", "a:up"}},
        {"inside, not grabbed", MoGraphicsItem::NoFocus, MoPoint(20, 20), {"a:down", "a:clicked", "a:up"}},
        // Released over another item: the pressed item alone gets a release.
        {"on another item", MoGraphicsItem::NoFocus, MoPoint(150, 150), {"a:down", "a:up"}},
    };
    for (const Case &c : cases) {
        g_log.clear();
        MoGraphicsItem *a = add("a", nullptr, MoRectF(0, 0, 100, 100));
        MoGraphicsItem *b = add("b", nullptr, MoRectF(120, 120, 100, 100));
        a->setFocusPolicy(c.focusPolicy);
        mouse<MoMouseDownEvent>(10, 10);
        EXPECT_EQ(scene.mouseGrabberItem(), c.focusPolicy ? a : nullptr) << c.what;
        mouse<MoMouseUpEvent>(c.release.x(), c.release.y());
        EXPECT_EQ(g_log, c.log) << c.what;
        EXPECT_EQ(scene.mouseGrabberItem(), nullptr) << c.what;
        EXPECT_EQ(sceneHandler()->implicitGrabCount(), 0) << c.what;
        roots.clear();
        delete a;
        delete b;
    }
}

// --- drags --------------------------------------------------------------------------------

TEST_F(DefaultHandlersTest, ADraggableItemGetsStartMovesEndAndTheDropFindsItsTarget)
{
    MoGraphicsItem *target = add("target", nullptr, MoRectF(0, 0, 300, 300));
    target->setAcceptDrops(true);
    MoGraphicsItem *knob = add("knob", nullptr, MoRectF(10, 10, 20, 20), MoGraphicsItem::ItemAcceptsDrags);
    knob->setZValue(1);
    mouse<MoMouseDownEvent>(15, 15);
    EXPECT_EQ(scene.roleItem(MoGraphicsScene::DragRole), knob);
    mouse<MoMouseMoveEvent>(18, 15, 0, MoPoint(3, 0));
    mouse<MoMouseMoveEvent>(18, 19, 0, MoPoint(0, 4));
    mouse<MoMouseUpEvent>(18, 19);
    // The scene's handler takes none of them: the press and release reach the item too.
    EXPECT_EQ(g_log, (Log{"knob:dragstart", "knob:down", "knob:dragmove 3,0", "knob:dragmove 0,4", "knob:dragend",
                          "target:drop from knob", "knob:up"}));
    EXPECT_EQ(scene.roleItem(MoGraphicsScene::DragRole), nullptr);
    // A drag leaves no click behind, and the next move finds no drag.
    g_log.clear();
    mouse<MoMouseMoveEvent>(40, 40, 0);
    EXPECT_EQ(scene.roleItem(MoGraphicsScene::MoveTargetRole), nullptr);
    EXPECT_TRUE(g_log.empty());
}

// --- hover --------------------------------------------------------------------------------

TEST_F(DefaultHandlersTest, HoverEntersOutermostFirstAndLeavesInnermostFirstThroughTheCommonAncestor)
{
    MoGraphicsItem *p = add("p", nullptr, MoRectF(0, 0, 200, 100), MoGraphicsItem::ItemAcceptsHover);
    MoGraphicsItem *a = add("a", p, MoRectF(0, 0, 100, 100), MoGraphicsItem::ItemAcceptsHover);
    MoGraphicsItem *b = add("b", p, MoRectF(100, 0, 100, 100), MoGraphicsItem::ItemAcceptsHover);
    struct Step {
        MoPoint at;
        Log log;
        MoGraphicsItem *hoverItem;
    };
    const Step steps[] = {
        {MoPoint(50, 50), {"p:enter", "a:enter"}, a},
        {MoPoint(60, 50), {}, a},
        {MoPoint(150, 50), {"a:leave", "b:enter"}, b},
        {MoPoint(500, 500), {"b:leave", "p:leave"}, nullptr},
    };
    for (const Step &step : steps) {
        g_log.clear();
        mouse<MoMouseMoveEvent>(step.at.x(), step.at.y(), 0);
        EXPECT_EQ(g_log, step.log) << step.at.x();
        EXPECT_EQ(scene.roleItem(MoGraphicsScene::HoverRole), step.hoverItem) << step.at.x();
    }
    (void)b;
}

TEST_F(DefaultHandlersTest, ItemsWithoutHoverAreLinksOfTheChainButGetNoEvents)
{
    MoGraphicsItem *p = add("p", nullptr, MoRectF(0, 0, 200, 100), MoGraphicsItem::ItemAcceptsHover);
    MoGraphicsItem *q = add("q", p, MoRectF(0, 0, 200, 100));
    add("a", q, MoRectF(0, 0, 100, 100), MoGraphicsItem::ItemAcceptsHover);
    add("b", q, MoRectF(100, 0, 100, 100), MoGraphicsItem::ItemAcceptsHover);
    mouse<MoMouseMoveEvent>(50, 50, 0);
    EXPECT_EQ(g_log, (Log{"p:enter", "a:enter"}));
    EXPECT_EQ(viewHandler()->hoverStack().size(), 3);
    g_log.clear();
    mouse<MoMouseMoveEvent>(150, 50, 0);
    EXPECT_EQ(g_log, (Log{"a:leave", "b:enter"}));
    EXPECT_EQ(viewHandler()->hoverStack().size(), 3);
}

TEST_F(DefaultHandlersTest, HoverIsFrozenWhileTheMouseIsGrabbedAndCatchesUpOnRelease)
{
    MoGraphicsItem *a = add("a", nullptr, MoRectF(0, 0, 100, 100), MoGraphicsItem::ItemAcceptsHover);
    add("b", nullptr, MoRectF(100, 0, 100, 100), MoGraphicsItem::ItemAcceptsHover);
    a->setFocusPolicy(MoGraphicsItem::ClickFocus);
    mouse<MoMouseMoveEvent>(50, 50, 0);
    mouse<MoMouseDownEvent>(50, 50);
    ASSERT_EQ(scene.mouseGrabberItem(), a);
    g_log.clear();
    mouse<MoMouseMoveEvent>(150, 50, 0);
    mouse<MoMouseMoveEvent>(160, 50, 0);
    EXPECT_TRUE(g_log.empty());
    mouse<MoMouseUpEvent>(160, 50);
    // The release is grabbed no more when it reaches the item: hover has caught up by then.
    EXPECT_EQ(g_log, (Log{"a:leave", "b:enter", "a:up"}));
}

TEST_F(DefaultHandlersTest, AnItemLeavingTheSceneLeavesTheHoverStackSilently)
{
    MoGraphicsItem *a = add("a", nullptr, MoRectF(0, 0, 100, 100), MoGraphicsItem::ItemAcceptsHover);
    MoGraphicsItem *inner = add("inner", a, MoRectF(0, 0, 50, 50), MoGraphicsItem::ItemAcceptsHover);
    mouse<MoMouseMoveEvent>(10, 10, 0);
    ASSERT_EQ(viewHandler()->hoverStack().size(), 2);
    g_log.clear();
    delete inner;
    EXPECT_EQ(viewHandler()->hoverStack().size(), 1);
    EXPECT_TRUE(g_log.empty());
    mouse<MoMouseMoveEvent>(500, 10, 0);
    EXPECT_EQ(g_log, (Log{"a:leave"}));
}

// --- focus ----------------------------------------------------------------------------------

TEST_F(DefaultHandlersTest, APressFocusesTheTopmostClickFocusItemUnlessAWidgetStopsIt)
{
    const unsigned int focusable = MoGraphicsItem::ItemIsFocusable;
    MoGraphicsItem *below = add("below", nullptr, MoRectF(0, 0, 200, 200), focusable);
    below->setFocusPolicy(MoGraphicsItem::ClickFocus);
    MoGraphicsItem *plain = add("plain", nullptr, MoRectF(0, 0, 50, 50));
    plain->setZValue(1);
    MoGraphicsItem *widget = add("widget", nullptr, MoRectF(100, 100, 50, 50), MoGraphicsItem::ItemStopsClickFocus);
    widget->setZValue(1);
    mouse<MoMouseDownEvent>(10, 10, 0);
    EXPECT_EQ(scene.focusItem(), below);
    mouse<MoMouseDownEvent>(120, 120, 0);
    EXPECT_EQ(scene.focusItem(), nullptr);
    mouse<MoMouseDownEvent>(10, 10, 0);
    EXPECT_EQ(scene.focusItem(), below);
    mouse<MoMouseDownEvent>(500, 500, 0);
    EXPECT_EQ(scene.focusItem(), nullptr);
    Log focusLog;
    for (const std::string &entry : g_log)
        if (entry.find(":focus") != std::string::npos)
            focusLog.push_back(entry);
    EXPECT_EQ(focusLog, (Log{"below:focusin", "below:focusout", "below:focusin", "below:focusout"}));
}

TEST_F(DefaultHandlersTest, TabMovesTheFocusUnlessCtrlOrAltIsDown)
{
    MoGraphicsItem *first = add("first", nullptr, MoRectF(0, 0, 10, 10),
                                MoGraphicsItem::ItemIsFocusable | MoGraphicsItem::ItemTabLeaves);
    first->setFocusPolicy(MoGraphicsItem::TabFocus);
    MoGraphicsItem *keeper = add("keeper", nullptr, MoRectF(0, 0, 10, 10), MoGraphicsItem::ItemIsFocusable);
    keeper->setFocusPolicy(MoGraphicsItem::TabFocus);
    scene.setRoleItem(MoGraphicsScene::FirstTabRole, first);

    // Ctrl or Alt: not Tab. Without focus, Tab starts at the first tab item.
    EXPECT_FALSE(tab(false, true, false));
    EXPECT_FALSE(tab(false, false, true));
    EXPECT_EQ(scene.focusItem(), nullptr);
    EXPECT_TRUE(tab());
    EXPECT_EQ(scene.focusItem(), first);
    // Shift+Tab gives the focus back to the last focus item.
    scene.setFocusItem(keeper, MoGraphicsScene::OtherFocusReason);
    scene.clearFocus();
    EXPECT_TRUE(tab(true));
    EXPECT_EQ(scene.focusItem(), keeper);
    // A focus item without the tab-leaves flag keeps Tab.
    EXPECT_FALSE(tab());
    EXPECT_EQ(scene.focusItem(), keeper);
    // A key target takes every key.
    scene.clearFocus();
    scene.setRoleItem(MoGraphicsScene::KeyTargetRole, first);
    EXPECT_FALSE(tab());
    EXPECT_EQ(scene.focusItem(), nullptr);
}

// --- resize and paint ---------------------------------------------------------------------

TEST_F(DefaultHandlersTest, AResizeSetsTheViewsRectanglesAndClearsHoverAndFocus)
{
    MoGraphicsItem *a = add("a", nullptr, MoRectF(0, 0, 100, 100),
                            MoGraphicsItem::ItemAcceptsHover | MoGraphicsItem::ItemIsFocusable);
    mouse<MoMouseMoveEvent>(10, 10, 0);
    scene.setFocusItem(a, MoGraphicsScene::OtherFocusReason);
    g_log.clear();
    MoResizeEvent resize(0, MoSizeF(404, 304), MoSizeF(400, 300));
    view.sendEvent(&resize);
    EXPECT_EQ(g_log, (Log{"a:leave", "a:focusout"}));
    EXPECT_TRUE(viewHandler()->hoverStack().isEmpty());
    EXPECT_EQ(scene.focusItem(), nullptr);
    EXPECT_EQ(view.viewportRect(), MoRectF(0, 0, 400, 300));
    EXPECT_EQ(view.sceneRect(), MoRectF(0, 0, 400, 300));
}

TEST_F(DefaultHandlersTest, TheViewHandlerKeepsTheTimerServiceAliveAndWatchesItsScene)
{
    EXPECT_TRUE(viewHandler()->keepAliveTimer().isActive());
    EXPECT_EQ(viewHandler()->keepAliveTimer().interval(), MoDefaultViewEventHandler::kKeepAliveInterval);
    EXPECT_EQ(viewHandler()->watchedScenes().size(), 1);
    EXPECT_EQ(viewHandler()->watchedScenes().first(), &scene);
}

} // namespace
