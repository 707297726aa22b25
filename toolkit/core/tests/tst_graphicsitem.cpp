#include "toolkit/core/mographicsitem_p.h"
#include "toolkit/core/mographicssceneinterface.h"
#include "toolkit/core/moitemchangelistener.h"
#include "toolkit/core/moitemidregistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

std::string pointText(const MoPointF &p)
{
    char text[64];
    snprintf(text, sizeof text, "(%g,%g)", p.x(), p.y());
    return text;
}

std::string rectText(const MoRectF &r)
{
    char text[96];
    snprintf(text, sizeof text, "(%g,%g %gx%g)", r.x(), r.y(), r.width(), r.height());
    return text;
}

std::string variantText(const MoVariant &v)
{
    switch (v.type()) {
    case MoVariant::PointF:
        return pointText(v.toPointF());
    case MoVariant::RectF:
        return rectText(v.toRectF());
    case MoVariant::Bool:
        return v.toBool() ? "true" : "false";
    case MoVariant::Double:
        return std::to_string(v.toDouble()).substr(0, 4);
    case MoVariant::UInt:
        return std::to_string(v.toUInt());
    case MoVariant::Int:
        return std::to_string(v.toInt());
    case MoVariant::Pointer:
        return v.toPointer() ? "item" : "null";
    default:
        return v.isNull() ? "-" : "?";
    }
}

// An item that logs its change hooks and its destruction, and can run a callback from
// a hook (to delete things while a change is being reported).
class Item : public MoGraphicsItem
{
public:
    explicit Item(const char *name, MoGraphicsItem *parent = nullptr, Log *log = nullptr,
                  MoGraphicsSceneInterface *scene = nullptr)
        : MoGraphicsItem(parent, scene), m_tag(name), m_log(log)
    {
        setName(MoString(std::wstring(name, name + strlen(name)).c_str()));
    }
    ~Item() override
    {
        if (m_log)
            m_log->push_back("~" + m_tag);
    }

    MoVariant itemChange(ItemChange change, const MoVariant &value) override
    {
        if (m_log)
            m_log->push_back(m_tag + " change " + std::to_string(change) + " " + variantText(value));
        if (onChange)
            onChange(change);
        return MoGraphicsItem::itemChange(change, value);
    }
    void itemChanged(ItemChange change, const MoVariant &newValue,
                     const MoVariant &oldValue) override
    {
        if (m_log)
            m_log->push_back(m_tag + " changed " + std::to_string(change) + " " + variantText(newValue) + " " +
                             variantText(oldValue));
        MoGraphicsItem::itemChanged(change, newValue, oldValue);
    }

    std::function<void(int)> onChange;

private:
    std::string m_tag;
    Log *m_log;
};

class Listener : public MoItemChangeListener
{
public:
    explicit Listener(Log *log, unsigned int mask = 0x35, const char *tag = "listener") : m_log(log), m_tag(tag)
    {
        setListenFlag(mask, true);
    }
    ~Listener() override { unwatchAll(); }

    void itemChanged(unsigned int change, MoGraphicsItem *, const MoVariant &newValue,
                     const MoVariant &oldValue) override
    {
        if (m_log)
            m_log->push_back(m_tag + " " + std::to_string(change) + " " + variantText(newValue) + " " +
                             variantText(oldValue));
        if (onChange)
            onChange(change);
    }
    void watched(MoGraphicsItem *) override { ++watchedCalls; }
    void unwatched(MoGraphicsItem *) override { ++unwatchedCalls; }

    std::function<void(unsigned int)> onChange;
    int watchedCalls = 0;
    int unwatchedCalls = 0;

private:
    Log *m_log;
    std::string m_tag;
};

// The scene's side, reduced to what the items call and the bookkeeping they rely on.
class FakeScene : public MoGraphicsSceneInterface
{
public:
    void addItem(MoGraphicsItem *item) override
    {
        if (!item || item->scene() == this)
            return;
        if (item->scene())
            item->scene()->removeItem(item);
        if (!item->parentItem())
            addTopLevelItem(item);
        MoGraphicsItemPrivate::setScene(item, this);
        for (MoGraphicsItem *child : item->childItems())
            addItem(child);
    }
    void removeItem(MoGraphicsItem *item) override
    {
        if (item && item->scene() == this)
            removeItemHelper(item);
    }
    void removeItemHelper(MoGraphicsItem *item) override
    {
        const bool dying = MoGraphicsItemPrivate::testState(item, MoGraphicsItem::BeingDestroyed);
        dirtyItems.erase(std::remove(dirtyItems.begin(), dirtyItems.end(), item), dirtyItems.end());
        if (focus == item)
            focus = nullptr;
        removed.push_back(item->serialId());
        MoGraphicsItemPrivate::setScene(item, nullptr);
        if (!dying)
            for (MoGraphicsItem *child : item->childItems())
                removeItemHelper(child);
        if (!item->parentItem())
            removeTopLevelItem(item);
        else if (item->parentItem()->scene() == this)
            item->setParentItem(nullptr);
    }
    void addTopLevelItem(MoGraphicsItem *item) override { topLevel.push_back(item); }
    void removeTopLevelItem(MoGraphicsItem *item) override
    {
        topLevel.erase(std::remove(topLevel.begin(), topLevel.end(), item), topLevel.end());
    }
    void itemChanged(MoGraphicsItem *, MoGraphicsItem::ItemChange change, const MoVariant &,
                     const MoVariant &) override
    {
        changes.push_back(change);
    }
    void update(const MoRectF &rect) override { updates.push_back(rect); }
    void markItemDirty(MoGraphicsItem *item, const MoRectF &) override { dirtyItems.push_back(item); }
    bool hasFocus() const override { return focus != nullptr; }
    MoGraphicsItem *focusItem() const override { return focus; }
    void setFocusItem(MoGraphicsItem *item, FocusReason reason) override
    {
        focus = item;
        focusReason = reason;
    }
    bool sendEvent(MoGraphicsItem *, MoSceneEvent *) override { return true; }
    void ungrabMouse(MoGraphicsItem *item) override { ungrabbed.push_back(item); }
    MoGraphicsItem *mouseGrabberItem() const override { return nullptr; }
    MoVector<MoGraphicsItem *> cachedItemsAt(const MoPoint &) override { return {}; }
    MoGraphicsItem *roleItem(Role) const override { return nullptr; }

