// Interfaces of the framework's lists, trees and tabs, their row children and row commands.

#include "acctest.h"
#include "qaccessibleelement.h"
#include "qaccessibletslabstractviewitem.h"
#include "qaccessibletsltreeitemcontainer.h"
#include "tslitems.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QStandardItem>

#include <gtest/gtest.h>

#include <memory>

class TslInformItem : public TslAbstractViewItem
{
    Q_OBJECT
};

class KeloTabItem : public TslAbstractViewItem
{
    Q_OBJECT
};

class KeloChannelUserTreeWidget : public TslHPTreeWidget
{
    Q_OBJECT
    Q_PROPERTY(QList<bool> userVIPRoles MEMBER vip)
public:
    QList<bool> vip;
};

// A tree container whose row slot records the rows it was asked to toggle.
class HostTreeContainer : public TslTreeItemContainer
{
    Q_OBJECT
public:
    using TslTreeItemContainer::TslTreeItemContainer;
public slots:
    void on_treeItem_clicked(QGraphicsSceneMouseEvent *event, int row)
    {
        record(QStringLiteral("clicked(%1,%2)").arg(row).arg(event && event->button() == Qt::LeftButton));
        treeItemAt(row)->setExpanded(!treeItemAt(row)->isExpanded());
    }
};

// A tree container whose row slot deletes the container, as a host that rebuilds its tree may.
class SelfDeletingTreeContainer : public TslTreeItemContainer
{
    Q_OBJECT
public:
    SelfDeletingTreeContainer(QGraphicsItem *parent, QStringList *log)
        : TslTreeItemContainer(parent)
        , m_log(log)
    {
    }
public slots:
    void on_treeItem_clicked(QGraphicsSceneMouseEvent *, int row)
    {
        *m_log << QStringLiteral("clicked(%1)").arg(row);
        delete this;
    }

private:
    QStringList *m_log;
};

namespace {

QStandardItem *modelItem(const QString &text, bool checked = false)
{
    auto *item = new QStandardItem(text);
    item->setData(checked, QAccessibleTslAbstractViewItem::CheckRole);
    item->setData(text, QAccessibleTslAbstractViewItem::DisplayTextRole);
    return item;
}

// A view showing a scene with the control at (10, 10); owns the model items.
struct Stage
{
    QApplication *app = testApp();
    QGraphicsView view;
    QGraphicsScene *scene = new QGraphicsScene(0, 0, 500, 500, &view);
    std::vector<std::unique_ptr<QStandardItem>> items;

    Stage() { view.setScene(scene); }
    void add(QGraphicsWidget *control, const QSizeF &size)
    {
        scene->addItem(control);
        control->setGeometry(QRectF(QPointF(10, 10), size));
    }
    QStandardItem *keep(QStandardItem *item)
    {
        items.emplace_back(item);
        return item;
    }
    QPoint origin() const { return view.viewport()->mapToGlobal(QPoint(0, 0)); }
};

TEST(ListWidgetTest, RowsAreNamedChildrenWithValues)
{
    Stage s;
    auto *list = new TslListWidget;
    list->setObjectName(QStringLiteral("list"));
    s.add(list, QSizeF(200, 100));
    for (int i = 0; i < 4; ++i) {
        TslAbstractViewItem *row = i == 2 ? new TslInformItem : new TslAbstractViewItem;
        row->setParentItem(list->container());
        row->setGeometry(0, i * 20, 200, 20);
        row->setModelItem(s.keep(modelItem(QStringLiteral("row%1").arg(i), i == 2)));
        list->container()->addItem(row);
    }
    list->container()->setSelectedIndex(1);

    QAccessibleGenericObject *iface = accessible(list);
    ASSERT_EQ(iface->childCount(), 4);
    EXPECT_EQ(iface->text(QAccessible::Name, 0), QStringLiteral("list"));
    EXPECT_EQ(iface->text(QAccessible::Name, 4), QStringLiteral("list_3"));
    EXPECT_EQ(iface->text(QAccessible::Value, 0), QStringLiteral("1"));
    EXPECT_EQ(iface->text(QAccessible::Value, 3), QStringLiteral("$Checked|row2"));
    EXPECT_EQ(iface->text(QAccessible::Value, 1), QString());
    EXPECT_EQ(iface->role(0), QAccessible::Tree);
    EXPECT_EQ(iface->role(2), QAccessible::PushButton);
    EXPECT_EQ(iface->rect(0), QRect(s.origin() + QPoint(10, 10), QSize(200, 100)));
    EXPECT_EQ(iface->rect(2), QRect(s.origin() + QPoint(10, 30), QSize(200, 20)));
    EXPECT_EQ(iface->rect(-1), QRect());

    // Qt 5 clients see each row as a child interface of its own.
    QAccessibleInterface *qt5 = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface *row = qt5->child(3);
    ASSERT_NE(row, nullptr);
    EXPECT_NE(dynamic_cast<QAccessibleElement *>(row), nullptr);
    EXPECT_EQ(row, qt5->child(3));
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("list_3"));
    EXPECT_EQ(row->parent(), qt5);
    EXPECT_EQ(qt5->indexOfChild(row), 3);
    EXPECT_EQ(row->role(), QAccessible::PushButton);
    EXPECT_TRUE(row->isValid());
    EXPECT_EQ(qt5->child(4), nullptr);
}

