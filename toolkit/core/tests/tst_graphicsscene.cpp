#include "tests/support/polling.h"
#include "toolkit/core/mocolor.h"
#include "toolkit/core/mofocusevent.h"
#include "toolkit/core/mogdiplus.h"
#include "toolkit/core/mographicsitem_p.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicssceneindex.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/moimagepaintengine.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/mopropertyanimation.h"
#include "toolkit/core/moscenechangelistener.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/core/tests/poisoned.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Items = std::vector<MoGraphicsItem *>;

Items list(const MoVector<MoGraphicsItem *> &items)
{
    return Items(items.begin(), items.end());
}

MoGraphicsItem *makeItem(MoGraphicsItem *parent, double x, double y, double w, double h)
{
    MoGraphicsItem *item = new MoGraphicsItem(parent);
    item->setGeometry(x, y, w, h);
    return item;
}

MoGraphicsItem *focusable(MoGraphicsItem *parent = nullptr)
{
    MoGraphicsItem *item = makeItem(parent, 0, 0, 10, 10);
    item->setFlag(MoGraphicsItem::ItemIsFocusable);
    item->setFocusPolicy(MoGraphicsItem::TabFocus);
    return item;
}

// Records the events the scene hands on; a test may react to one.
class RecordingScene : public MoGraphicsScene
{
public:
    struct Delivery {
        std::string kind;
        MoGraphicsItem *target;
        int reason;
    };

    std::vector<Delivery> deliveries;
    std::function<void(MoSceneEvent *)> onEvent;

protected:
    void deliverEvent(MoSceneEvent *event) override
    {
        const MoFocusEvent *focus = moCast<MoFocusEvent>(event);
        const std::string kind = moCast<MoFocusInEvent>(event) ? "in" : moCast<MoFocusOutEvent>(event) ? "out" : "other";
        deliveries.push_back({kind, event->target(), focus ? int(focus->reason()) : 0});
        if (onEvent)
            onEvent(event);
    }
};

// Logs every change as "code:item name", and the watched/unwatched hooks.
class LoggingListener : public MoSceneChangeListener
{
public:
    std::vector<std::string> log;
    std::function<void(int, MoGraphicsItem *)> onChange;

    void watched(MoGraphicsScene *) override { log.push_back("watched"); }
    void unwatched(MoGraphicsScene *) override { log.push_back("unwatched"); }
    void sceneChanged(MoSceneChangeListener::Change change, MoGraphicsScene *,
                      MoGraphicsItem *item) override
    {
        const std::wstring name = item->name().toStdWString();
        log.push_back(std::to_string(change) + ":" + std::string(name.begin(), name.end()));
        if (onChange)
            onChange(change, item);
    }
};

MoGraphicsItem *named(const wchar_t *name, MoGraphicsItem *parent = nullptr)
{
    MoGraphicsItem *item = makeItem(parent, 0, 0, 1, 1);
    item->setName(MoString(name));
    return item;
}

// Records what the scene flushes to it.
class RecordingView : public MoGraphicsView
{
public:
    explicit RecordingView(MoGraphicsScene *scene) : MoGraphicsView(scene, nullptr, nullptr) {}
    void updateScene(const MoVector<MoRectF> &rects) override
    {
        ++flushes;
        for (const MoRectF &rect : rects)
            flushed.push_back(rect);
        if (onFlush)
            onFlush();
    }

    std::vector<MoRectF> flushed;
    int flushes = 0;
    std::function<void()> onFlush;
};

} // namespace

// --- items --------------------------------------------------------------------------------

TEST(GraphicsSceneItems, AddingATreeRegistersEveryItemAndOnlyTheRootAsTopLevel)
{
    MoGraphicsScene scene;
    MoGraphicsItem *root = makeItem(nullptr, 0, 0, 100, 100);
    MoGraphicsItem *child = makeItem(root, 10, 10, 20, 20);
    MoGraphicsItem *grandchild = makeItem(child, 1, 1, 5, 5);
    scene.addItem(root);
    for (MoGraphicsItem *item : {root, child, grandchild})
        EXPECT_EQ(item->scene(), &scene);
    EXPECT_EQ(list(scene.topLevelItems()), (Items{root}));
    EXPECT_EQ(scene.items().size(), 3);
    EXPECT_EQ(list(scene.cachedItemsAt(MoPoint(12, 12))), (Items{grandchild, child, root}));

    // A child made later joins through its parent.
    MoGraphicsItem *late = makeItem(root, 50, 50, 5, 5);
    EXPECT_EQ(late->scene(), &scene);
    EXPECT_EQ(scene.items().size(), 4);

    // Removing a subtree keeps it intact but out of the scene.
    scene.removeItem(child);
    EXPECT_EQ(child->scene(), nullptr);
    EXPECT_EQ(grandchild->scene(), nullptr);
    EXPECT_EQ(child->parentItem(), nullptr);
    EXPECT_EQ(grandchild->parentItem(), child);
    EXPECT_EQ(scene.items().size(), 2);
    EXPECT_EQ(list(scene.topLevelItems()), (Items{root}));
    delete child;
    delete root;
    EXPECT_TRUE(scene.items().isEmpty());
    EXPECT_TRUE(scene.topLevelItems().isEmpty());
}

TEST(GraphicsSceneItems, AnItemMovesBetweenScenesAndLeavesNothingBehind)
{
    MoGraphicsScene first;
    MoGraphicsScene second;
    MoGraphicsItem *root = makeItem(nullptr, 0, 0, 10, 10);
    MoGraphicsItem *child = focusable(root);
    first.addItem(root);
    first.setFocusItem(child, MoGraphicsScene::OtherFocusReason);
    first.grabMouse(child, false);

    second.addItem(root);
    EXPECT_EQ(root->scene(), &second);
    EXPECT_EQ(child->scene(), &second);
    EXPECT_TRUE(first.items().isEmpty());
    EXPECT_TRUE(first.topLevelItems().isEmpty());
    EXPECT_EQ(first.focusItem(), nullptr);
    EXPECT_EQ(first.mouseGrabberItem(), nullptr);
    EXPECT_EQ(second.items().size(), 2);

    // Adding twice to the same scene changes nothing.
    second.addItem(root);
    EXPECT_EQ(second.items().size(), 2);
    EXPECT_EQ(second.topLevelItems().size(), 1);
    delete root;
}