    // What the scene's flush does to the items it repainted.
    void flush()
    {
        constexpr unsigned int queued = MoGraphicsItem::RepaintQueued | MoGraphicsItem::GeometryChangeQueued;
        for (MoGraphicsItem *item : dirtyItems)
            MoGraphicsItemPrivate::setStateFlag(item, queued, false);
        dirtyItems.clear();
        updates.clear();
    }

    std::vector<MoGraphicsItem *> topLevel;
    std::vector<MoGraphicsItem *> dirtyItems;
    std::vector<MoRectF> updates;
    std::vector<int> changes;
    std::vector<int> removed;
    std::vector<MoGraphicsItem *> ungrabbed;
    MoGraphicsItem *focus = nullptr;
    int focusReason = 0;
};

std::vector<MoGraphicsItem *> children(const MoGraphicsItem &item)
{
    const MoVector<MoGraphicsItem *> &list = item.childItems();
    return std::vector<MoGraphicsItem *>(list.begin(), list.end());
}

void expectPoint(const MoPointF &actual, double x, double y, const std::string &what)
{
    EXPECT_NEAR(actual.x(), x, 1e-9) << what;
    EXPECT_NEAR(actual.y(), y, 1e-9) << what;
}

void expectRect(const MoRectF &actual, const MoRectF &expected, const std::string &what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

MoTransform scaled(double sx, double sy, double dx = 0.0, double dy = 0.0)
{
    MoTransform t;
    t.setMatrix(sx, 0, 0, 0, sy, 0, dx, dy, 1);
    return t;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

// --- tree ---------------------------------------------------------------------------------

TEST(GraphicsItemTree, ParentDeletesChildrenLastFirstAndEachLeavesTheSceneFirst)
{
    Log log;
    FakeScene scene;
    auto *root = new Item("root", nullptr, &log, &scene);
    auto *a = new Item("a", root, &log);
    auto *b = new Item("b", root, &log);
    auto *a1 = new Item("a1", a, &log);
    const int ids[] = {root->serialId(), a->serialId(), b->serialId(), a1->serialId()};
    EXPECT_EQ(a1->scene(), &scene);
    EXPECT_EQ(scene.topLevel, std::vector<MoGraphicsItem *>{root});
    EXPECT_EQ(itemById(ids[3]), a1);

    log.clear();
    delete root;
    const Log destroyed = [&] {
        Log only;
        for (const std::string &line : log)
            if (line[0] == '~')
                only.push_back(line);
        return only;
    }();
    // Each destructor logs before its item deletes its children: the last child goes first.
    EXPECT_EQ(destroyed, (Log{"~root", "~b", "~a", "~a1"}));
    // Each child left the scene before its parent did.
    EXPECT_EQ(scene.removed, (std::vector<int>{ids[2], ids[3], ids[1], ids[0]}));
    EXPECT_TRUE(scene.topLevel.empty());
    for (int id : ids)
        EXPECT_EQ(itemById(id), nullptr);
}

// A chain nested deeper than the stack could hold in recursive deletes: every item goes
// and leaves the scene, the root last, and near the root children still leave first.
TEST(GraphicsItemTree, DeletingADeepChainNeedsNoDeepStack)
{
    constexpr int kDepth = 20000;
    FakeScene scene;
    auto *root = new MoGraphicsItem(nullptr, &scene);
    std::vector<int> ids{root->serialId()};
    MoGraphicsItem *leaf = root;
    for (int i = 1; i < kDepth; ++i) {
        leaf = new MoGraphicsItem(leaf);
        ids.push_back(leaf->serialId());
    }
    EXPECT_EQ(leaf->scene(), &scene);
    delete root;
    ASSERT_EQ(scene.removed.size(), static_cast<size_t>(kDepth));
    EXPECT_EQ(scene.removed.back(), ids.front());
    std::map<int, size_t> leftAt;
    for (size_t i = 0; i < scene.removed.size(); ++i)
        leftAt[scene.removed[i]] = i;
    EXPECT_EQ(leftAt.size(), static_cast<size_t>(kDepth));
    for (int level = 0; level < 32; ++level)
        EXPECT_LT(leftAt[ids[level + 1]], leftAt[ids[level]]) << level;
    EXPECT_TRUE(scene.topLevel.empty());
    EXPECT_EQ(itemById(ids.back()), nullptr);
}

TEST(GraphicsItemTree, SerialIdsAreNeverReused)
{
    int last = 0;
    for (int i = 0; i < 3; ++i) {
        MoGraphicsItem item;
        EXPECT_GT(item.serialId(), last);
        last = item.serialId();
    }
}

TEST(GraphicsItemTree, ReparentingMovesTheChildAndReportsOldAndNewParent)
{
    Log log;
    Item p1("p1", nullptr, &log);
    Item p2("p2", nullptr, &log);
    Item first("first", &p2);
    auto *child = new Item("child", &p1, &log);
    EXPECT_EQ(child->depth(), 1);
    EXPECT_EQ(child->siblingIndex(), 0);

    log.clear();
    child->setParentItem(&p2);
    EXPECT_EQ(log, (Log{"p1 change 6 item", "p1 changed 6 item 0", "p2 change 5 item", "p2 changed 5 item 0",
                        "child changed 4 item item"}));
    EXPECT_TRUE(p1.childItems().isEmpty());
    EXPECT_EQ(children(p2), (std::vector<MoGraphicsItem *>{&first, child}));
    EXPECT_EQ(child->siblingIndex(), 1);
    EXPECT_EQ(child->pathName(), MoString(L"p2.child"));

    log.clear();
    child->setParentItem(nullptr);
    EXPECT_EQ(log, (Log{"p2 change 6 item", "p2 changed 6 item 0", "child changed 4 null item"}));
    EXPECT_EQ(child->siblingIndex(), -1);
    EXPECT_EQ(child->depth(), 0);
    delete child;
}

TEST(GraphicsItemTree, RefusesItselfAndItsDescendantsAsParent)
{
    Log log;
    Item root("root");
    Item mid("mid", &root);
    Item leaf("leaf", &mid, &log);
    Item *refused[] = {&root, &mid};
    for (Item *item : refused) {
        log.clear();
        item->setParentItem(item);
        item->setParentItem(&leaf);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(leaf.topLevelItem(), &root);
    }
    EXPECT_EQ(root.parentItem(), nullptr);
    EXPECT_EQ(mid.parentItem(), &root);
    EXPECT_EQ(leaf.depth(), 2);
}

TEST(GraphicsItemTree, DepthIsRecomputedForTheWholeMovedSubtree)
{
    MoGraphicsItem other;
    MoGraphicsItem o1(&other);
    MoGraphicsItem o2(&o1);
    MoGraphicsItem a;
    MoGraphicsItem b(&a);
    MoGraphicsItem c(&b);
    MoGraphicsItem d(&c);
    EXPECT_EQ(d.depth(), 3);
    b.setParentItem(&o2);
    EXPECT_EQ(b.depth(), 3);
    EXPECT_EQ(c.depth(), 4);
    EXPECT_EQ(d.depth(), 5);
    EXPECT_EQ(d.topLevelItem(), &other);
}

TEST(GraphicsItemTree, AncestorsAndCommonAncestors)
{
    MoGraphicsItem root;
    MoGraphicsItem a(&root);
    MoGraphicsItem a1(&a);
    MoGraphicsItem a2(&a);
    MoGraphicsItem a11(&a1);
    MoGraphicsItem b(&root);
    MoGraphicsItem stranger;
    struct Case {
        MoGraphicsItem *x;
        MoGraphicsItem *y;
        bool xAncestorOfY;
        MoGraphicsItem *common;
    } cases[] = {
        {&root, &a11, true, &root}, {&a, &a11, true, &a},      {&a11, &a, false, &a},
        {&a11, &a2, false, &a},     {&a11, &b, false, &root},  {&a1, &a1, false, &a1},
        {&a, nullptr, false, nullptr}, {&a11, &stranger, false, nullptr}, {&a2, &a11, false, &a},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.x->isAncestorOf(c.y), c.xAncestorOfY);
        EXPECT_EQ(c.x->commonAncestorItem(c.y), c.common);
    }
}

TEST(GraphicsItemTree, WalksVisitAncestorsAndPrunedDescendants)
{
    MoGraphicsItem root;
    MoGraphicsItem a(&root);
    MoGraphicsItem a1(&a);
    MoGraphicsItem b(&root);
    MoGraphicsItem b1(&b);
    std::vector<MoGraphicsItem *> seen;
    a1.forEachAncestor([&](MoGraphicsItem *item) {
        seen.push_back(item);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<MoGraphicsItem *>{&a, &root}));
    seen.clear();
    root.forEachDescendant([&](MoGraphicsItem *item) {
        seen.push_back(item);
        return item != &a;
    });
    EXPECT_EQ(seen, (std::vector<MoGraphicsItem *>{&a, &b, &b1}));
}

// --- geometry -----------------------------------------------------------------------------

TEST(GraphicsItemGeometry, MappingThroughNestedTranslationsAndScales)
{
    MoGraphicsItem root;
    root.setPos(100, 50);
    MoGraphicsItem mid(&root);
    mid.setTransform(scaled(2, 3, 10, 20));
    MoGraphicsItem leaf(&mid);
    leaf.setPos(5, -4);
    leaf.setBoundingRect(MoRectF(0, 0, 10, 10));

    EXPECT_EQ(mid.pos(), MoPointF(10, 20));
    struct Case {
        const MoGraphicsItem *item;
        MoPointF local;
        MoPointF parent;
        MoPointF scene;
    } cases[] = {
        {&root, {0, 0}, {100, 50}, {100, 50}},
        {&mid, {1, 1}, {12, 23}, {112, 73}},
        {&leaf, {0, 0}, {5, -4}, {120, 58}},
        {&leaf, {2.5, -1}, {7.5, -5}, {125, 55}},
    };
    for (const Case &c : cases) {
        const std::string what = pointText(c.local);
        expectPoint(c.item->mapToParent(c.local), c.parent.x(), c.parent.y(), what + " to parent");
        expectPoint(c.item->mapToScene(c.local), c.scene.x(), c.scene.y(), what + " to scene");
        expectPoint(c.item->mapFromScene(c.scene), c.local.x(), c.local.y(), what + " from scene");
        expectPoint(c.item->mapFromParent(c.parent), c.local.x(), c.local.y(), what + " from parent");
    }
    EXPECT_EQ(leaf.mapFromScene(MoPoint(130, 88)), MoPoint(5, 10));
    expectRect(leaf.mapRectToParent(MoRectF(0, 0, 10, 10)), MoRectF(5, -4, 10, 10), "leaf rect to parent");
    expectRect(leaf.sceneBoundingRect(), MoRectF(120, 58, 20, 30), "leaf scene rect");
    expectRect(mid.childrenBoundingRect(), MoRectF(5, -4, 10, 10), "mid children");
    expectRect(root.childrenBoundingRect(), MoRectF(20, 8, 20, 30), "root children");
    expectRect(mid.sceneBoundingRectWithChildren(), MoRectF(120, 58, 20, 30), "mid with children");
}

TEST(GraphicsItemGeometry, CachesFollowMovesOfAncestorsAndDescendants)
{
    MoGraphicsItem other;
    other.setPos(-100, 0);
    MoGraphicsItem root;
    MoGraphicsItem mid(&root);
    MoGraphicsItem leaf(&mid);
    leaf.setBoundingRect(MoRectF(0, 0, 4, 4));
    expectPoint(leaf.mapToScene(MoPointF()), 0, 0, "before");
    expectRect(root.childrenBoundingRect(), MoRectF(0, 0, 4, 4), "before");

    root.setPos(10, 10);
    mid.setPos(1, 2);
    expectPoint(leaf.mapToScene(MoPointF()), 11, 12, "after ancestors moved");
    leaf.setPos(3, 3);
    expectRect(root.childrenBoundingRect(), MoRectF(4, 5, 4, 4), "after the leaf moved");
    mid.setTransform(scaled(2, 2, 1, 2));
    expectPoint(leaf.mapToScene(MoPointF()), 17, 18, "after a scale");
    expectRect(root.childrenBoundingRect(), MoRectF(7, 8, 8, 8), "after a scale");

    leaf.setParentItem(&other);
    expectPoint(leaf.mapToScene(MoPointF()), -97, 3, "after re-parenting");
    // Only mid's empty rect at its position is left.
    expectRect(root.childrenBoundingRect(), MoRectF(1, 2, 0, 0), "after re-parenting");
}

TEST(GraphicsItemGeometry, SizeSettersMoveTheRectOriginToZero)
{
    struct Case {
        const char *what;
        std::function<void(MoGraphicsItem &)> change;
        MoRectF bounds;
    } cases[] = {
        {"setWidth", [](MoGraphicsItem &i) { i.setWidth(8); }, MoRectF(0, 0, 8, 20)},
        {"setHeight", [](MoGraphicsItem &i) { i.setHeight(9); }, MoRectF(0, 0, 10, 9)},
        {"resize", [](MoGraphicsItem &i) { i.resize(1, 2); }, MoRectF(0, 0, 1, 2)},
        {"setSize", [](MoGraphicsItem &i) { i.setSize(MoSizeF(10, 20)); }, MoRectF(0, 0, 10, 20)},
    };
    for (const Case &c : cases) {
        MoGraphicsItem item;
        item.setPos(3, 4);
        item.setBoundingRect(MoRectF(5, 5, 10, 20));
        c.change(item);
        expectRect(item.boundingRect(), c.bounds, c.what);
        EXPECT_EQ(item.pos(), MoPointF(3, 4)) << c.what;
        expectRect(item.geometry(), c.bounds.translated(3, 4), c.what);
    }
}

TEST(GraphicsItemGeometry, NonFiniteValuesAreIgnored)
{
    Log log;
    Item item("item", nullptr, &log);
    item.setGeometry(1, 2, 3, 4);
    item.setZValue(5);
    item.setOpacity(0.5);
    log.clear();
    const double bad[] = {kNaN, kInf, -kInf};
    for (double v : bad) {
        item.setPos(v, 0);
        item.setX(v);
        item.setY(v);
        item.setBoundingRect(MoRectF(0, 0, v, 1));
        item.setGeometry(0, v, 1, 1);
        item.setWidth(v);
        item.setZValue(v);
        item.setTransform(scaled(v, 1));
        item.setOpacity(v);
    }
    EXPECT_TRUE(log.empty());
    expectRect(item.geometry(), MoRectF(1, 2, 3, 4), "geometry");
    EXPECT_EQ(item.zValue(), 5);
    EXPECT_EQ(item.opacity(), 0.5);
    expectPoint(item.mapToScene(MoPointF(1, 1)), 2, 3, "transform");
}

// --- change notification ----------------------------------------------------------------

TEST(GraphicsItemNotification, MoveReportsGeometryThenPositionInOrder)
{
    Log log;
    Item item("item", nullptr, &log);
    item.setBoundingRect(MoRectF(0, 0, 10, 5));
    Listener listener(&log);
    item.addChangeListener(&listener);
    EXPECT_EQ(listener.watchedCalls, 1);
    log.clear();

    item.setPos(2, 3);
    EXPECT_EQ(log, (Log{"listener 1 (2,3 10x5) (0,0 10x5)", "item change 14 (2,3 10x5)",
                        "item changed 14 (2,3 10x5) (0,0 10x5)", "listener 32 (2,3) (0,0)",
                        "item changed 0 (2,3) (0,0)"}));

    log.clear();
    item.setPos(2 + 1e-13, 3 - 1e-13);
    item.setBoundingRect(MoRectF(1e-13, 0, 10, 5));
    EXPECT_TRUE(log.empty());
}

TEST(GraphicsItemNotification, SetGeometryReportsGeometryAndPositionOnce)
{
    Log log;
    Item item("item", nullptr, &log);
    Listener listener(&log);
    item.addChangeListener(&listener);
    log.clear();

    item.setGeometry(1, 2, 30, 40);
    EXPECT_EQ(log, (Log{"listener 32 (1,2) (0,0)", "item changed 0 (1,2) (0,0)", "listener 1 (1,2 30x40) (0,0 0x0)",
                        "item change 14 (1,2 30x40)", "item changed 14 (1,2 30x40) (0,0 0x0)"}));

    log.clear();
    item.setGeometry(1, 2, 30, 40);
    item.resize(30, 40);
    EXPECT_TRUE(log.empty()) << "an unchanged geometry reports nothing";

    log.clear();
    item.setHeight(41);
    EXPECT_EQ(log, (Log{"listener 1 (1,2 30x41) (1,2 30x40)", "item change 14 (1,2 30x41)",
                        "item changed 14 (1,2 30x41) (1,2 30x40)"}));
}

TEST(GraphicsItemNotification, FlagsZVisibilityAndListenerMasks)
{
    Log log;
    Item item("item", nullptr, &log);
    Listener visibilityOnly(&log, MoItemChangeListener::VisibilityChange, "vis");
    item.addChangeListener(&visibilityOnly);
    log.clear();

    item.setFlag(MoGraphicsItem::ItemIsFocusable, true);
    item.setFlag(MoGraphicsItem::ItemIsFocusable, true);
    item.setWidgetFlag(true);
    item.setFlag(MoGraphicsItem::ItemIsFocusable, false);
    item.setZValue(2);
    item.setZValue(2);
    item.setPos(1, 1);
    item.setVisible(false);
    item.setVisible(false);
    item.setVisible(true);
    EXPECT_EQ(log, (Log{"item changed 11 4 0", "item changed 11 4 4", "item changed 11 4194308 4",
                        "item changed 11 4194304 4194308", "item changed 12 2.00 0.00", "item change 14 (1,1 0x0)",
                        "item changed 14 (1,1 0x0) (0,0 0x0)", "item changed 0 (1,1) (0,0)", "vis 4 false true",
                        "vis 4 true false"}));
    EXPECT_TRUE(item.testFlag(MoGraphicsItem::ItemIsWidget | MoGraphicsItem::ItemIsFocusable));
    EXPECT_FALSE(item.testFlag(MoGraphicsItem::ItemIsFocusable));
}

TEST(GraphicsItemNotification, DestroyedIsReportedAndListenersLetGo)
{
    Log log;
    Listener listener(&log);
    Listener second(&log, MoItemChangeListener::Destroyed, "second");
    auto *item = new MoGraphicsItem;
    item->addChangeListener(&listener);
    item->addChangeListener(&second);
    log.clear();
    delete item;
    EXPECT_EQ(log, (Log{"listener 16 - -", "second 16 - -"}));
    EXPECT_TRUE(listener.watchedItems().isEmpty());
    EXPECT_EQ(listener.unwatchedCalls, 1);
    EXPECT_EQ(second.unwatchedCalls, 1);
}

TEST(GraphicsItemNotification, RemovedListenerHearsNothingMore)
{
    Log log;
    MoGraphicsItem item;
    Listener listener(&log);
    item.addChangeListener(&listener);
    item.removeChangeListener(&listener);
    EXPECT_EQ(listener.unwatchedCalls, 1);
    EXPECT_EQ(item.changeListenerCount(), 0);
    item.setPos(5, 5);
    EXPECT_TRUE(log.empty());
}

// --- faults: callbacks that delete, dying listeners and proxies ---------------------------

TEST(GraphicsItemFaults, ListenerDeletingTheItemStopsTheMove)
{
    for (unsigned int mask : {MoItemChangeListener::GeometryChange, MoItemChangeListener::PositionChange}) {
        Log log;
        FakeScene scene;
        Item *item = new Item("item", nullptr, &log, &scene);
        Listener first(&log, mask, "first");
        Listener second(&log, mask, "second");
        item->addChangeListener(&first);
        item->addChangeListener(&second);
        first.onChange = [&item](unsigned int) {
            delete item;
            item = nullptr;
        };
        log.clear();
        item->setPos(1, 1);
        EXPECT_EQ(item, nullptr);
        for (const std::string &line : log)
            EXPECT_EQ(line.find("second"), std::string::npos) << "called after the item died";
        EXPECT_TRUE(scene.topLevel.empty());
        EXPECT_TRUE(first.watchedItems().isEmpty());
        EXPECT_TRUE(second.watchedItems().isEmpty());
    }
}

TEST(GraphicsItemFaults, ChildDeletedWhileItsAdditionIsReported)
{
    Log log;
    Item parent("parent", nullptr, &log);
    MoGraphicsItem *child = new MoGraphicsItem;
    parent.onChange = [&](int change) {
        if (change == MoGraphicsItem::ItemChildAddedChange) {
            parent.onChange = nullptr;
            delete child;
        }
    };
    child->setParentItem(&parent);
    EXPECT_TRUE(parent.childItems().isEmpty());
    EXPECT_EQ(log, (Log{"parent change 5 item", "parent change 6 item", "parent changed 6 item 0"}));
    // The parent is still sound.
    MoGraphicsItem next(&parent);
    EXPECT_EQ(next.siblingIndex(), 0);
}

TEST(GraphicsItemFaults, HookDeletingASiblingDuringTeardown)
{
    Log log;
    auto *root = new Item("root");
    auto *a = new Item("a", root, &log);
    auto *b = new Item("b", root, &log);
    Listener listener(nullptr, MoItemChangeListener::Destroyed);
    b->addChangeListener(&listener);
    listener.onChange = [&](unsigned int) { delete a; };
    delete root;
    EXPECT_EQ(log, (Log{"~b", "~a"}));
}

TEST(GraphicsItemFaults, ADyingParentTakesNoNewChildren)
{
    auto *parent = new MoGraphicsItem;
    MoGraphicsItem *late = nullptr;
    Listener listener(nullptr, MoItemChangeListener::Destroyed);
    parent->addChangeListener(&listener);
    listener.onChange = [&](unsigned int) { late = new MoGraphicsItem(parent); };
    delete parent;
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->parentItem(), nullptr) << "it would have outlived its parent";
    delete late;
}