TEST(ListWidgetTest, RowInterfacesGoWithTheirOwnerInAnyOrder)
{
    testApp();
    auto *list = new TslListWidget;
    for (int i = 0; i < 2; ++i)
        list->container()->addItem(new TslAbstractViewItem(list->container()));
    QAccessibleInterface *qt5 = QAccessible::queryAccessibleInterface(list);
    const QAccessible::Id first = QAccessible::uniqueId(qt5->child(0));
    const QAccessible::Id second = QAccessible::uniqueId(qt5->child(1));
    // Qt's cache may free a row before its owner when it is torn down.
    QAccessible::deleteAccessibleInterface(first);
    QAccessibleInterface *again = qt5->child(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->parent(), qt5);
    delete list;
    EXPECT_EQ(QAccessible::accessibleInterface(first), nullptr);
    EXPECT_EQ(QAccessible::accessibleInterface(second), nullptr);
}

TEST(ItemContainerTest, ContainerAndItsViewItems)
{
    testApp();
    QObject owner;
    owner.setObjectName(QStringLiteral("list"));
    auto *container = new TslAbstractItemContainer;
    container->setParent(&owner);
    std::vector<std::unique_ptr<QStandardItem>> items;
    for (int i = 0; i < 3; ++i) {
        TslAbstractViewItem *item = i == 1 ? new KeloTabItem : new TslAbstractViewItem(container);
        items.emplace_back(modelItem(QStringLiteral("tab%1").arg(i)));
        item->setModelItem(items.back().get());
        container->addItem(item);
    }
    container->setSelectedIndex(2);
    QAccessibleGenericObject *iface = accessible(container);
    EXPECT_EQ(iface->childCount(), 3);
    EXPECT_EQ(iface->text(QAccessible::Name, 0), QStringLiteral("listContainer"));
    EXPECT_EQ(iface->text(QAccessible::Name, 1), QString());
    EXPECT_EQ(iface->text(QAccessible::Value, 0), QStringLiteral("2"));
    EXPECT_EQ(iface->objectAt(99), container);
    EXPECT_EQ(iface->objectAt(2), container->itemAt(1));

    // The tab item has no object parent; reached through the container, that is its parent.
    QAccessibleInterface *target = nullptr;
    EXPECT_EQ(iface->navigate(Qt4Acc::Child, 2, &target), 0);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->object(), container->itemAt(1));
    EXPECT_EQ(target->text(QAccessible::Value), QStringLiteral("tab1"));
    EXPECT_EQ(target->parent(), QAccessible::queryAccessibleInterface(container));
    EXPECT_EQ(iface->navigate(Qt4Acc::Child, 4, &target), -1);

    TslAbstractItemContainer orphan;
    EXPECT_EQ(accessible(&orphan)->text(QAccessible::Name, 0), QString());
    delete container->itemAt(1);
}

struct TreeFixture
{
    Stage s;
    HostTreeContainer *container;
    TslTreeWidget *tree = new TslTreeWidget;