TEST(GraphicsSceneItems, AChildAddedOnItsOwnLeavesAParentOfAnotherScene)
{
    MoGraphicsScene first;
    MoGraphicsScene second;
    MoGraphicsItem *parent = makeItem(nullptr, 0, 0, 10, 10);
    MoGraphicsItem *child = makeItem(parent, 0, 0, 5, 5);
    first.addItem(parent);
    second.addItem(child);
    EXPECT_EQ(child->parentItem(), nullptr);
    EXPECT_TRUE(parent->childItems().isEmpty());
    EXPECT_EQ(child->scene(), &second);
    EXPECT_EQ(list(second.topLevelItems()), (Items{child}));
    EXPECT_EQ(list(first.items()), (Items{parent}));
    delete child;
    delete parent;
}

TEST(GraphicsSceneItems, ReparentingMovesItemsInAndOutOfTheTopLevelList)
{
    MoGraphicsScene scene;
    MoGraphicsItem *a = makeItem(nullptr, 0, 0, 10, 10);
    MoGraphicsItem *b = makeItem(nullptr, 0, 0, 10, 10);
    scene.addItem(a);
    scene.addItem(b);
    b->setParentItem(a);
    EXPECT_EQ(list(scene.topLevelItems()), (Items{a}));
    b->setParentItem(nullptr);
    EXPECT_EQ(scene.topLevelItems().size(), 2);
    EXPECT_EQ(b->scene(), &scene);
    // A parent outside any scene takes the item out of this one.
    MoGraphicsItem *loose = makeItem(nullptr, 0, 0, 1, 1);
    b->setParentItem(loose);
    EXPECT_EQ(b->scene(), nullptr);
    EXPECT_EQ(list(scene.topLevelItems()), (Items{a}));
    delete loose;
    delete a;
}

TEST(GraphicsSceneItems, ReparentingUnderAnItemOfAnotherSceneMovesTheSubtree)
{
    MoGraphicsScene first;
    MoGraphicsScene second;
    MoGraphicsItem *moving = makeItem(nullptr, 0, 0, 10, 10);
    MoGraphicsItem *movingChild = makeItem(moving, 0, 0, 5, 5);
    MoGraphicsItem *host = makeItem(nullptr, 0, 0, 10, 10);
    first.addItem(moving);
    second.addItem(host);
    moving->setParentItem(host);
    EXPECT_EQ(moving->scene(), &second);
    EXPECT_EQ(movingChild->scene(), &second);
    EXPECT_EQ(movingChild->parentItem(), moving);
    EXPECT_TRUE(first.items().isEmpty());
    EXPECT_TRUE(first.topLevelItems().isEmpty());
    EXPECT_EQ(list(second.topLevelItems()), (Items{host}));
    EXPECT_EQ(second.items().size(), 3);
    delete host;
    EXPECT_TRUE(second.items().isEmpty());
}

TEST(GraphicsSceneItems, SortedTopLevelListIsTopmostFirstWithCompactIndices)
{
    struct Case {
        const char *name;
        std::vector<double> zValues; // in the order added
        std::vector<int> expected;   // positions in the order added, topmost first
    };
    const Case cases[] = {
        {"equal z: last added on top", {0, 0, 0}, {2, 1, 0}},
        {"z decides", {2, 0, 1}, {0, 2, 1}},
        {"ties by addition", {1, 0, 1}, {2, 0, 1}},
    };
    for (const Case &c : cases) {
        MoGraphicsScene scene;
        Items added;
        for (double z : c.zValues) {
            MoGraphicsItem *item = makeItem(nullptr, 0, 0, 1, 1);
            item->setZValue(z);
            scene.addItem(item);
            added.push_back(item);
        }
        // Gaps left by removed items close up.
        MoGraphicsItem *gap = makeItem(nullptr, 0, 0, 1, 1);
        scene.addItem(gap);
        delete gap;
        EXPECT_TRUE(scene.testSceneFlag(MoGraphicsScene::TopLevelUnsorted)) << c.name;
        scene.ensureSortedTopLevelItems();
        EXPECT_FALSE(scene.testSceneFlag(MoGraphicsScene::TopLevelUnsorted)) << c.name;
        Items expected;
        for (int i : c.expected)
            expected.push_back(added[i]);
        EXPECT_EQ(list(scene.topLevelItems()), expected) << c.name;
        std::vector<int> indices;
        for (MoGraphicsItem *item : added)
            indices.push_back(item->siblingIndex());
        std::sort(indices.begin(), indices.end());
        EXPECT_EQ(indices, (std::vector<int>{0, 1, 2})) << c.name;
        // The next item gets the next free index.
        MoGraphicsItem *next = makeItem(nullptr, 0, 0, 1, 1);
        scene.addItem(next);
        EXPECT_EQ(next->siblingIndex(), 3) << c.name;
        delete next;
        for (MoGraphicsItem *item : added)
            delete item;
    }
}

TEST(GraphicsSceneItems, DestroyingTheSceneLeavesItemsAliveUnlessItOwnsThem)
{
    MoGraphicsItem *kept = makeItem(nullptr, 0, 0, 10, 10);
    MoGraphicsItem *keptChild = makeItem(kept, 0, 0, 1, 1);
    {
        MoGraphicsScene scene;
        scene.addItem(kept);
    }
    EXPECT_EQ(kept->scene(), nullptr);
    EXPECT_EQ(keptChild->scene(), nullptr);
    EXPECT_EQ(keptChild->parentItem(), kept);
    delete kept;

    // Owned items die with the scene; the guarded child proves it.
    MoGraphicsItem *owned = makeItem(nullptr, 0, 0, 10, 10);
    const MoWeakPointer child(makeItem(owned, 0, 0, 1, 1));
    {
        MoGraphicsScene scene;
        scene.setSceneFlag(MoGraphicsScene::OwnsTopLevelItems, true);
        scene.addItem(owned);
    }
    EXPECT_FALSE(child.isValid());
}

