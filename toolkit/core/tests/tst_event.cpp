#include "toolkit/core/moclassregistration.h"
#include "toolkit/core/moclassregistry.h"
#include "toolkit/core/modragevent.h"
#include "toolkit/core/mofocusevent.h"
#include "toolkit/core/mographicsitem_p.h"
#include "toolkit/core/mographicssceneinterface.h"
#include "toolkit/core/mographicsviewinterface.h"
#include "toolkit/core/mohoverevent.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/core/mowinevent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Stand-ins for the widget classes the resolvers look up by name.
namespace standin {

class MoWidgetItem : public MoGraphicsItem
{
    MO_DECLARE_CLASS(MoWidgetItem)
    MO_DECLARE_REGISTRAR()
};
class MoFrameWindow : public MoWidgetItem
{
    MO_DECLARE_CLASS(MoFrameWindow)
    MO_DECLARE_REGISTRAR()
};

MO_IMPLEMENT_CLASS(MoWidgetItem, MoGraphicsItem, moClassId("WTIM"))
MO_IMPLEMENT_REGISTRAR(MoWidgetItem, moClassId("WTIM"))
MO_IMPLEMENT_CLASS(MoFrameWindow, MoWidgetItem, moClassId("FWOW"))
MO_IMPLEMENT_REGISTRAR(MoFrameWindow, moClassId("FWOW"))

const MoClassRegistrar kClasses[] = {&MoFrameWindow::registerClass, &MoWidgetItem::registerClass};
const MoClassRegistration s_registration(kClasses);

} // namespace standin

namespace {

// The scene as events see it: the items under any point (topmost first), the grabber,
// the focus item and the role slots, all set by the test.
class FakeScene : public MoGraphicsSceneInterface
{
public:
    void addItem(MoGraphicsItem *item) override { MoGraphicsItemPrivate::setScene(item, this); }
    void removeItem(MoGraphicsItem *item) override { removeItemHelper(item); }
    void removeItemHelper(MoGraphicsItem *item) override
    {
        MoGraphicsItemPrivate::setScene(item, nullptr);
        underPoint.erase(std::remove(underPoint.begin(), underPoint.end(), item), underPoint.end());
        if (focus == item)
            focus = nullptr;
        if (grabber == item)
            grabber = nullptr;
        for (auto &role : roles)
            if (role.second == item)
                role.second = nullptr;
    }
    void addTopLevelItem(MoGraphicsItem *) override {}
    void removeTopLevelItem(MoGraphicsItem *) override {}
    void itemChanged(MoGraphicsItem *, MoGraphicsItem::ItemChange, const MoVariant &,
                     const MoVariant &) override {}
    void update(const MoRectF &) override {}
    void markItemDirty(MoGraphicsItem *, const MoRectF &) override {}
    bool hasFocus() const override { return focus != nullptr; }
    MoGraphicsItem *focusItem() const override { return focus; }
    void setFocusItem(MoGraphicsItem *item, FocusReason) override { focus = item; }
    bool sendEvent(MoGraphicsItem *, MoSceneEvent *) override { return false; }
    void ungrabMouse(MoGraphicsItem *) override { grabber = nullptr; }
    MoGraphicsItem *mouseGrabberItem() const override { return grabber; }
    MoVector<MoGraphicsItem *> cachedItemsAt(const MoPoint &point) override
    {
        ++searches;
        lastPoint = point;
        MoVector<MoGraphicsItem *> items;
        for (MoGraphicsItem *item : underPoint)
            items.append(item);
        return items;
    }
    MoGraphicsItem *roleItem(Role slot) const override
    {
        const auto it = roles.find(slot);
        return it == roles.end() ? nullptr : it->second;
    }

    std::vector<MoGraphicsItem *> underPoint;
    MoGraphicsItem *grabber = nullptr;
    MoGraphicsItem *focus = nullptr;
    std::map<Role, MoGraphicsItem *> roles;
    int searches = 0;
    MoPoint lastPoint;
};

// Maps a view position into the scene by an offset.
class FakeView : public MoGraphicsViewInterface
{
public:
    explicit FakeView(MoGraphicsSceneInterface *scene) : m_scene(scene) {}