    // rows: folder (collapsed), item, folder (expanded), item, folder (collapsed) ...
    explicit TreeFixture(int rows, const QString &name = QStringLiteral("tree"))
    {
        s.add(tree, QSizeF(200, 100));
        container = new HostTreeContainer(tree);
        container->setObjectName(name);
        container->setGeometry(0, 0, 200, 20 * rows);
        for (int i = 0; i < rows; ++i) {
            auto *row = new TslTreeViewItem(container);
            row->setGeometry(0, 20 * i, 200, 20);
            row->setFolder(i % 2 == 0);
            row->setExpanded(i % 4 == 2);
            QStandardItem *item = s.keep(new QStandardItem(QStringLiteral("r%1").arg(i)));
            item->setData(i, Qt::UserRole + 13);
            row->setModelItem(item);
            container->addItem(row);
        }
    }
    QAccessibleGenericObject *iface() { return accessible(container); }
};

// Rows are the children whatever else the container holds: child(k) and indexOfChild agree.
TEST(ItemContainerTest, IndexOfEachChildIsItsPosition)
{
    testApp();
    QObject owner;
    auto *container = new TslAbstractItemContainer;
    container->setParent(&owner);
    new TslLabelWidget(container); // no row
    std::vector<std::unique_ptr<TslAbstractViewItem>> loose;
    for (int i = 0; i < 3; ++i) {
        // The middle row has no object parent.
        if (i == 1) {
            loose.emplace_back(new KeloTabItem);
            container->addItem(loose.back().get());
        } else {
            container->addItem(new TslAbstractViewItem(container));
        }
    }
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(container);
    ASSERT_EQ(iface->childCount(), 3);
    for (int k = 0; k < iface->childCount(); ++k) {
        QAccessibleInterface *child = iface->child(k);
        ASSERT_NE(child, nullptr) << k;
        EXPECT_EQ(iface->indexOfChild(child), k);
    }
    EXPECT_EQ(iface->indexOfChild(QAccessible::queryAccessibleInterface(container->childItems().first()->toGraphicsObject())), -1);
}

TEST(ItemContainerTest, RowsKeepTheirOwnContainerAsParent)
{
    testApp();
    TslWidget owner;
    TslAbstractItemContainer *containers[]
        = {new TslAbstractItemContainer(&owner), new TslAbstractItemContainer(&owner)};
    for (TslAbstractItemContainer *container : containers) {
        auto *item = new TslAbstractViewItem;
        container->addItem(item);
        new TslLabelWidget(item);
    }
    // Walk down the first container and back up to the owner, then into the second one.
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(&owner);
    QAccessibleInterface *firstItem = root->child(0)->child(0);
    QAccessibleInterface *label = firstItem->child(0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent(), firstItem);
    EXPECT_EQ(firstItem->parent()->parent(), root);
    QAccessibleInterface *secondItem = root->child(1)->child(0);
    EXPECT_EQ(secondItem->parent()->object(), containers[1]);
    EXPECT_EQ(label->parent()->parent()->object(), containers[0]);
    for (TslAbstractItemContainer *container : containers)
        delete container->itemAt(0);
}

TEST(TreeContainerTest, RowsNamesValuesAndStates)
{
    TreeFixture f(4);
    QAccessibleGenericObject *iface = f.iface();
    EXPECT_EQ(iface->childCount(), 4);
    EXPECT_EQ(iface->objectAt(99), nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name, 0), QStringLiteral("tree"));
    EXPECT_EQ(iface->text(QAccessible::Name, 1), QStringLiteral("tree_0"));
    EXPECT_EQ(iface->text(QAccessible::Value, 0), QStringLiteral("tree"));
    f.container->setSelectedIndex(2);
    EXPECT_EQ(iface->text(QAccessible::Value, 0), QStringLiteral("tree_2"));
    EXPECT_EQ(iface->text(QAccessible::Value, 2), QStringLiteral("r1"));
    EXPECT_EQ(iface->role(0), QAccessible::Tree);
    EXPECT_EQ(iface->role(1), QAccessible::PushButton);
    EXPECT_EQ(iface->state(1), quint32(Qt4Acc::ExtSelectable));
    EXPECT_EQ(iface->state(2), quint32(Qt4Acc::Normal));
    EXPECT_EQ(iface->rect(0), QRect(f.s.origin() + QPoint(10, 10), QSize(200, 100)));
    EXPECT_EQ(iface->rect(2), QRect(f.s.origin() + QPoint(10, 30), QSize(200, 20)));

    f.container->setObjectName(QStringLiteral("channelTreeContainer"));
    EXPECT_EQ(iface->text(QAccessible::Value, 1), QStringLiteral("r0"));
    EXPECT_EQ(iface->text(QAccessible::Value, 2), QString());
    f.container->setObjectName(QStringLiteral("groupListTreeContainer"));
    EXPECT_EQ(iface->text(QAccessible::Value, 4), QStringLiteral("r3$UnReadMsgNum:3"));
}