TEST(GraphicsSceneItems, ADestroyedItemLeavesNoDanglingReferences)
{
    MoGraphicsScene scene;
    MoGraphicsItem *root = makeItem(nullptr, 0, 0, 100, 100);
    MoGraphicsItem *doomed = focusable(root);
    MoGraphicsItem *below = makeItem(root, 0, 0, 5, 5);
    scene.addItem(root);
    scene.setFocusItem(doomed, MoGraphicsScene::OtherFocusReason);
    scene.grabMouse(below, false);
    scene.grabMouse(doomed, false);
    scene.updateMouseGrabber();
    scene.setRoleItem(MoGraphicsScene::HoverRole, doomed);
    scene.setRoleItem(MoGraphicsScene::PressedRole, doomed);
    EXPECT_EQ(scene.cachedItemsAt(MoPoint(2, 2)).size(), 3);
    doomed->update();
    ASSERT_EQ(scene.dirtyItems().size(), 1);

    delete doomed;
    EXPECT_EQ(scene.focusItem(), nullptr);
    EXPECT_TRUE(scene.hasFocus()); // no focus-out for a removed item
    EXPECT_EQ(scene.roleItem(MoGraphicsScene::LastFocusRole), nullptr);
    EXPECT_EQ(scene.roleItem(MoGraphicsScene::HoverRole), nullptr);
    EXPECT_EQ(scene.roleItem(MoGraphicsScene::PressedRole), nullptr);
    EXPECT_EQ(scene.mouseGrabberItem(), below);
    EXPECT_EQ(scene.currentMouseGrabber(), nullptr);
    EXPECT_EQ(list(scene.cachedItemsAt(MoPoint(2, 2))), (Items{below, root}));
    EXPECT_TRUE(scene.dirtyItems().isEmpty());
    EXPECT_EQ(list(root->childItems()), (Items{below}));
    scene.flushUpdates(); // would touch the freed item if it were still queued
    delete root;
    EXPECT_EQ(scene.mouseGrabberItem(), nullptr);
}

// --- roles and hit tests ------------------------------------------------------------------

TEST(GraphicsSceneRoles, SlotsHoldOnlyItemsOfThisSceneAndClearTogether)
{
    MoGraphicsScene scene;
    MoGraphicsScene other;
    MoGraphicsItem *item = makeItem(nullptr, 0, 0, 1, 1);
    MoGraphicsItem *stranger = makeItem(nullptr, 0, 0, 1, 1);
    scene.addItem(item);
    other.addItem(stranger);
    scene.setRoleItem(MoGraphicsScene::DragRole, item);
    scene.setRoleItem(MoGraphicsScene::PressedRole, item);
    scene.setRoleItem(MoGraphicsScene::HoverRole, stranger);
    scene.setRoleItem(static_cast<MoGraphicsScene::Role>(-1), item);
    scene.setRoleItem(MoGraphicsScene::RoleCount, item);
    EXPECT_EQ(scene.roleItem(MoGraphicsScene::DragRole), item);
    EXPECT_EQ(scene.roleItem(MoGraphicsScene::HoverRole), nullptr);
    EXPECT_EQ(scene.roleItem(static_cast<MoGraphicsScene::Role>(-1)), nullptr);
    EXPECT_EQ(scene.roleItem(MoGraphicsScene::RoleCount), nullptr);
    EXPECT_EQ(scene.clearRoleItem(item), 2);
    EXPECT_EQ(scene.clearRoleItem(item), 0);
    EXPECT_EQ(scene.clearRoleItem(nullptr), 0);
    delete item;
    delete stranger;
}

TEST(GraphicsSceneRoles, HitTestCacheIsReusedUntilInvalidatedOrThePointMoves)
{
    MoGraphicsScene scene;
    MoGraphicsItem *item = makeItem(nullptr, 0, 0, 10, 10);
    scene.addItem(item);
    EXPECT_EQ(list(scene.cachedItemsAt(MoPoint(5, 5))), (Items{item}));
    EXPECT_TRUE(scene.testSceneFlag(MoGraphicsScene::HitCacheValid));
    // The item moved away, but the cache answers for the same point.
    item->setPos(100, 100);
    EXPECT_EQ(list(scene.cachedItemsAt(MoPoint(5, 5))), (Items{item}));
    // Another point, or a cleared flag, asks the index again.
    EXPECT_TRUE(scene.cachedItemsAt(MoPoint(6, 5)).isEmpty());
    EXPECT_EQ(list(scene.cachedItemsAt(MoPoint(105, 105))), (Items{item}));
    item->setPos(0, 0);
    scene.setSceneFlag(MoGraphicsScene::HitCacheValid, false);
    EXPECT_TRUE(scene.cachedItemsAt(MoPoint(105, 105)).isEmpty());
    delete item;
}

// --- mouse grab ---------------------------------------------------------------------------