TEST(GraphicsItemFaults, ListenerDyingFirstLeavesTheItem)
{
    MoGraphicsItem item;
    struct Quiet : MoItemChangeListener {
        Quiet() { setListenFlag(0x35, true); }
        void itemChanged(unsigned int, MoGraphicsItem *, const MoVariant &, const MoVariant &) override {}
        void watched(MoGraphicsItem *) override {}
        void unwatched(MoGraphicsItem *) override {}
    };
    auto *listener = new Quiet;
    listener->watch(&item);
    EXPECT_EQ(item.changeListenerCount(), 1);
    delete listener;
    EXPECT_EQ(item.changeListenerCount(), 0);
    item.setPos(3, 3); // would call the dead listener
}

TEST(GraphicsItemFaults, MutuallyFollowingItemsSettle)
{
    // Each item copies the other's size whenever the other's geometry changes.
    struct Follower : MoItemChangeListener {
        explicit Follower(MoGraphicsItem *self) : self(self) { setListenFlag(GeometryChange, true); }
        void itemChanged(unsigned int, MoGraphicsItem *item, const MoVariant &, const MoVariant &) override
        {
            ++calls;
            self->resize(item->width(), item->height());
        }
        void watched(MoGraphicsItem *) override {}
        void unwatched(MoGraphicsItem *) override {}
        MoGraphicsItem *self;
        int calls = 0;
    };
    MoGraphicsItem a;
    MoGraphicsItem b;
    Follower followsB(&a);
    Follower followsA(&b);
    followsB.watch(&b);
    followsA.watch(&a);
    a.resize(10, 20);
    EXPECT_EQ(b.size(), MoSizeF(10, 20));
    EXPECT_LE(followsA.calls + followsB.calls, 3);
    followsA.unwatchAll();
    followsB.unwatchAll();
}