    MoPoint mapToScene(const MoPoint &point) const override { return point + MoPoint(100, 200); }
    MoGraphicsSceneInterface *scene() const override { return m_scene; }

private:
    MoGraphicsSceneInterface *m_scene;
};

std::string nameOf(const MoClassInfo *record)
{
    if (!record)
        return "null";
    const std::wstring wide = record->name().toStdWString();
    return std::string(wide.begin(), wide.end()); // class names are ASCII
}

using ItemPtr = std::unique_ptr<MoGraphicsItem>;

ItemPtr makeItem(FakeScene &scene, unsigned int buttons = 0, unsigned int flags = 0)
{
    ItemPtr item(new MoGraphicsItem);
    scene.addItem(item.get());
    if (buttons)
        item->setAcceptedMouseButtons(buttons, true);
    if (flags)
        item->setFlag(flags, true);
    return item;
}

// Two overlapping items, the upper one first under the point.
struct Overlap
{
    FakeScene scene;
    ItemPtr upper;
    ItemPtr lower;

    Overlap(unsigned int upperButtons, unsigned int upperFlags)
        : upper(makeItem(scene, upperButtons, upperFlags)),
          lower(makeItem(scene, MoMouseEvent::LeftButton | MoMouseEvent::RightButton))
    {
        scene.underPoint = {upper.get(), lower.get()};
    }
};

template <typename Event>
std::unique_ptr<Event> makeEvent()
{
    return std::unique_ptr<Event>(Event::create());
}

} // namespace