TEST(GraphicsSceneGrab, GrabStackFollowsImplicitAndExplicitGrabs)
{
    MoGraphicsScene scene;
    MoGraphicsItem *a = makeItem(nullptr, 0, 0, 1, 1);
    MoGraphicsItem *b = makeItem(nullptr, 0, 0, 1, 1);
    MoGraphicsItem *c = makeItem(nullptr, 0, 0, 1, 1);
    MoGraphicsItem *stranger = makeItem(nullptr, 0, 0, 1, 1);
    for (MoGraphicsItem *item : {a, b, c})
        scene.addItem(item);

    scene.grabMouse(stranger, false);
    scene.grabMouse(nullptr, false);
    EXPECT_EQ(scene.mouseGrabberItem(), nullptr);

    // An implicit grab on top gives way to the next grab.
    scene.grabMouse(a, true);
    EXPECT_TRUE(scene.testSceneFlag(MoGraphicsScene::ImplicitGrab));
    scene.grabMouse(b, false);
    EXPECT_EQ(scene.mouseGrabberItem(), b);
    scene.ungrabMouse(b);
    EXPECT_EQ(scene.mouseGrabberItem(), nullptr);

    // Grabbing the top again makes an implicit grab explicit.
    scene.grabMouse(a, true);
    scene.grabMouse(a, false);
    EXPECT_FALSE(scene.testSceneFlag(MoGraphicsScene::ImplicitGrab));
    scene.grabMouse(b, false);
    scene.grabMouse(c, false);
    EXPECT_EQ(scene.mouseGrabberItem(), c);
    // Ungrabbing from the middle takes everything above with it.
    scene.ungrabMouse(b);
    EXPECT_EQ(scene.mouseGrabberItem(), a);
    scene.ungrabMouse(stranger);
    scene.ungrabMouse(c);
    EXPECT_EQ(scene.mouseGrabberItem(), a);

    // The update records the grabber and drops an implicit grab.
    scene.updateMouseGrabber();
    EXPECT_EQ(scene.currentMouseGrabber(), a);
    EXPECT_EQ(scene.mouseGrabberItem(), a);
    scene.grabMouse(b, true);
    scene.updateMouseGrabber();
    EXPECT_EQ(scene.currentMouseGrabber(), b);
    EXPECT_EQ(scene.mouseGrabberItem(), a);
    for (MoGraphicsItem *item : {a, b, c, stranger})
        delete item;
}

// --- focus --------------------------------------------------------------------------------

TEST(GraphicsSceneFocus, FocusChangesSendOutThenInWithTheReason)
{
    RecordingScene scene;
    MoGraphicsItem *a = focusable();
    MoGraphicsItem *b = focusable();
    scene.addItem(a);
    scene.addItem(b);

    scene.setFocusItem(a, MoGraphicsScene::TabFocusReason);
    scene.setFocusItem(b, MoGraphicsScene::BacktabFocusReason);
    scene.setFocusItem(b, MoGraphicsScene::BacktabFocusReason); // no change, no events
    ASSERT_EQ(scene.deliveries.size(), 3u);
    EXPECT_EQ(scene.deliveries[0].kind, "in");
    EXPECT_EQ(scene.deliveries[0].target, a);
    EXPECT_EQ(scene.deliveries[0].reason, MoGraphicsScene::TabFocusReason);
    EXPECT_EQ(scene.deliveries[1].kind, "out");
    EXPECT_EQ(scene.deliveries[1].target, a);
    EXPECT_EQ(scene.deliveries[1].reason, MoGraphicsScene::BacktabFocusReason);
    EXPECT_EQ(scene.deliveries[2].kind, "in");
    EXPECT_EQ(scene.deliveries[2].target, b);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(scene.roleItem(MoGraphicsScene::LastFocusRole), a);

    scene.clearFocus();
    EXPECT_FALSE(scene.hasFocus());
    EXPECT_EQ(scene.focusItem(), nullptr);
    EXPECT_EQ(scene.roleItem(MoGraphicsScene::LastFocusRole), b);
    EXPECT_EQ(scene.deliveries.back().kind, "out");
    EXPECT_EQ(scene.deliveries.back().reason, MoGraphicsScene::OtherFocusReason);

    // Focus comes back to the last focus item.
    scene.setFocus(MoGraphicsScene::OtherFocusReason);
    EXPECT_EQ(scene.focusItem(), b);
    delete a;
    delete b;
}

TEST(GraphicsSceneFocus, ItemsThatCannotTakeFocusClearIt)
{
    struct Case {
        const char *name;
        std::function<void(MoGraphicsItem *)> spoil;
    };
    const Case cases[] = {
        {"not focusable", [](MoGraphicsItem *i) { i->setFlag(MoGraphicsItem::ItemIsFocusable, false); }},
        {"hidden", [](MoGraphicsItem *i) { i->hide(); }},
        {"disabled", [](MoGraphicsItem *i) { i->setEnabled(false); }},
        {"in another scene", [](MoGraphicsItem *i) { i->scene()->removeItem(i); }},
    };
    for (const Case &c : cases) {
        RecordingScene scene;
        MoGraphicsItem *holder = focusable();
        MoGraphicsItem *item = focusable();
        scene.addItem(holder);
        scene.addItem(item);
        scene.setFocusItem(holder, MoGraphicsScene::OtherFocusReason);
        c.spoil(item);
        scene.setFocusItem(item, MoGraphicsScene::OtherFocusReason);
        EXPECT_EQ(scene.focusItem(), nullptr) << c.name;
        EXPECT_FALSE(scene.hasFocus()) << c.name;
        EXPECT_EQ(scene.deliveries.back().kind, "out") << c.name;
        delete holder;
        delete item;
    }
}

TEST(GraphicsSceneFocus, FocusGoesToTheEndOfTheProxyChain)
{
    RecordingScene scene;
    MoGraphicsItem *outer = focusable();
    MoGraphicsItem *middle = focusable();
    MoGraphicsItem *inner = focusable();
    for (MoGraphicsItem *item : {outer, middle, inner})
        scene.addItem(item);
    outer->setFocusProxy(middle);
    middle->setFocusProxy(inner);
    outer->setFocus();
    EXPECT_EQ(scene.focusItem(), inner);
    delete middle; // the chain breaks: outer takes focus itself
    outer->setFocus();
    EXPECT_EQ(scene.focusItem(), outer);
    delete outer;
    delete inner;
}

