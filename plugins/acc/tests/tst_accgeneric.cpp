// The root interface: texts, roles, relations and navigation, and its Qt 5 face.

#include "acctest.h"

#include <QGraphicsScene>
#include <QRect>

#include <gtest/gtest.h>

class KeloToolWidget : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QRect geometry MEMBER geometry)
public:
    KeloToolWidget(const QRect &r, QObject *parent)
        : QObject(parent)
        , geometry(r)
    {
    }
    QRect geometry;
};

class KeloCanvas : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString elementsStringData MEMBER data)
public:
    QString data;
};

class KeloPageItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString backgroundImageInfo MEMBER info)
public:
    QString info;
};

namespace {

class GenericObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { testApp(); }
};

TEST_F(GenericObjectTest, TextsNameDescribeAndValue)
{
    QObject object;
    QAccessibleGenericObject *iface = accessible(&object);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name, 0), QString());
    object.setObjectName(QStringLiteral("named"));
    EXPECT_EQ(iface->text(QAccessible::Name, 0), QStringLiteral("named"));
    EXPECT_EQ(iface->text(QAccessible::Name, -1), QString());
    EXPECT_EQ(iface->text(QAccessible::Description, 0), QStringLiteral("QObject"));
    EXPECT_EQ(iface->text(QAccessible::Help, 0), QStringLiteral("QObject"));
    EXPECT_EQ(iface->text(QAccessible::Accelerator, 0), QString());
    EXPECT_EQ(iface->text(QAccessible::Value, 0), QString());
    iface->setText(QAccessible::Name, 0, QStringLiteral("ignored"));
    EXPECT_EQ(object.objectName(), QStringLiteral("named"));

    KeloCanvas canvas;
    canvas.data = QStringLiteral("e1;e2");
    EXPECT_EQ(accessible(&canvas)->text(QAccessible::Value), QStringLiteral("e1;e2"));
    KeloPageItem page;
    page.info = QStringLiteral("bg.png");
    EXPECT_EQ(accessible(&page)->text(QAccessible::Value), QStringLiteral("$BackImage:bg.png"));
}

TEST_F(GenericObjectTest, RoleOfChildComesFromTheChildsOwnInterface)
{
    QObject parent;
    new QObject(&parent);
    new QGraphicsScene(&parent);
    QAccessibleGenericObject *iface = accessible(&parent);
    EXPECT_EQ(iface->role(0), QAccessible::UserRole);
    EXPECT_EQ(iface->role(1), QAccessible::UserRole);
    EXPECT_EQ(iface->role(2), QAccessible::Pane);
    EXPECT_EQ(iface->role(3), QAccessible::UserRole);
    EXPECT_EQ(iface->role(-1), QAccessible::UserRole);
    EXPECT_EQ(iface->state(0), quint32(Qt4Acc::Normal));
}

TEST_F(GenericObjectTest, AncestorNavigationEndsAtTheApplication)
{
    QObject top;
    auto *child = new QObject(&top);
    QAccessibleInterface *target = nullptr;
    QAccessibleGenericObject *topIface = accessible(&top);
    EXPECT_EQ(topIface->navigate(Qt4Acc::Ancestor, 1, &target), 0);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->object(), QCoreApplication::instance());

    QAccessibleGenericObject *childIface = accessible(child);
    EXPECT_EQ(childIface->navigate(Qt4Acc::Ancestor, 2, &target), 0);
    EXPECT_EQ(target->object(), QCoreApplication::instance());
    EXPECT_EQ(childIface->navigate(Qt4Acc::Ancestor, 3, &target), 0);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(childIface->navigate(Qt4Acc::Ancestor, 0, &target), -1);
    EXPECT_EQ(childIface->navigate(Qt4Acc::Ancestor, 1, nullptr), -1);
    EXPECT_EQ(childIface->navigate(Qt4Acc::FocusChild, 1, &target), -1);
    EXPECT_EQ(childIface->navigate(Qt4Acc::Controller, 1, &target), -1);
    EXPECT_EQ(childIface->navigate(Qt4Acc::Self, 0, &target), 0);
    EXPECT_EQ(target, childIface);
}

TEST_F(GenericObjectTest, QtFiveTreeFollowsTheObjectTree)
{
    QObject top;
    auto *a = new QObject(&top);
    auto *b = new QObject(&top);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&top);
    ASSERT_EQ(iface->childCount(), 2);
    EXPECT_EQ(iface->child(0)->object(), a);
    EXPECT_EQ(iface->child(1)->object(), b);
    EXPECT_EQ(iface->child(2), nullptr);
    EXPECT_EQ(iface->indexOfChild(iface->child(1)), 1);
    EXPECT_EQ(iface->child(1)->parent(), iface);
    EXPECT_EQ(iface->parent()->object(), QCoreApplication::instance());
    EXPECT_EQ(iface->parent()->parent(), nullptr);
    EXPECT_NE(iface->actionInterface(), nullptr);
}