TEST(TreeContainerTest, FoldCommandsClickOnlyFoldersInTheOtherState)
{
    TreeFixture f(6);
    f.iface()->setText(QAccessible::Value, 0, QStringLiteral("$ExpandAll"));
    EXPECT_EQ(f.container->calls(), (QStringList {QStringLiteral("clicked(0,1)"), QStringLiteral("clicked(4,1)")}));
    f.container->clearCalls();
    f.iface()->setText(QAccessible::Value, 0, QStringLiteral("$CollapseAll"));
    EXPECT_EQ(
        f.container->calls(),
        (QStringList {QStringLiteral("clicked(0,1)"), QStringLiteral("clicked(2,1)"), QStringLiteral("clicked(4,1)")}));
    f.container->clearCalls();
    EXPECT_TRUE(f.iface()->doAction(Qt4Acc::DefaultAction, 0, QVariantList()));
    EXPECT_EQ(f.container->calls().size(), 3);
}

// The row slot deletes the container, and with it the container's interface: the fold
// commands stop there.
TEST(TreeContainerTest, FoldCommandsStopWhenTheSlotDeletesTheContainer)
{
    for (const char *command : {"$ExpandAll", "$CollapseAll", ""}) {
        SCOPED_TRACE(command);
        Stage s;
        auto *tree = new TslTreeWidget;
        s.add(tree, QSizeF(200, 100));
        QStringList log;
        QPointer<SelfDeletingTreeContainer> container = new SelfDeletingTreeContainer(tree, &log);
        for (int i = 0; i < 4; ++i) {
            auto *row = new TslTreeViewItem(container);
            row->setFolder(true);
            row->setExpanded(i % 2 == 1);
            container->addItem(row);
        }
        QAccessibleGenericObject *iface = accessible(container);
        if (*command)
            iface->setText(QAccessible::Value, 0, QLatin1String(command));
        else
            iface->doAction(Qt4Acc::DefaultAction, 0, QVariantList());
        EXPECT_TRUE(container.isNull());
        EXPECT_EQ(log.size(), 1);
    }
}

struct ScrollCase
{
    int rows;
    int containerHeight;
    const char *command;
    QStringList expected;
};

TEST(TreeContainerTest, ScrollPositionFormula)
{
    const ScrollCase cases[] = {
        {20, 400, "$SetScrollPos:3", {QStringLiteral("setScrollPos(0)")}}, // n raised to 5
        {20, 400, "$SetScrollPos:10", {QStringLiteral("setScrollPos(133)")}},
        {20, 400, "$SetScrollPos:-7", {QStringLiteral("setScrollPos(0)")}},
        {20, 400, "$SetScrollPos:18", {QStringLiteral("setScrollPos(400)")}}, // n + 5 > N gives N
        {5, 400, "$SetScrollPos:9", {QStringLiteral("setScrollPos(0)")}},
        {3, 400, "$SetScrollPos:1", {QStringLiteral("setScrollPos(0)")}}, // never negative
        {20, 100, "$SetScrollPos:10", {}}, // nothing to scroll
    };
    for (const ScrollCase &c : cases) {
        SCOPED_TRACE(c.command);
        TreeFixture f(c.rows);
        f.container->resize(200, c.containerHeight);
        f.iface()->setText(QAccessible::Value, 0, QLatin1String(c.command));
        EXPECT_EQ(f.tree->calls(), c.expected);
    }
}