TEST(GraphicsSceneFocus, AnItemDeletedDuringTheFocusChangeIsNotStored)
{
    RecordingScene scene;
    MoGraphicsItem *old = focusable();
    MoGraphicsItem *next = focusable();
    scene.addItem(old);
    scene.addItem(next);
    scene.setFocusItem(old, MoGraphicsScene::OtherFocusReason);

    // The focus-out receiver deletes the item that was to take the focus.
    scene.onEvent = [&](MoSceneEvent *event) {
        if (moCast<MoFocusOutEvent>(event)) {
            delete next;
            next = nullptr;
        }
    };
    scene.setFocusItem(next, MoGraphicsScene::OtherFocusReason);
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(scene.focusItem(), nullptr);
    EXPECT_FALSE(scene.hasFocus());
    EXPECT_EQ(scene.deliveries.back().kind, "out");

    // The focus-in receiver deletes the new focus item.
    scene.onEvent = [&](MoSceneEvent *event) {
        if (moCast<MoFocusInEvent>(event)) {
            delete old;
            old = nullptr;
        }
    };
    scene.setFocusItem(old, MoGraphicsScene::OtherFocusReason);
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(scene.focusItem(), nullptr);
    EXPECT_EQ(scene.roleItem(MoGraphicsScene::LastFocusRole), nullptr);
}

TEST(GraphicsSceneFocus, TabRestoresTheLastFocusItemOrStartsAtTheFirstTabItem)
{
    RecordingScene scene;
    MoGraphicsItem *first = focusable();
    scene.addItem(first);
    EXPECT_FALSE(scene.focusNextPrevChild(true)); // no first tab item yet
    scene.setRoleItem(MoGraphicsScene::FirstTabRole, first);
    // A focusable item added later becomes the first tab item.
    MoGraphicsItem *later = focusable();
    scene.addItem(later);
    EXPECT_EQ(scene.roleItem(MoGraphicsScene::FirstTabRole), later);

    scene.setFocus(MoGraphicsScene::TabFocusReason);
    EXPECT_EQ(scene.focusItem(), later);
    EXPECT_EQ(scene.deliveries.back().reason, MoGraphicsScene::TabFocusReason);
    // With the focus on the first tab item the chain ends at once.
    EXPECT_FALSE(scene.focusNextPrevChild(true));
    EXPECT_FALSE(scene.focusNextPrevChild(false));
    scene.setFocusItem(first, MoGraphicsScene::OtherFocusReason);
    scene.clearFocus();
    EXPECT_TRUE(scene.focusNextPrevChild(false));
    EXPECT_EQ(scene.focusItem(), first);
    EXPECT_EQ(scene.deliveries.back().reason, MoGraphicsScene::BacktabFocusReason);

    // An item without the tab policy is passed over.
    scene.clearFocus();
    scene.setRoleItem(MoGraphicsScene::LastFocusRole, nullptr);
    later->setFocusPolicy(MoGraphicsItem::ClickFocus);
    EXPECT_FALSE(scene.focusNextPrevChild(true));
    EXPECT_EQ(scene.focusItem(), nullptr);
    delete first;
    delete later;
}

TEST(GraphicsSceneEvents, SendEventSetsTheTargetAndReportsAcceptance)
{
    RecordingScene scene;
    MoGraphicsItem *item = makeItem(nullptr, 0, 0, 1, 1);
    scene.addItem(item);
    MoFocusEvent event;
    EXPECT_FALSE(scene.sendEvent(item, &event));
    EXPECT_EQ(event.target(), item);
    scene.onEvent = [](MoSceneEvent *e) { e->setAccepted(true); };
    MoFocusEvent untargeted;
    EXPECT_TRUE(scene.sendEvent(&untargeted));
    EXPECT_EQ(untargeted.target(), nullptr);
    EXPECT_FALSE(scene.sendEvent(item, nullptr));
    EXPECT_TRUE(item->sendEvent(&event));
    delete item;
}

// --- repaint batching ---------------------------------------------------------------------

TEST(GraphicsSceneRepaint, RectanglesAreQueuedUntilOneCoversEveryItem)
{
    struct Case {
        const char *name;
        MoRectF rect;
        bool queued;
        bool whole;
    };
    const Case cases[] = {
        {"empty", MoRectF(0, 0, 0, 10), false, false},
        {"negative", MoRectF(0, 0, 10, -1), false, false},
        {"part", MoRectF(0, 0, 10, 10), true, false},
        {"all items", MoRectF(-5, -5, 200, 200), false, true},
        {"exactly the items", MoRectF(0, 0, 100, 60), false, true},
    };
    for (const Case &c : cases) {
        MoGraphicsScene scene;
        MoGraphicsItem *a = makeItem(nullptr, 0, 0, 50, 50);
        MoGraphicsItem *b = makeItem(a, 60, 10, 40, 50);
        scene.addItem(a);
        scene.flushUpdates();
        RecordingView view(&scene);
        const std::vector<MoRectF> &flushed = view.flushed;

        scene.update(c.rect);
        EXPECT_EQ(scene.dirtyRects().size(), c.queued ? 1 : 0) << c.name;
        EXPECT_EQ(scene.testSceneFlag(MoGraphicsScene::WholeSceneDirty), c.whole) << c.name;
        EXPECT_EQ(scene.isFlushPending(), c.queued || c.whole) << c.name;
        // Once the whole area is due, further rects are dropped.
        scene.update(MoRectF(1, 1, 2, 2));
        EXPECT_EQ(scene.dirtyRects().size(), c.whole ? 0 : 1 + (c.queued ? 1 : 0)) << c.name;

        scene.flushUpdates();
        EXPECT_FALSE(scene.isFlushPending()) << c.name;
        EXPECT_FALSE(scene.testSceneFlag(MoGraphicsScene::WholeSceneDirty)) << c.name;
        EXPECT_TRUE(scene.dirtyRects().isEmpty()) << c.name;
        if (c.whole) {
            ASSERT_EQ(flushed.size(), 1u) << c.name;
            EXPECT_EQ(flushed[0], MoRectF(0, 0, 100, 60)) << c.name;
        } else {
            EXPECT_EQ(flushed.size(), c.queued ? 2u : 1u) << c.name;
        }
        delete b;
        delete a;
    }
}