TEST(EventClasses, IsKindOfFollowsTheRecordChain)
{
    MoMouseDownEvent event;
    const struct {
        const MoClassInfo *record;
        bool kind;
    } cases[] = {
        {MoMouseDownEvent::staticClassInfo(), true}, {MoMouseEvent::staticClassInfo(), true},
        {MoSceneEvent::staticClassInfo(), true},     {MoEvent::staticClassInfo(), true},
        {MoRttiObject::staticClassInfo(), true},     {MoKeyEvent::staticClassInfo(), false},
        {MoMouseUpEvent::staticClassInfo(), false},  {MoDragDropEvent::staticClassInfo(), false},
        {nullptr, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(event.isKindOf(c.record), c.kind) << nameOf(c.record);
    EXPECT_EQ(event.type(), MoMouseDownEvent::staticClassInfo());
    EXPECT_EQ(moCast<MoMouseEvent>(&event), &event);
    EXPECT_EQ(moCast<MoKeyEvent>(&event), nullptr);
}

TEST(EventClasses, EveryRecordCreatesItsClassWithAnAutomaticIdAndRegistersByName)
{
    struct Entry {
        const MoClassInfo *(*record)();
        bool (*registrar)();
        const MoClassInfo *(*parent)();
    };
#define EVENT_ENTRY(Class, Parent) {&Class::staticClassInfo, &Class::registerClass, &Parent::staticClassInfo}
    const Entry entries[] = {
        EVENT_ENTRY(MoSceneEvent, MoEvent),
        EVENT_ENTRY(MoEventAcceptedEvent, MoSceneEvent),
        EVENT_ENTRY(MoMouseEvent, MoSceneEvent),
        EVENT_ENTRY(MoSceneMouseEvent, MoMouseEvent),
        EVENT_ENTRY(MoMouseDownEvent, MoMouseEvent),
        EVENT_ENTRY(MoMouseUpEvent, MoMouseEvent),
        EVENT_ENTRY(MoMouseDbClickEvent, MoMouseEvent),
        EVENT_ENTRY(MoMouseHoverEvent, MoMouseEvent),
        EVENT_ENTRY(MoMouseLeaveEvent, MoMouseEvent),
        EVENT_ENTRY(MoMouseWheelEvent, MoMouseEvent),
        EVENT_ENTRY(MoMouseMoveEvent, MoMouseEvent),
        EVENT_ENTRY(MoMouseClickedEvent, MoMouseEvent),
        EVENT_ENTRY(MoDragDropEvent, MoMouseEvent),
        EVENT_ENTRY(MoKeyEvent, MoSceneEvent),
        EVENT_ENTRY(MoKeyDownEvent, MoKeyEvent),
        EVENT_ENTRY(MoKeyUpEvent, MoKeyEvent),
        EVENT_ENTRY(MoCharEvent, MoSceneEvent),
        EVENT_ENTRY(MoHoverEvent, MoSceneEvent),
        EVENT_ENTRY(MoHoverEnterEvent, MoHoverEvent),
        EVENT_ENTRY(MoHoverLeaveEvent, MoHoverEvent),
        EVENT_ENTRY(MoHoverGainEvent, MoHoverEvent),
        EVENT_ENTRY(MoFocusEvent, MoSceneEvent),
        EVENT_ENTRY(MoFocusInEvent, MoFocusEvent),
        EVENT_ENTRY(MoFocusOutEvent, MoFocusEvent),
        EVENT_ENTRY(MoFocusGainEvent, MoFocusEvent),
        EVENT_ENTRY(MoSceneDragEvent, MoSceneEvent),
        EVENT_ENTRY(MoDragStartEvent, MoSceneDragEvent),
        EVENT_ENTRY(MoDragEndEvent, MoSceneDragEvent),
        EVENT_ENTRY(MoDragMoveEvent, MoSceneDragEvent),
        EVENT_ENTRY(MoWinEventBase, MoSceneEvent),
        EVENT_ENTRY(MoResizeEvent, MoWinEventBase),
        EVENT_ENTRY(MoMoveEvent, MoWinEventBase),
        EVENT_ENTRY(MoWinOnShowEvent, MoWinEventBase),
        EVENT_ENTRY(MoWinEvent, MoWinEventBase),
        EVENT_ENTRY(MoNcHitTestEvent, MoWinEvent),
        EVENT_ENTRY(MoWinCommandEventBase, MoWinEventBase),
        EVENT_ENTRY(MoWinCommandEvent, MoWinCommandEventBase),
        EVENT_ENTRY(MoWinSysCommandEvent, MoWinCommandEventBase),
        EVENT_ENTRY(MoPaintEvent, MoSceneEvent),
        EVENT_ENTRY(MoEraseBkgndEvent, MoSceneEvent),
        EVENT_ENTRY(MoMouseNcToClientEvent, MoSceneEvent),
        EVENT_ENTRY(MoWindowEvent, MoWinEventBase),
        EVENT_ENTRY(MoUpdateHoverEvent, MoSceneEvent),
        EVENT_ENTRY(MoWidgetEvent, MoSceneEvent),
        EVENT_ENTRY(MoTextEditEvent, MoWidgetEvent),
        EVENT_ENTRY(MoMessageBoxEvent, MoWidgetEvent),
        EVENT_ENTRY(MoCheckBoxEvent, MoWidgetEvent),
    };
#undef EVENT_ENTRY
    std::vector<int32_t> ids;
    for (const Entry &entry : entries) {
        EXPECT_TRUE(entry.registrar());
        const MoClassInfo *record = entry.record();
        const std::string name = nameOf(record);
        EXPECT_EQ(record->parent(), entry.parent()) << name;
        EXPECT_GT(record->id(), 0) << name;
        EXPECT_LE(record->id(), MoClassInfo::lastAutomaticId()) << name;
        EXPECT_EQ(classRegistry()->findByName(record->name()), record) << name;
        EXPECT_FALSE(record->isAbstract()) << name;
        ids.push_back(record->id());

        std::unique_ptr<MoRttiObject> object(record->createInstance());
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->classInfo(), record) << name;
        MoEvent *event = moCast<MoEvent>(object.get());
        ASSERT_NE(event, nullptr) << name;
        EXPECT_EQ(event->type(), record) << name;
        // Only a resize starts as a broadcast.
        EXPECT_EQ(event->flags(), record == MoResizeEvent::staticClassInfo() ? MoEvent::Broadcast : 0u) << name;
        MoSceneEvent *sceneEvent = moCast<MoSceneEvent>(event);
        ASSERT_NE(sceneEvent, nullptr) << name;
        EXPECT_EQ(sceneEvent->target(), nullptr) << name;
        EXPECT_EQ(sceneEvent->view(), nullptr) << name;
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "automatic ids are unique";
    EXPECT_NE(std::unique_ptr<MoRttiObject>(MoEvent::staticClassInfo()->createInstance()), nullptr);
}

TEST(EventClasses, ConstructionValues)
{
    EXPECT_EQ(makeEvent<MoFocusEvent>()->reason(), 8);
    EXPECT_EQ(makeEvent<MoWinOnShowEvent>()->showCommand(), 1);
    EXPECT_EQ(makeEvent<MoNcHitTestEvent>()->result(), 1);
    EXPECT_EQ(makeEvent<MoWinCommandEvent>()->result(), 1);
    EXPECT_EQ(makeEvent<MoWindowEvent>()->result(), 0);
    EXPECT_TRUE(makeEvent<MoResizeEvent>()->windowRect().isNull());
    EXPECT_TRUE(makeEvent<MoMoveEvent>()->windowRect().isNull());

    const MoResizeEvent resize(2, MoSizeF(640, 480), MoSizeF(630, 450));
    EXPECT_TRUE(resize.isBroadcast());
    EXPECT_FALSE(resize.isAccepted());
    EXPECT_EQ(resize.sizeType(), 2);
    EXPECT_EQ(resize.clientSize(), MoSizeF(630, 450));

    MoCheckBoxEvent check;
    check.setState(1);
    EXPECT_EQ(check.on(), 1);
    check.setState(0);
    EXPECT_EQ(check.on(), 0);

    FakeScene scene;
    ItemPtr item = makeItem(scene);
    const MoDragMoveEvent move(item.get(), MoPoint(3, -4), MoPoint(50, 60));
    EXPECT_EQ(move.target(), item.get());
    EXPECT_EQ(move.movement(), MoPoint(3, -4));
    EXPECT_EQ(move.moveScenePos(), MoPoint(50, 60));
    EXPECT_EQ(MoHoverGainEvent(item.get()).target(), item.get());
    MoSceneEvent accepted;
    EXPECT_EQ(MoEventAcceptedEvent(&accepted).acceptedEvent(), &accepted);
    EXPECT_FALSE(MoEventAcceptedEvent(&accepted).acceptsItem(item.get()));
}

TEST(MouseTarget, SearchUnderThePointHonoursButtonsAndTheStopFlag)
{
    const unsigned int left = MoMouseEvent::LeftButton;
    const unsigned int right = MoMouseEvent::RightButton;
    const unsigned int stop = MoGraphicsItem::ItemStopsMouseSearch;
    const struct {
        const char *what;
        unsigned int upperButtons;
        unsigned int upperFlags;
        int eventButtons;
        bool upperExpected;
        bool lowerExpected;
    } cases[] = {
        {"upper refuses, no stop flag", right, 0, MoMouseEvent::LeftButton, false, true},
        {"upper refuses and stops", right, stop, MoMouseEvent::LeftButton, false, false},
        {"upper accepts despite the stop flag", left, stop, MoMouseEvent::LeftButton, true, false},
        {"no buttons: every item accepts", 0, stop, MoMouseEvent::NoButton, true, false},
        {"upper accepts one of two buttons", left, 0, MoMouseEvent::LeftButton | MoMouseEvent::MiddleButton,
         true, false},
    };
    for (const auto &c : cases) {
        Overlap overlap(c.upperButtons, c.upperFlags);
        MoMouseDownEvent event;
        event.setButtons(c.eventButtons);
        event.setScenePos(MoPoint(7, 9));
        MoGraphicsItem *expected =
            c.upperExpected ? overlap.upper.get() : (c.lowerExpected ? overlap.lower.get() : nullptr);
        EXPECT_EQ(event.resolveTarget(&overlap.scene), expected) << c.what;
        EXPECT_EQ(overlap.scene.lastPoint, MoPoint(7, 9)) << c.what;
        EXPECT_TRUE(event.isResolved()) << c.what;
    }
}

TEST(MouseTarget, GrabberTakesEveryMouseEventButTheDrop)
{
    Overlap overlap(MoMouseEvent::LeftButton, 0);
    ItemPtr grabber = makeItem(overlap.scene, MoMouseEvent::LeftButton);
    overlap.scene.grabber = grabber.get();
    overlap.lower->setAcceptDrops(true);
    overlap.lower->setFlag(MoGraphicsItem::ItemIsFocusable, true);
    overlap.scene.focus = overlap.lower.get();

    const MoClassInfo *grabbed[] = {
        MoMouseEvent::staticClassInfo(),      MoSceneMouseEvent::staticClassInfo(),
        MoMouseDownEvent::staticClassInfo(),  MoMouseUpEvent::staticClassInfo(),
        MoMouseDbClickEvent::staticClassInfo(), MoMouseHoverEvent::staticClassInfo(),
        MoMouseLeaveEvent::staticClassInfo(), MoMouseWheelEvent::staticClassInfo(),
        MoMouseMoveEvent::staticClassInfo(),
    };
    for (const MoClassInfo *record : grabbed) {
        std::unique_ptr<MoMouseEvent> event(moCast<MoMouseEvent>(record->createInstance()));
        ASSERT_NE(event, nullptr);
        event->setButtons(MoMouseEvent::LeftButton);
        event->setTarget(overlap.lower.get());
        EXPECT_EQ(event->resolveTarget(&overlap.scene), grabber.get()) << nameOf(record);
        EXPECT_EQ(event->target(), overlap.lower.get()) << "stored target left alone";
    }
    EXPECT_EQ(overlap.scene.searches, 0);

    MoDragDropEvent drop;
    EXPECT_EQ(drop.resolveTarget(&overlap.scene), overlap.lower.get());

    MoMouseClickedEvent clicked(overlap.upper.get());
    FakeView view(&overlap.scene);
    EXPECT_EQ(clicked.prepare(&view), overlap.upper.get());
    EXPECT_EQ(clicked.scenePos(), MoPoint()) << "a click maps nothing";
}

TEST(MouseTarget, ResolvesOnceAndForgetsADestroyedTarget)
{
    Overlap overlap(MoMouseEvent::LeftButton, 0);
    MoMouseUpEvent event;
    event.setButtons(MoMouseEvent::LeftButton);
    EXPECT_EQ(event.resolveTarget(&overlap.scene), overlap.upper.get());
    EXPECT_EQ(event.resolveTarget(&overlap.scene), overlap.upper.get());
    EXPECT_EQ(overlap.scene.searches, 1);

    overlap.upper.reset();
    EXPECT_EQ(event.target(), nullptr);
    EXPECT_EQ(event.resolveTarget(&overlap.scene), nullptr);
    EXPECT_EQ(overlap.scene.searches, 1) << "no second search after the target's destruction";
}

TEST(MouseTarget, WheelGoesToTheFocusableItemUnderThePointElseTheFocusItem)
{
    Overlap overlap(MoMouseEvent::LeftButton, 0);
    MoMouseWheelEvent event;
    EXPECT_EQ(event.resolveTarget(&overlap.scene), nullptr) << "nothing focusable, no focus item";
    EXPECT_TRUE(event.isResolved());
    EXPECT_EQ(overlap.scene.searches, 1);

    // Over items that do not take it, the wheel goes to the item with the focus.
    MoMouseWheelEvent focused;
    overlap.scene.focus = overlap.lower.get();
    EXPECT_EQ(focused.resolveTarget(&overlap.scene), overlap.lower.get());
    EXPECT_EQ(focused.target(), overlap.lower.get());

    EXPECT_FALSE(focused.acceptsItem(overlap.upper.get()));
    overlap.upper->setFlag(MoGraphicsItem::ItemIsFocusable, true);
    EXPECT_TRUE(focused.acceptsItem(overlap.upper.get()));

    // A focusable item under the pointer takes it, whatever has the focus; asked twice,
    // the search runs once.
    MoMouseWheelEvent over;
    const int searches = overlap.scene.searches;
    EXPECT_EQ(over.resolveTarget(&overlap.scene), overlap.upper.get());
    EXPECT_EQ(over.resolveTarget(&overlap.scene), overlap.upper.get());
    EXPECT_EQ(overlap.scene.searches, searches + 1);

    const struct {
        double delta;
        bool down;
    } deltas[] = {{0.0, true}, {-120.0, true}, {120.0, false}, {1e-9, true}, {1e-7, false}};
    for (const auto &d : deltas) {
        MoMouseWheelEvent wheel;
        wheel.setDelta(d.delta);
        EXPECT_EQ(wheel.isWheelDown(), d.down) << d.delta;
        EXPECT_EQ(wheel.isWheelUp(), !d.down) << d.delta;
    }
}

TEST(MouseTarget, MoveFollowsTheMoveTargetBeforeSearching)
{
    Overlap overlap(MoMouseEvent::LeftButton, 0);
    overlap.scene.roles[MoGraphicsSceneInterface::MoveTargetRole] = overlap.lower.get();
    MoMouseMoveEvent event;
    EXPECT_EQ(event.resolveTarget(&overlap.scene), overlap.lower.get());
    EXPECT_FALSE(event.isResolved());
    EXPECT_EQ(overlap.scene.searches, 0);

    MoMouseMoveEvent free;
    overlap.scene.roles.clear();
    EXPECT_EQ(free.resolveTarget(&overlap.scene), overlap.upper.get());
    EXPECT_TRUE(free.isResolved());
}

TEST(MouseTarget, PrepareMapsThroughTheViewAndIntoTheItem)
{
    Overlap overlap(MoMouseEvent::LeftButton, 0);
    std::unique_ptr<FakeView> view(new FakeView(&overlap.scene));
    MoMouseDownEvent event;
    event.setViewPos(MoPoint(5, 6));
    event.setView(view.get());
    EXPECT_EQ(event.prepare(view.get()), overlap.upper.get());
    EXPECT_EQ(event.scenePos(), MoPoint(105, 206));
    EXPECT_EQ(overlap.scene.lastPoint, MoPoint(105, 206));

    overlap.upper->setTransform(MoTransform().scale(2, 2));
    overlap.upper->setPos(1, 0);
    event.mapToItem(overlap.upper.get());
    EXPECT_EQ(event.itemPos(), MoPoint(52, 103));

    // A drag started from the mouse event maps it from its view and takes the view.
    event.setScenePos(MoPoint());
    MoDragStartEvent drag(overlap.upper.get());
    drag.initFromMouseEvent(&event);
    EXPECT_EQ(drag.view(), view.get());
    EXPECT_EQ(drag.scenePos(), MoPoint(105, 206));
    EXPECT_EQ(drag.viewPos(), MoPoint(5, 6));
    EXPECT_EQ(drag.buttons(), 0);
    EXPECT_EQ(drag.target(), overlap.upper.get());

    view.reset();
    EXPECT_EQ(event.view(), nullptr) << "a destroyed view reads null";
    EXPECT_EQ(event.prepare(nullptr), overlap.upper.get()) << "no view: the cached target, nothing mapped";
}

TEST(DropTarget, SkipsTheDragSourceAndItemsThatRefuseDrops)
{
    FakeScene scene;
    ItemPtr source = makeItem(scene);
    ItemPtr disabled = makeItem(scene);
    ItemPtr refusing = makeItem(scene);
    ItemPtr accepting = makeItem(scene);
    for (MoGraphicsItem *item : {source.get(), disabled.get(), accepting.get()})
        item->setAcceptDrops(true);
    disabled->setEnabled(false);
    scene.underPoint = {source.get(), disabled.get(), refusing.get(), accepting.get()};

    MoMouseDownEvent press;
    press.setScreenPos(MoPoint(1, 2));
    press.setScenePos(MoPoint(3, 4));
    press.setButtons(MoMouseEvent::LeftButton);
    MoDragDropEvent drop;
    drop.setDragSource(source.get());
    drop.initFromMouseEvent(&press);
    EXPECT_EQ(drop.scenePos(), MoPoint(3, 4));
    EXPECT_EQ(drop.buttons(), MoMouseEvent::LeftButton);
    EXPECT_EQ(drop.resolveTarget(&scene), accepting.get());
    EXPECT_EQ(scene.lastPoint, MoPoint(3, 4));

    MoDragDropEvent withoutSource;
    MoSceneDragEvent dragged(source.get());
    dragged.setScenePos(MoPoint(3, 4));
    withoutSource.initFromDragEvent(&dragged);
    EXPECT_EQ(withoutSource.resolveTarget(&scene), source.get());
    EXPECT_FALSE(withoutSource.acceptsItem(nullptr));
}

TEST(KeyTarget, KeyTargetThenStoredTargetThenFocus)
{
    FakeScene scene;
    ItemPtr focus = makeItem(scene);
    ItemPtr keyTarget = makeItem(scene);
    ItemPtr stored = makeItem(scene);
    scene.focus = focus.get();

    MoKeyDownEvent key;
    MoCharEvent character;
    for (MoSceneEvent *event : {static_cast<MoSceneEvent *>(&key), static_cast<MoSceneEvent *>(&character)}) {
        const std::string name = nameOf(event->classInfo());
        EXPECT_EQ(event->resolveTarget(&scene), focus.get()) << name;
        event->setTarget(stored.get());
        EXPECT_EQ(event->resolveTarget(&scene), stored.get()) << name;
        scene.roles[MoGraphicsSceneInterface::KeyTargetRole] = keyTarget.get();
        EXPECT_EQ(event->resolveTarget(&scene), keyTarget.get()) << name << ": even while another item has focus";
        scene.roles.clear();
        event->setTarget(nullptr);

        EXPECT_TRUE(event->acceptsItem(focus.get())) << name;
        EXPECT_FALSE(event->acceptsItem(stored.get())) << name;
        scene.grabber = stored.get();
        EXPECT_TRUE(event->acceptsItem(stored.get())) << name << ": the mouse grabber";
        scene.grabber = nullptr;
    }
}

TEST(WindowTarget, OnlyAFrameWindowInTheFrameRoleBecomesTheTarget)
{
    FakeScene scene;
    ItemPtr plain = makeItem(scene);
    ItemPtr frame(new standin::MoFrameWindow);
    scene.addItem(frame.get());

    scene.roles[MoGraphicsSceneInterface::FrameWindowRole] = plain.get();
    MoWindowEvent notFrame;
    EXPECT_EQ(notFrame.resolveTarget(&scene), nullptr);

    scene.roles[MoGraphicsSceneInterface::FrameWindowRole] = frame.get();
    MoWinCommandEvent command;
    EXPECT_EQ(command.resolveTarget(&scene), frame.get());
    EXPECT_EQ(command.target(), frame.get());
    MoResizeEvent resize;
    resize.setTarget(plain.get());
    EXPECT_EQ(resize.resolveTarget(&scene), plain.get()) << "a stored target stays";
    EXPECT_TRUE(resize.acceptsItem(plain.get()));
    plain->hide();
    EXPECT_FALSE(resize.acceptsItem(plain.get()));
}

TEST(WindowTarget, HitTestSearchesWidgetsOnceWithoutTheGrabber)
{
    FakeScene scene;
    ItemPtr plain = makeItem(scene);
    ItemPtr widget(new standin::MoWidgetItem);
    scene.addItem(widget.get());
    scene.grabber = plain.get();
    scene.underPoint = {plain.get(), widget.get()};
    std::unique_ptr<FakeView> view(new FakeView(&scene));

    MoNcHitTestEvent hitTest;
    hitTest.setViewPoint(MoPoint(1, 1));
    EXPECT_EQ(hitTest.prepare(view.get()), widget.get());
    EXPECT_EQ(hitTest.scenePoint(), MoPoint(101, 201));
    EXPECT_EQ(hitTest.prepare(view.get()), widget.get());
    EXPECT_EQ(scene.searches, 1);
    widget->setPos(100, 200);
    hitTest.mapToItem(widget.get());
    EXPECT_EQ(hitTest.itemPoint(), MoPoint(1, 1));
}

TEST(OtherAcceptance, HoverFocusAndDragFlags)
{
    FakeScene scene;
    ItemPtr item = makeItem(scene);
    MoHoverEnterEvent hover;
    MoFocusInEvent focus;
    MoDragMoveEvent drag;
    MoWidgetEvent widget;
    EXPECT_FALSE(hover.acceptsItem(item.get()));
    EXPECT_FALSE(focus.acceptsItem(item.get()));
    EXPECT_FALSE(drag.acceptsItem(item.get()));
    EXPECT_TRUE(widget.acceptsItem(item.get()));
    item->setFlag(MoGraphicsItem::ItemAcceptsHover | MoGraphicsItem::ItemIsFocusable | MoGraphicsItem::ItemAcceptsDrags,
                  true);
    EXPECT_TRUE(hover.acceptsItem(item.get()));
    EXPECT_TRUE(focus.acceptsItem(item.get()));
    EXPECT_TRUE(drag.acceptsItem(item.get()));
    EXPECT_FALSE(drag.acceptsItem(nullptr));
}

namespace {

// Sets the thread's key state for the given virtual keys (others up) and restores it.
class HeldKeys
{
public:
    explicit HeldKeys(std::initializer_list<int> keys)
    {
        GetKeyboardState(m_saved);
        BYTE state[256] = {};
        for (int key : keys)
            state[key] = 0x80;
        m_ok = SetKeyboardState(state) != FALSE;
    }
    ~HeldKeys() { SetKeyboardState(m_saved); }
    bool ok() const { return m_ok; }

private:
    BYTE m_saved[256] = {};
    bool m_ok = false;
};

} // namespace

TEST(KeyModifiers, ReadAtConstructionFromTheKeyState)
{
    const struct {
        const char *what;
        std::initializer_list<int> keys;
        uint8_t flags;
        int modifiers;
    } cases[] = {
        {"none", {}, 0, 0},
        {"Ctrl and Alt", {VK_CONTROL, VK_MENU}, MoKeyEvent::ControlDown | MoKeyEvent::AltDown,
         MoControlModifier | MoAltModifier},
        {"Shift", {VK_SHIFT}, MoKeyEvent::ShiftDown, MoShiftModifier},
        {"Ctrl", {VK_CONTROL}, MoKeyEvent::ControlDown, MoControlModifier},
        {"Alt", {VK_MENU}, MoKeyEvent::AltDown, MoAltModifier},
        {"all three", {VK_SHIFT, VK_CONTROL, VK_MENU}, 0x7, MoShiftModifier | MoControlModifier | MoAltModifier},
    };
    for (const auto &c : cases) {
        HeldKeys held(c.keys);
        ASSERT_TRUE(held.ok()) << c.what;
        MoKeyUpEvent event;
        EXPECT_EQ(event.modifierFlags(), c.flags) << c.what;
        EXPECT_EQ(event.modifiers(), c.modifiers) << c.what;
    }

    HeldKeys all({VK_SHIFT, VK_CONTROL, VK_MENU});
    const struct {
        int mask;
        bool down;
    } masks[] = {
        {MoShiftModifier, true}, {MoControlModifier, true}, {MoAltModifier, true}, {0, false},
        {MoControlModifier | MoAltModifier, false}, {0x1, false}, {0x10000000, false},
    };
    for (const auto &m : masks)
        EXPECT_EQ(isKeyModifierDown(m.mask), m.down) << std::hex << m.mask;
}