TEST(TreeContainerTest, RowClicks)
{
    TreeFixture f(4, QStringLiteral("keloImBuddyTreeContainer"));
    const QList<QueuedEvent *> &queue = EventSimulator::instance()->queue();
    auto sceneEvent = [&](int i) { return static_cast<QGraphicsSceneMouseEvent *>(queue.at(i)->event); };

    f.iface()->setText(QAccessible::Value, 2, QStringLiteral("$Double-Click"));
    ASSERT_EQ(queue.size(), 4);
    EXPECT_EQ(sceneEvent(0)->scenePos(), QPointF(15, 40));
    EXPECT_EQ(sceneEvent(2)->type(), QEvent::GraphicsSceneMouseDoubleClick);
    ASSERT_TRUE(deliverPostedEvents());

    f.iface()->setText(QAccessible::Value, 1, QStringLiteral("$Right-Click"));
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(sceneEvent(0)->button(), Qt::RightButton);
    ASSERT_TRUE(deliverPostedEvents());

    // No exact row command: the main interpreter, which has no numbered double click for rows.
    f.iface()->setText(QAccessible::Value, 3, QStringLiteral("$Double-Click:3"));
    EXPECT_TRUE(queue.isEmpty());

    f.container->setObjectName(QStringLiteral("tree"));
    EXPECT_TRUE(f.iface()->doAction(Qt4Acc::DefaultAction, 2, QVariantList()));
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(sceneEvent(0)->scenePos(), QPointF(110, 40));
    ASSERT_TRUE(deliverPostedEvents());
}

struct HPTreeFixture
{
    Stage s;
    KeloChannelUserTreeWidget *tree = new KeloChannelUserTreeWidget;

    HPTreeFixture()
    {
        tree->setObjectName(QStringLiteral("hp"));
        s.add(tree, QSizeF(200, 100));
        tree->model()->addRow(7, QStringLiteral("folder"), true);
        tree->model()->addRow(8, QStringLiteral("alice"), false);
        tree->model()->addRow(9, QStringLiteral("bob"), false);
        tree->vip = {false, true};
    }
    QAccessibleGenericObject *iface() { return accessible(tree); }
};

TEST(HPTreeTest, RowsNamesValuesStatesAndRects)
{
    HPTreeFixture f;
    QAccessibleGenericObject *iface = f.iface();
    EXPECT_EQ(iface->childCount(), 3);
    EXPECT_EQ(iface->text(QAccessible::Name, 0), QStringLiteral("hp"));
    EXPECT_EQ(iface->text(QAccessible::Name, 3), QStringLiteral("hp_2"));
    EXPECT_EQ(iface->text(QAccessible::Value, 0), QStringLiteral("$Select:-1"));
    EXPECT_EQ(iface->text(QAccessible::Value, 1), QStringLiteral("folder"));
    EXPECT_EQ(iface->text(QAccessible::Value, 2), QStringLiteral("alice$VIPRole:VIP"));
    EXPECT_EQ(iface->text(QAccessible::Value, 3), QStringLiteral("bob")); // the VIP list is too short
    EXPECT_EQ(iface->text(QAccessible::Value, 4), QString());
    EXPECT_EQ(iface->state(1), quint32(Qt4Acc::ExtSelectable));
    EXPECT_EQ(iface->state(2), quint32(Qt4Acc::Normal));
    const QPoint origin = f.s.origin() + QPoint(10, 10);
    EXPECT_EQ(iface->rect(0), QRect(origin, QSize(200, 100)));
    f.tree->scrollBar()->setSliderPosition(15);
    EXPECT_EQ(iface->rect(2), QRect(origin + QPoint(0, 20 - 15), QSize(200, 20)));
    f.tree->removeScrollBar();
    EXPECT_EQ(iface->rect(2), QRect(origin + QPoint(0, 20), QSize(200, 20)));
}