TEST(GraphicsSceneRepaint, ItemsAreQueuedOncePerFlush)
{
    MoGraphicsScene scene;
    MoGraphicsItem *item = makeItem(nullptr, 0, 0, 10, 10);
    scene.addItem(item);
    scene.flushUpdates();
    item->setPos(5, 5);
    item->setOpacity(0.5);
    item->update();
    EXPECT_EQ(list(scene.dirtyItems()), (Items{item}));
    EXPECT_TRUE(MoGraphicsItemPrivate::testState(item, MoGraphicsItem::RepaintQueued));
    scene.flushUpdates();
    EXPECT_TRUE(scene.dirtyItems().isEmpty());
    EXPECT_FALSE(
        MoGraphicsItemPrivate::testState(item, MoGraphicsItem::RepaintQueued | MoGraphicsItem::GeometryChangeQueued));
    item->update();
    EXPECT_EQ(list(scene.dirtyItems()), (Items{item}));
    delete item;
}

TEST(GraphicsSceneRepaint, TheTimerFlushesQueuedRectangles)
{
    MoGraphicsScene scene;
    RecordingView view(&scene);
    const int &flushes = view.flushes;
    scene.update(MoRectF(0, 0, 10, 10));
    scene.update(MoRectF(20, 0, 10, 10));
    EXPECT_TRUE(scene.isFlushPending());
    pumpUntil([&] { return flushes > 0; });
    EXPECT_EQ(flushes, 1);
    EXPECT_FALSE(scene.isFlushPending());
    EXPECT_TRUE(scene.dirtyRects().isEmpty());
}

// Each value an animation gives the item reaches the views before the next tick gives it
// another: the flush timer, started by a tick and running at the ticks' own period, would
// come after the next tick about half the time and show two ticks as one frame.
TEST(GraphicsSceneRepaint, WhatAnAnimationTickChangesIsFlushedBeforeTheNextTick)
{
    struct LoggingItem : MoGraphicsItem {
        std::vector<std::string> *log = nullptr;
        void setProperty(const MoString &name, const MoVariant &value) override
        {
            MoGraphicsItem::setProperty(name, value);
            log->push_back("set " + std::to_string(opacity()));
        }
    };
    std::vector<std::string> log;
    MoGraphicsScene scene;
    auto *item = new LoggingItem;
    item->log = &log;
    item->setGeometry(0, 0, 10, 10);
    scene.addItem(item);
    scene.flushUpdates();
    RecordingView view(&scene);
    view.onFlush = [&] { log.push_back("flush " + std::to_string(item->opacity())); };
    auto *fade = new MoPropertyAnimation;
    fade->setTargetItem(item);
    fade->setPropertyName(MoString(L"opacity"));
    fade->setDuration(300);
    fade->setStartValue(MoVariant(0.0));
    fade->setEndValue(MoVariant(1.0));
    fade->start(MoAbstractAnimation::KeepWhenStopped);
    log.clear(); // the values set so far (the start value) come from no tick
    pumpUntil(
        [&] { return fade->state() == MoAbstractAnimation::Stopped && !scene.isFlushPending(); });
    ASSERT_EQ(fade->state(), MoAbstractAnimation::Stopped);
    ASSERT_FALSE(scene.isFlushPending());
    ASSERT_GE(log.size(), 2u);
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].rfind("set ", 0) != 0)
            continue;
        ASSERT_LT(i + 1, log.size()) << "last value never flushed";
        EXPECT_EQ(log[i + 1], "flush " + log[i].substr(4)) << "value " << i << " of " << log.size();
    }
    delete fade;
    delete item;
}

// --- change listeners ---------------------------------------------------------------------

TEST(GraphicsSceneListeners, AddRemoveAndTopLevelChangesAreReportedInOrder)
{
    using Log = std::vector<std::string>;
    MoGraphicsScene scene;
    LoggingListener listener;
    static int hookCalls = 0;
    hookCalls = 0;
    listener.setHook(MoSceneChangeListener::ItemAdded, [](MoGraphicsScene *, MoGraphicsItem *) { ++hookCalls; });
    scene.installChangeListener(&listener);
    scene.installChangeListener(&listener); // once only
    EXPECT_EQ(scene.listenerCount(), 1);

    MoGraphicsItem *root = named(L"root");
    named(L"kid", root);
    scene.addItem(root);
    EXPECT_EQ(listener.log, (Log{"watched", "0:root", "4:root", "1:root", "0:kid", "1:kid"}));
    EXPECT_EQ(hookCalls, 2);

    listener.log.clear();
    scene.removeItem(root);
    EXPECT_EQ(listener.log, (Log{"2:root", "3:root", "2:kid", "3:kid", "5:root"}));

    listener.unwatch(&scene);
    EXPECT_EQ(listener.log.back(), "unwatched");
    EXPECT_EQ(scene.listenerCount(), 0);
    listener.log.clear();
    scene.addItem(root);
    EXPECT_TRUE(listener.log.empty());
    delete root;
}

TEST(GraphicsSceneListeners, ListenersAndScenesMayDieInEitherOrder)
{
    MoGraphicsItem *item = named(L"item");
    {
        MoGraphicsScene scene;
        {
            LoggingListener dying;
            scene.installChangeListener(&dying);
        }
        EXPECT_EQ(scene.listenerCount(), 0);
        scene.addItem(item); // would call the dead listener
    }
    LoggingListener listener;
    {
        MoGraphicsScene scene;
        scene.installChangeListener(&listener);
    }
    EXPECT_TRUE(listener.watchedScenes().isEmpty());
    EXPECT_EQ(listener.log.back(), "unwatched");
    delete item;
}

TEST(GraphicsSceneListeners, AnItemDeletedBeforeItIsAddedIsLeftAlone)
{
    MoGraphicsScene scene;
    LoggingListener listener;
    scene.installChangeListener(&listener);
    MoGraphicsItem *item = named(L"item");
    listener.onChange = [&](int change, MoGraphicsItem *changed) {
        if (change == MoSceneChangeListener::AboutToAddItem) {
            delete changed;
            item = nullptr;
        }
    };
    scene.addItem(item);
    EXPECT_EQ(item, nullptr);
    EXPECT_TRUE(scene.items().isEmpty());
    EXPECT_TRUE(scene.topLevelItems().isEmpty());
}