TEST(GraphicsItemFaults, FocusProxyLinksAreUndoneByEitherSide)
{
    auto *user = new MoGraphicsItem;
    auto *proxy = new MoGraphicsItem;
    user->setFocusProxy(proxy);
    delete user; // the proxy must forget it
    delete proxy;

    MoGraphicsItem a;
    auto *b = new MoGraphicsItem;
    a.setFocusProxy(b);
    delete b;
    EXPECT_EQ(a.focusProxy(), nullptr);
}

TEST(GraphicsItemFaults, FocusProxyRefusesLoopsAndOtherScenes)
{
    FakeScene scene;
    MoGraphicsItem a(nullptr, &scene);
    MoGraphicsItem b(nullptr, &scene);
    MoGraphicsItem c(nullptr, &scene);
    MoGraphicsItem elsewhere;
    a.setFocusProxy(&b);
    b.setFocusProxy(&c);
    c.setFocusProxy(&a);
    c.setFocusProxy(&c);
    c.setFocusProxy(&elsewhere);
    EXPECT_EQ(c.focusProxy(), nullptr);
    EXPECT_EQ(a.focusProxy(), &b);

    scene.setFocusItem(&b, MoGraphicsSceneInterface::OtherFocusReason);
    EXPECT_TRUE(a.hasFocus());
    EXPECT_TRUE(b.hasFocus());
    EXPECT_FALSE(c.hasFocus());
    c.setFocus();
    EXPECT_EQ(scene.focus, &c);
    EXPECT_EQ(scene.focusReason, 7);
    EXPECT_FALSE(elsewhere.hasFocus());
}