TEST(HPTreeTest, Commands)
{
    HPTreeFixture f;
    QAccessibleGenericObject *iface = f.iface();
    iface->setText(QAccessible::Value, 0, QStringLiteral("$SetScrollPos:4"));
    EXPECT_EQ(f.tree->scrollBar()->sliderPosition(), 80);
    iface->setText(QAccessible::Value, 0, QStringLiteral("$ExpandAll"));
    iface->setText(QAccessible::Value, 0, QStringLiteral("$CollapseAll"));
    EXPECT_TRUE(iface->doAction(Qt4Acc::DefaultAction, 0, QVariantList()));
    EXPECT_EQ(f.tree->scrollBar()->calls(), QStringList {QStringLiteral("setSliderPosition(80)")});
    EXPECT_EQ(f.tree->calls(),
              (QStringList {QStringLiteral("expandAllFolders()"), QStringLiteral("collapseAllFolders()"),
                            QStringLiteral("expandAllFolders()")}));

    const QList<QueuedEvent *> &queue = EventSimulator::instance()->queue();
    iface->setText(QAccessible::Value, 2, QStringLiteral("$Double-Click"));
    ASSERT_EQ(queue.size(), 4);
    // Row 1 spans y 20..39; the slider has moved 80 pixels.
    EXPECT_EQ(static_cast<QGraphicsSceneMouseEvent *>(queue.at(0)->event)->scenePos(), QPointF(10 + 99, 10 + 29 - 80));
    ASSERT_TRUE(deliverPostedEvents());
    EXPECT_TRUE(iface->doAction(Qt4Acc::DefaultAction, 2, QVariantList()));
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(static_cast<QGraphicsSceneMouseEvent *>(queue.at(0)->event)->scenePos(), QPointF(10 + 99, 10 + 29));
    ASSERT_TRUE(deliverPostedEvents());
}

// Rows past the end have nowhere to be clicked.
TEST(HPTreeTest, RowCommandsPastTheLastRowDoNothing)
{
    HPTreeFixture f;
    QAccessibleGenericObject *iface = f.iface();
    const QList<QueuedEvent *> &queue = EventSimulator::instance()->queue();
    for (const char *command : {"$Double-Click", "$Right-Click"}) {
        iface->setText(QAccessible::Value, 4, QLatin1String(command));
        iface->setText(QAccessible::Value, 100, QLatin1String(command));
        EXPECT_TRUE(queue.isEmpty()) << command;
    }
    EXPECT_FALSE(iface->doAction(Qt4Acc::DefaultAction, 4, QVariantList()));
    EXPECT_TRUE(queue.isEmpty());
    iface->setText(QAccessible::Value, 3, QStringLiteral("$Right-Click"));
    EXPECT_EQ(queue.size(), 2);
    ASSERT_TRUE(deliverPostedEvents());
}

TEST(TabTest, FrameItemsAndTabValues)
{
    testApp();
    TslTab tab;
    for (const char *text : {"home", "friends", "settings"})
        tab.addTab(QLatin1String(text));
    auto *first = new TslFrameItem(&tab);
    auto *second = new TslFrameItem(&tab);
    auto *nested = new TslFrameItem(second);
    tab.setCurrentIndex(1);
    EXPECT_EQ(accessible(&tab)->childCount(), 3);
    EXPECT_EQ(accessible(&tab)->text(QAccessible::Value, 0), QStringLiteral("friends"));
    EXPECT_EQ(accessible(&tab)->text(QAccessible::Value, 2), QStringLiteral("friends"));
    EXPECT_EQ(accessible(first)->text(QAccessible::Value, 0), QStringLiteral("home"));
    EXPECT_EQ(accessible(second)->text(QAccessible::Value, 0), QStringLiteral("friends"));
    EXPECT_EQ(accessible(nested)->text(QAccessible::Value, 0), QString());
    EXPECT_EQ(accessible(first)->role(0), QAccessible::UserRole);
}

TEST(HostTreeWalkTest, ClientWalksTenThousandRows)
{
    Stage s;
    auto *tree = new TslHPTreeWidget;
    tree->setObjectName(QStringLiteral("big"));
    s.add(tree, QSizeF(200, 400));
    for (int i = 0; i < 10000; ++i)
        tree->model()->addRow(uint(i), QStringLiteral("user%1").arg(i), i % 100 == 0);
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(tree);
    ASSERT_EQ(root->childCount(), 10000);
    int folders = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *row = root->child(i);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->text(QAccessible::Name), QStringLiteral("big_%1").arg(i));
        ASSERT_EQ(row->text(QAccessible::Value), QStringLiteral("user%1").arg(i));
        folders += row->state().extSelectable;
    }
    EXPECT_EQ(folders, 100);
}

} // namespace

#include "tst_accitems.moc"