// A listener may delete the item it is told about, on any change: the scene then touches
// it no more and keeps no pointer to it (nor to the children it took with it).
TEST(GraphicsSceneListeners, AListenerMayDeleteTheItemOnAnyChange)
{
    enum Action { Add, Remove, Unparent, Reparent };
    struct Case
    {
        const char *what;
        Action action;
        MoSceneChangeListener::Change change;
        const wchar_t *victim;
    };
    const Case cases[] = {
        {"added", Add, MoSceneChangeListener::ItemAdded, L"root"},
        {"child added", Add, MoSceneChangeListener::ItemAdded, L"kid"},
        {"became top-level while added", Add, MoSceneChangeListener::BecameTopLevel, L"root"},
        {"about to remove", Remove, MoSceneChangeListener::AboutToRemoveItem, L"root"},
        {"child about to remove", Remove, MoSceneChangeListener::AboutToRemoveItem, L"kid"},
        {"removed", Remove, MoSceneChangeListener::ItemRemoved, L"root"},
        {"child removed", Remove, MoSceneChangeListener::ItemRemoved, L"kid"},
        {"left top-level while removed", Remove, MoSceneChangeListener::LeftTopLevel, L"root"},
        {"became top-level when unparented", Unparent, MoSceneChangeListener::BecameTopLevel, L"kid"},
        {"left top-level when parented", Reparent, MoSceneChangeListener::LeftTopLevel, L"other"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MoGraphicsScene scene;
        MoGraphicsItem *root = new Poisoned<MoGraphicsItem>;
        MoGraphicsItem *kid = new Poisoned<MoGraphicsItem>(root);
        MoGraphicsItem *other = new Poisoned<MoGraphicsItem>;
        MoGraphicsItem *const all[] = {root, kid, other};
        const wchar_t *const names[] = {L"root", L"kid", L"other"};
        const MoWeakPointer alive[] = {root, kid, other};
        for (int i = 0; i < 3; ++i) {
            all[i]->setGeometry(0, 0, 10, 10);
            all[i]->setName(MoString(names[i]));
        }
        if (c.action != Add) {
            scene.addItem(root);
            scene.addItem(other);
        }
        LoggingListener listener;
        scene.installChangeListener(&listener);
        MoGraphicsItem *victim = nullptr;
        listener.onChange = [&](int change, MoGraphicsItem *item) {
            if (!victim && change == c.change && item->name() == MoString(c.victim)) {
                victim = item;
                delete item;
            }
        };
        switch (c.action) {
        case Add:
            scene.addItem(root);
            break;
        case Remove:
            scene.removeItem(root);
            break;
        case Unparent:
            kid->setParentItem(nullptr);
            break;
        case Reparent:
            other->setParentItem(root);
            break;
        }
        ASSERT_NE(victim, nullptr);
        listener.onChange = nullptr;
        // Whatever is gone is in no list of the scene, and the lists still walk.
        const MoVector<MoGraphicsItem *> held = scene.items();
        for (int i = 0; i < 3; ++i) {
            if (!alive[i].isValid()) {
                EXPECT_FALSE(held.contains(all[i])) << i;
                EXPECT_FALSE(scene.topLevelItems().contains(all[i])) << i;
            }
        }
        EXPECT_EQ(scene.cachedItemsAt(MoPoint(5, 5)).size(), held.size());
        for (const MoWeakPointer &item : alive) {
            auto *survivor = static_cast<MoGraphicsItem *>(item.data());
            if (survivor && !survivor->parentItem())
                delete survivor;
        }
    }
}

// --- rendering ----------------------------------------------------------------------------

namespace {

// Fills its bounds with its colour and logs its name.
class PaintedItem : public MoGraphicsItem
{
public:
    PaintedItem(MoGraphicsItem *parent, const char *tag, double x, double y, double w, double h, MoColor color,
                std::vector<std::string> *log)
        : MoGraphicsItem(parent), m_tag(tag), m_color(color), m_log(log)
    {
        setGeometry(x, y, w, h);
    }
    void paint(MoPainter *painter, const void *) override
    {
        m_log->push_back(m_tag);
        painter->fillRect(boundingRect(), m_color);
    }

private:
    std::string m_tag;
    MoColor m_color;
    std::vector<std::string> *m_log;
};

uint32_t pixel(const MoImagePaintEngine &engine, int x, int y)
{
    Gdiplus::ARGB argb = 0xDEADBEEF;
    Gdiplus::DllExports::GdipBitmapGetPixel(engine.bitmap(), x, y, &argb);
    return argb;
}

class GraphicsSceneRender : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(moGdiplusStartup()); }
    void TearDown() override { moGdiplusShutdown(); }
};

} // namespace