// --- z order ------------------------------------------------------------------------------

TEST(GraphicsItemStacking, ChildrenSortByZThenInsertion)
{
    struct Case {
        std::vector<double> z;
        std::vector<int> order; // indices into creation order, bottom first
    } cases[] = {
        {{0, 0, 0}, {0, 1, 2}},
        {{3, 1, 2}, {1, 2, 0}},
        {{-1, 5, -1, 5}, {0, 2, 1, 3}},
        {{1e-20, 0, 0}, {1, 2, 0}},
        {{1.0, 1.0 + 1e-14, 0.5}, {2, 0, 1}},
    };
    for (const Case &c : cases) {
        MoGraphicsItem parent;
        std::vector<MoGraphicsItem *> made;
        for (double z : c.z) {
            made.push_back(new MoGraphicsItem(&parent));
            made.back()->setZValue(z);
        }
        parent.ensureSortedChildren();
        std::vector<MoGraphicsItem *> expected;
        for (int i : c.order)
            expected.push_back(made[i]);
        EXPECT_EQ(children(parent), expected);
        for (int i = 0; i < static_cast<int>(made.size()); ++i)
            EXPECT_EQ(made[i]->siblingIndex(), i) << "indices keep creation order";
    }
}

TEST(GraphicsItemStacking, ChildAddedAfterASortTakesTheLastIndexPlusOne)
{
    MoGraphicsItem parent;
    MoGraphicsItem a(&parent);
    MoGraphicsItem b(&parent);
    MoGraphicsItem c(&parent);
    a.setZValue(2);
    parent.ensureSortedChildren(); // b, c, a
    MoGraphicsItem d(&parent);
    EXPECT_EQ(d.siblingIndex(), 1) << "a (last in the list) has index 0";
    EXPECT_EQ(b.siblingIndex(), 1);
    EXPECT_TRUE(MoGraphicsItemPrivate::testState(&parent, MoGraphicsItem::ChildrenUnsorted));
    parent.ensureSortedChildren();
    EXPECT_EQ(children(parent), (std::vector<MoGraphicsItem *>{&b, &d, &c, &a}));
    std::vector<int> indices;
    for (MoGraphicsItem *child : children(parent))
        indices.push_back(child->siblingIndex());
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_FALSE(MoGraphicsItemPrivate::testState(&parent, MoGraphicsItem::ChildrenUnsorted));
}