TEST_F(GenericObjectTest, RelationsBetweenObjects)
{
    QObject grand;
    QObject parent;
    auto *a = new QObject(&parent);
    auto *b = new QObject(&parent);
    QAccessibleGenericObject *pa = accessible(&parent);
    QAccessibleGenericObject *ia = accessible(a);
    QAccessibleGenericObject *ib = accessible(b);
    EXPECT_EQ(ia->relationTo(0, ia, 0), Qt4Acc::Self);
    EXPECT_EQ(ia->relationTo(0, ia, 1), Qt4Acc::Ancestor);
    EXPECT_EQ(ia->relationTo(1, ia, 0), Qt4Acc::Child);
    EXPECT_EQ(ia->relationTo(0, pa, 0), Qt4Acc::Child);
    EXPECT_EQ(pa->relationTo(0, ia, 0), Qt4Acc::Ancestor);
    // Equal centres and no overlap: siblings and nothing else. Both ask each other back once.
    EXPECT_EQ(ia->relationTo(0, ib, 0), Qt4Acc::Sibling);
    EXPECT_EQ(ia->relationTo(0, nullptr, 0), Qt4Acc::Unrelated);
    EXPECT_TRUE(ia->relations().isEmpty());

    parent.setParent(&grand);
    EXPECT_EQ(ia->relationTo(0, accessible(&grand), 0), Qt4Acc::Descendent);
    parent.setParent(nullptr);
}

// Three tool widgets in a row and a column, and one laid over the first.
struct ToolLayout
{
    QObject parent;
    KeloToolWidget *a = new KeloToolWidget(QRect(0, 0, 10, 10), &parent);
    KeloToolWidget *right = new KeloToolWidget(QRect(40, 0, 10, 10), &parent);
    KeloToolWidget *below = new KeloToolWidget(QRect(0, 30, 10, 10), &parent);
    KeloToolWidget *over = new KeloToolWidget(QRect(5, 5, 10, 10), &parent);
};

TEST_F(GenericObjectTest, GeometricNavigationAmongToolWidgets)
{
    ToolLayout l;
    QAccessibleGenericObject *a = accessible(l.a);
    QAccessibleInterface *target = nullptr;
    // The nearest edge wins: the overlapping widget lies right of the first one too.
    EXPECT_EQ(a->navigate(Qt4Acc::Right, 1, &target), 0);
    EXPECT_EQ(target->object(), l.over);
    EXPECT_EQ(accessible(l.over)->navigate(Qt4Acc::Right, 1, &target), 0);
    EXPECT_EQ(target->object(), l.right);
    EXPECT_EQ(a->navigate(Qt4Acc::Down, 1, &target), 0);
    EXPECT_EQ(target->object(), l.over);
    EXPECT_EQ(accessible(l.over)->navigate(Qt4Acc::Down, 1, &target), 0);
    EXPECT_EQ(target->object(), l.below);
    EXPECT_EQ(a->navigate(Qt4Acc::Up, 1, &target), -1);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(a->navigate(Qt4Acc::Left, 1, &target), -1);

    EXPECT_EQ(a->navigate(Qt4Acc::Covers, 1, &target), 0);
    EXPECT_EQ(target->object(), l.over);
    EXPECT_EQ(a->navigate(Qt4Acc::Covers, 2, &target), -1);
    EXPECT_EQ(accessible(l.over)->navigate(Qt4Acc::Covered, 1, &target), 0);
    EXPECT_EQ(target->object(), l.a);
    EXPECT_EQ(a->navigate(Qt4Acc::Label, 1, &target), -1);

    EXPECT_EQ(a->relationTo(0, accessible(l.over), 0), Qt4Acc::Sibling | Qt4Acc::Covered);
    EXPECT_EQ(accessible(l.over)->relationTo(0, a, 0), Qt4Acc::Sibling | Qt4Acc::Covers);
    EXPECT_EQ(a->relationTo(0, accessible(l.right), 0), Qt4Acc::Sibling | Qt4Acc::Left);
    EXPECT_EQ(accessible(l.below)->relationTo(0, a, 0), Qt4Acc::Sibling | Qt4Acc::Down);
}

TEST_F(GenericObjectTest, ToolWidgetRectIsPlacedInItsParent)
{
    KeloToolWidget outer(QRect(100, 50, 80, 60), nullptr);
    auto *inner = new KeloToolWidget(QRect(5, 6, 10, 12), &outer);
    EXPECT_EQ(accessible(inner)->rect(0), QRect(105, 56, 10, 12));
    EXPECT_EQ(accessible(inner)->rect(), QRect(105, 56, 10, 12));
    EXPECT_EQ(accessible(&outer)->childIndexAt(106, 57), 1);
    EXPECT_EQ(accessible(&outer)->childIndexAt(5, 5), -1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&outer)->childAt(106, 57)->object(), inner);
}

} // namespace

#include "tst_accgeneric.moc"