TEST_F(GraphicsSceneRender, TreesAreDrawnBottomFirstSkippingHiddenAndTransparentBranches)
{
    using Log = std::vector<std::string>;
    struct Case {
        const char *name;
        std::function<void(MoGraphicsItem *back, MoGraphicsItem *front, MoGraphicsItem *kid)> setUp;
        MoRectF exposed;
        Log expected;
    };
    const MoRectF all(0, 0, 100, 100);
    const Case cases[] = {
        {"all", [](MoGraphicsItem *, MoGraphicsItem *, MoGraphicsItem *) {}, all, {"back", "front", "kid"}},
        {"z order", [](MoGraphicsItem *b, MoGraphicsItem *, MoGraphicsItem *) { b->setZValue(1); }, all,
         {"front", "kid", "back"}},
        {"hidden parent", [](MoGraphicsItem *, MoGraphicsItem *f, MoGraphicsItem *) { f->hide(); }, all, {"back"}},
        {"opacity 0", [](MoGraphicsItem *, MoGraphicsItem *f, MoGraphicsItem *) { f->setOpacity(0); }, all,
         {"back"}},
        {"no contents",
         [](MoGraphicsItem *, MoGraphicsItem *f, MoGraphicsItem *) { f->setFlag(MoGraphicsItem::ItemHasNoContents); },
         all, {"back", "kid"}},
        {"exposed misses front", [](MoGraphicsItem *, MoGraphicsItem *, MoGraphicsItem *) {}, MoRectF(0, 0, 10, 10),
         {"back"}},
        {"translucent and disabled still paint",
         [](MoGraphicsItem *b, MoGraphicsItem *f, MoGraphicsItem *) {
             b->setOpacity(0.5);
             f->setEnabled(false);
         },
         all, {"back", "front", "kid"}},
    };
    for (const Case &c : cases) {
        Log log;
        MoGraphicsScene scene;
        auto *back = new PaintedItem(nullptr, "back", 0, 0, 40, 40, MoColor(0, 0, 255), &log);
        auto *front = new PaintedItem(nullptr, "front", 50, 50, 40, 40, MoColor(0, 255, 0), &log);
        new PaintedItem(front, "kid", 5, 5, 10, 10, MoColor(255, 0, 0), &log);
        scene.addItem(back);
        scene.addItem(front);
        c.setUp(back, front, front->childItems().at(0));
        MoImagePaintEngine target(MoSize(100, 100));
        MoPainter painter(&target);
        scene.render(&painter, nullptr, c.exposed);
        EXPECT_EQ(log, c.expected) << c.name;
        delete back;
        delete front;
    }
}

TEST_F(GraphicsSceneRender, DisabledItemsAreGreyAndTranslucentOnesBlend)
{
    std::vector<std::string> log;
    MoGraphicsScene scene;
    auto *disabled = new PaintedItem(nullptr, "disabled", 0, 0, 10, 10, MoColor(255, 0, 0), &log);
    auto *half = new PaintedItem(nullptr, "half", 20, 0, 10, 10, MoColor(0, 0, 255), &log);
    auto *plain = new PaintedItem(nullptr, "plain", 40, 0, 10, 10, MoColor(0, 255, 0), &log);
    disabled->setEnabled(false);
    half->setOpacity(0.5);
    for (MoGraphicsItem *item : {static_cast<MoGraphicsItem *>(disabled), static_cast<MoGraphicsItem *>(half),
                                 static_cast<MoGraphicsItem *>(plain)})
        scene.addItem(item);
    MoImagePaintEngine target(MoSize(60, 10));
    {
        MoPainter painter(&target);
        scene.render(&painter, nullptr, MoRectF(0, 0, 60, 10));
    }
    target.end();
    const uint32_t grey = pixel(target, 5, 5);
    const int r = (grey >> 16) & 0xFF, g = (grey >> 8) & 0xFF, b = grey & 0xFF;
    EXPECT_EQ(grey >> 24, 0xFFu);
    EXPECT_NEAR(r, 76, 3);
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
    const uint32_t blended = pixel(target, 25, 5);
    EXPECT_NEAR(static_cast<int>(blended >> 24), 128, 3);
    EXPECT_EQ(blended & 0xFF, 0xFFu);
    EXPECT_EQ(pixel(target, 45, 5), 0xFF00FF00u);
    EXPECT_EQ(pixel(target, 15, 5) >> 24, 0u);
    delete disabled;
    delete half;
    delete plain;
}

// Fills its bounding rect and notes the size of the surface it was painted on.
class SurfaceRecordingItem : public MoGraphicsItem
{
public:
    MoSize surface;

    void paint(MoPainter *painter, const void *) override
    {
        surface = painter->paintEngine()->size();
        painter->fillRect(boundingRect(), MoColor(255, 0, 0));
    }
};

// A translucent or disabled item is drawn off-screen over its whole bounding rect (a
// shadow reaching left of and above its origin too), on a surface cut to the exposed area.
TEST_F(GraphicsSceneRender, OffscreenItemsKeepTheAreaBeforeTheirOriginAndPaintOnlyWhatShows)
{
    const std::function<void(MoGraphicsItem *)> looks[] = {[](MoGraphicsItem *i) { i->setOpacity(0.5); },
                                                           [](MoGraphicsItem *i) { i->setEnabled(false); }};
    for (const auto &look : looks) {
        MoGraphicsScene scene;
        auto *item = new SurfaceRecordingItem;
        item->setPos(20, 20);
        item->setBoundingRect(MoRectF(-10, -10, 30, 30));
        look(item);
        scene.addItem(item);
        MoImagePaintEngine target(MoSize(60, 60));
        {
            MoPainter painter(&target);
            scene.render(&painter, nullptr, MoRectF(0, 0, 60, 60));
        }
        target.end();
        EXPECT_EQ(item->surface, MoSize(30, 30));
        EXPECT_NE(pixel(target, 12, 12) >> 24, 0u); // left of and above the origin
        EXPECT_NE(pixel(target, 38, 38) >> 24, 0u);
        EXPECT_EQ(pixel(target, 8, 8) >> 24, 0u);
        EXPECT_EQ(pixel(target, 41, 41) >> 24, 0u);

        MoImagePaintEngine corner(MoSize(60, 60));
        {
            MoPainter painter(&corner);
            scene.render(&painter, nullptr, MoRectF(12.5, 12.5, 4, 4));
        }
        corner.end();
        EXPECT_EQ(item->surface, MoSize(5, 5));
        EXPECT_NE(pixel(corner, 13, 13) >> 24, 0u);
        EXPECT_NE(pixel(corner, 16, 16) >> 24, 0u);
        delete item;
    }
}

TEST(GraphicsSceneClass, RegisteredAndCreatedWithoutParent)
{
    const MoClassInfo *info = MoGraphicsScene::staticClassInfo();
    EXPECT_EQ(info->id(), moClassId("MGSE"));
    MoGraphicsScene *scene = MoGraphicsScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->parent(), nullptr);
    EXPECT_TRUE(scene->isKindOf(MoRttiObject::staticClassInfo()));
    delete scene;
}