TEST(GraphicsItemStacking, OnlyAZChangeOrANewChildUnsorts)
{
    MoGraphicsItem parent;
    MoGraphicsItem a(&parent);
    parent.ensureSortedChildren();
    a.setPos(1, 1);
    a.setZValue(0);
    EXPECT_FALSE(MoGraphicsItemPrivate::testState(&parent, MoGraphicsItem::ChildrenUnsorted));
    a.setZValue(1);
    EXPECT_TRUE(MoGraphicsItemPrivate::testState(&parent, MoGraphicsItem::ChildrenUnsorted));
}

// --- visibility, enabled state, opacity ---------------------------------------------------

TEST(GraphicsItemAppearance, VisibilityThroughTheTree)
{
    MoGraphicsItem root;
    MoGraphicsItem mid(&root);
    MoGraphicsItem leaf(&mid);
    MoGraphicsItem stranger;
    struct Case {
        bool rootVisible;
        bool midVisible;
        bool leafVisible;
        bool toNull;
        bool toMid;
        bool toRoot;
    } cases[] = {
        {true, true, true, true, true, true},     {false, true, true, false, true, false},
        {true, false, true, false, false, false}, {true, true, false, false, false, false},
    };
    for (const Case &c : cases) {
        root.setVisible(c.rootVisible);
        mid.setVisible(c.midVisible);
        leaf.setVisible(c.leafVisible);
        EXPECT_EQ(leaf.isVisibleTo(nullptr), c.toNull);
        EXPECT_EQ(leaf.isVisibleTo(&mid), c.toMid);
        EXPECT_EQ(leaf.isVisibleTo(&root), c.toRoot);
        EXPECT_EQ(leaf.isVisibleTo(&leaf), c.leafVisible);
        EXPECT_FALSE(leaf.isVisibleTo(&stranger));
        EXPECT_EQ(leaf.isVisible(), c.leafVisible) << "children keep their own bit";
    }
}

TEST(GraphicsItemAppearance, OpacityMultipliesDownTheTreeAndIsAProperty)
{
    MoGraphicsItem root;
    MoGraphicsItem mid(&root);
    MoGraphicsItem leaf(&mid);
    root.setOpacity(0.5);
    mid.setProperty(MoString(L"opacity"), MoVariant(0.5));
    leaf.setProperty(MoString(L"opacity"), MoVariant(1));
    EXPECT_DOUBLE_EQ(leaf.effectiveOpacity(), 0.25);
    EXPECT_DOUBLE_EQ(mid.opacity(), 0.5);
    // Kept within [0, 1].
    leaf.setOpacity(1.5);
    EXPECT_EQ(leaf.opacity(), 1.0);
    leaf.setOpacity(-0.5);
    EXPECT_EQ(leaf.opacity(), 0.0);
    leaf.setOpacity(1.0);
    EXPECT_EQ(leaf.property(MoString(L"opacity")).type(), MoVariant::Double);
    EXPECT_DOUBLE_EQ(leaf.property(MoString(L"opacity")).toDouble(), 1.0);

    leaf.setProperty(MoString(L"tag"), MoVariant(42));
    EXPECT_TRUE(leaf.hasProperty(MoString(L"tag")));
    EXPECT_FALSE(mid.hasProperty(MoString(L"tag")));
    EXPECT_EQ(leaf.property(MoString(L"tag")).toInt(), 42);
    EXPECT_TRUE(mid.property(MoString(L"tag")).isNull());
}

TEST(GraphicsItemAppearance, StateBitsAndMouseButtons)
{
    MoGraphicsItem item;
    EXPECT_EQ(MoGraphicsItemPrivate::stateFlags(&item), MoGraphicsItem::Visible | MoGraphicsItem::Enabled |
                                     MoGraphicsItem::ChildrenRectDirty | MoGraphicsItem::SceneTransformDirty);
    item.setEnabled(false);
    EXPECT_FALSE(item.isEnabled());
    item.setAcceptedMouseButtons(0x1 | 0x2, true);
    item.setAcceptedMouseButtons(0x10, true);
    item.setAcceptedMouseButtons(0x2, false);
    EXPECT_EQ(item.acceptedMouseButtons(), 0x11u);
    item.setAcceptedMouseButtons(0xFFFFFFFF, false);
    EXPECT_EQ(item.acceptedMouseButtons(), 0u);
    EXPECT_TRUE(item.isVisible());
}

// --- scene requests -----------------------------------------------------------------------

TEST(GraphicsItemScene, MoveRepaintsOldAndNewAreaOncePerFlush)
{
    FakeScene scene;
    MoGraphicsItem item(nullptr, &scene);
    item.setBoundingRect(MoRectF(0, 0, 10, 10));
    MoGraphicsItem wide(&item);
    wide.setBoundingRect(MoRectF(0, 0, 500, 500));
    scene.flush();

    item.setPos(20, 0);
    ASSERT_EQ(scene.updates.size(), 2u);
    expectRect(scene.updates[0], MoRectF(0, 0, 10, 10), "old area");
    expectRect(scene.updates[1], MoRectF(20, 0, 10, 10), "new area");
    EXPECT_EQ(scene.dirtyItems, std::vector<MoGraphicsItem *>{&item});

    scene.updates.clear();
    item.setPos(40, 0);
    ASSERT_EQ(scene.updates.size(), 1u) << "the old area goes to the scene once per flush";
    expectRect(scene.updates[0], MoRectF(40, 0, 10, 10), "newest area");
    EXPECT_EQ(scene.dirtyItems.size(), 1u);

    scene.flush();
    item.update(MoRectF(1, 1, 2, 2));
    ASSERT_EQ(scene.updates.size(), 1u);
    expectRect(scene.updates[0], MoRectF(41, 1, 2, 2), "part of the item");
    EXPECT_TRUE(scene.dirtyItems.empty()) << "a part does not queue the item";
}

TEST(GraphicsItemScene, ItemsWithoutASceneDropRequests)
{
    MoGraphicsItem item;
    item.setPos(1, 1);
    item.update();
    item.prepareGeometryChange();
    item.setFocus();
    item.ungrabMouse();
    EXPECT_FALSE(item.hasFocus());
    EXPECT_FALSE(item.sendEvent(nullptr));
    EXPECT_FALSE(
        MoGraphicsItemPrivate::testState(&item, MoGraphicsItem::RepaintQueued | MoGraphicsItem::GeometryChangeQueued));
}

TEST(GraphicsItemScene, TopLevelBookkeepingFollowsTheParent)
{
    FakeScene scene;
    FakeScene other;
    MoGraphicsItem a(nullptr, &scene);
    auto *b = new MoGraphicsItem(nullptr, &scene);
    auto *c = new MoGraphicsItem(b);
    EXPECT_EQ(scene.topLevel, (std::vector<MoGraphicsItem *>{&a, b}));
    b->setParentItem(&a);
    EXPECT_EQ(scene.topLevel, std::vector<MoGraphicsItem *>{&a});
    b->setParentItem(nullptr);
    EXPECT_EQ(scene.topLevel, (std::vector<MoGraphicsItem *>{&a, b}));

    MoGraphicsItem foreign(nullptr, &other);
    b->setParentItem(&foreign);
    EXPECT_EQ(b->scene(), &other);
    EXPECT_EQ(c->scene(), &other);
    EXPECT_EQ(scene.topLevel, std::vector<MoGraphicsItem *>{&a});

    MoGraphicsItem detached;
    b->setParentItem(&detached);
    EXPECT_EQ(b->scene(), nullptr);
    EXPECT_EQ(c->scene(), nullptr);
    delete b;
    EXPECT_TRUE(detached.childItems().isEmpty());

    scene.changes.clear();
    a.setZValue(3);
    a.setFlag(MoGraphicsItem::ItemIsFocusable, true);
    EXPECT_EQ(scene.changes, (std::vector<int>{MoGraphicsItem::ItemZValueChange, MoGraphicsItem::ItemFlagsChange}));
}

TEST(GraphicsItemScene, ClipRectFallsBackToTheBoundsAndRepaintsItsArea)
{
    FakeScene scene;
    MoGraphicsItem item(nullptr, &scene);
    item.setPos(100, 0);
    item.setBoundingRect(MoRectF(0, 0, 50, 50));
    EXPECT_EQ(item.clipRect(), MoRectF(0, 0, 50, 50));
    scene.flush();
    item.setClipRect(MoRectF(5, 5, 10, 0));
    EXPECT_EQ(item.clipRect(), MoRectF(0, 0, 50, 50)) << "an empty clip rect is not used";
    scene.flush();
    item.setClipRect(MoRectF(5, 5, 10, 10));
    EXPECT_EQ(item.clipRect(), MoRectF(5, 5, 10, 10));
    ASSERT_EQ(scene.updates.size(), 2u);
    expectRect(scene.updates[1], MoRectF(105, 5, 10, 10), "clip area");
    scene.flush();
    item.setClipRect(MoRectF(5, 5, 10, 10 + 1e-13));
    EXPECT_TRUE(scene.updates.empty());
}

// --- class record -------------------------------------------------------------------------

TEST(GraphicsItemClass, RecordCreatesADetachedItem)
{
    const MoClassInfo *info = MoGraphicsItem::staticClassInfo();
    EXPECT_EQ(info->name(), MoString(L"MoGraphicsItem"));
    EXPECT_EQ(info->id(), moClassId("ITEM"));
    MoRttiObject *object = info->createInstance();
    MoGraphicsItem *item = moCast<MoGraphicsItem>(object);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parentItem(), nullptr);
    EXPECT_EQ(item->scene(), nullptr);
    EXPECT_EQ(itemById(item->serialId()), item);
    delete object;
}
