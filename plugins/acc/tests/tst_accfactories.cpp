// Which interface the plug-in's factories give each kind of host object.

#include "accessiblefactories.h"
#include "acctest.h"
#include "objectutils.h"
#include "qaccessiblegenericwidget.h"
#include "qaccessiblegraphicsscene.h"
#include "qaccessiblegraphicsview.h"
#include "qaccessiblegraphicswidget.h"
#include "qaccessiblemenuwidget.h"
#include "qaccessibletslabstractitemcontainer.h"
#include "qaccessibletslabstractviewitem.h"
#include "qaccessibletslframeitem.h"
#include "qaccessibletslhptreewidget.h"
#include "qaccessibletsllistwidget.h"
#include "qaccessibletsltab.h"
#include "qaccessibletsltreeitemcontainer.h"
#include "tslitems.h"

#include <QGraphicsScene>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

struct FactoryCase
{
    const char *label;
    std::function<QObject *(QObject *owner)> make;
    const std::type_info &interface;
    const char *description;
    QAccessible::Role role;
};

class FactoryTest : public ::testing::Test
{
protected:
    void SetUp() override { testApp(); }
};

TEST_F(FactoryTest, EachObjectTypeGetsItsInterface)
{
    const FactoryCase cases[] = {
        {"plain object", [](QObject *o) { return new QObject(o); }, typeid(QAccessibleGenericObject), "QObject",
         QAccessible::UserRole},
        {"native widget", [](QObject *) { return new QWidget; }, typeid(QAccessibleGenericWidget), "QWidget",
         QAccessible::UserRole},
        {"Qt push button (no Qt fallback)", [](QObject *) { return new QPushButton; }, typeid(QAccessibleGenericWidget),
         "QPushButton", QAccessible::PushButton},
        {"scene", [](QObject *o) { return new QGraphicsScene(o); }, typeid(QAccessibleGraphicsScene), "QGraphicsScene",
         QAccessible::Pane},
        {"frame window", [](QObject *) { return new TslFrameWindow; }, typeid(QAccessibleGraphicsView),
         "TslFrameWindow", QAccessible::Window},
        {"graphics widget", [](QObject *) { return new QGraphicsWidget; }, typeid(QAccessibleGraphicsWidget),
         "QGraphicsWidget", QAccessible::UserRole},
        {"line edit", [](QObject *) { return new TslLineEdit; }, typeid(QAccessibleGraphicsWidget), "TslLineEdit",
         QAccessible::EditableText},
        {"menu", [](QObject *) { return new QMenu; }, typeid(QAccessibleMenuWidget), "QMenu", QAccessible::UserRole},
        {"tab bar", [](QObject *) { return new TslTab; }, typeid(QAccessibleTslTab), "TslTab",
         QAccessible::PageTabList},
        {"list widget", [](QObject *) { return new TslListWidget; }, typeid(QAccessibleTslListWidget), "TslListWidget",
         QAccessible::Tree},
        {"row tree", [](QObject *) { return new TslHPTreeWidget; }, typeid(QAccessibleTslHPTreeWidget),
         "TslHPTreeWidget", QAccessible::Tree},
        {"frame item", [](QObject *) { return new TslFrameItem; }, typeid(QAccessibleTslFrameItem), "TslFrameItem",
         QAccessible::UserRole},
        {"tree container", [](QObject *) { return new TslTreeItemContainer; }, typeid(QAccessibleTslTreeItemContainer),
         "TslTreeItemContainer", QAccessible::Tree},
        {"item container", [](QObject *) { return new TslAbstractItemContainer; },
         typeid(QAccessibleTslAbstractItemContainer), "TslAbstractItemContainer", QAccessible::Tree},
        {"view item", [](QObject *) { return new TslAbstractViewItem; }, typeid(QAccessibleTslAbstractViewItem),
         "TslAbstractViewItem", QAccessible::PushButton},
        {"tree row item", [](QObject *) { return new TslTreeViewItem; }, typeid(QAccessibleTslAbstractViewItem),
         "TslTreeViewItem", QAccessible::PushButton},
    };
    QObject owner;
    for (const FactoryCase &c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<QObject> object(c.make(&owner));
        object->setParent(nullptr);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object.get());
        ASSERT_NE(iface, nullptr);
        EXPECT_TRUE(iface->isValid());
        EXPECT_EQ(typeid(*iface), c.interface);
        EXPECT_EQ(iface->text(QAccessible::Description), QLatin1String(c.description));
        EXPECT_EQ(iface->text(QAccessible::Help), QLatin1String(c.description));
        EXPECT_EQ(iface->role(), c.role);
    }
}

TEST_F(FactoryTest, FilesListIsServedAsPlainGraphicsWidget)
{
    TslListWidget files;
    files.setObjectName(QStringLiteral("fileslist"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&files);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(typeid(*iface), typeid(QAccessibleGraphicsWidget));
    EXPECT_EQ(iface->role(), QAccessible::List);
    EXPECT_EQ(iface->childCount(), files.children().size());
}

TEST_F(FactoryTest, NoObjectGivesNoInterface)
{
    for (QAccessible::InterfaceFactory factory : accessibleFactories())
        EXPECT_EQ(factory(QString(), nullptr), nullptr);
}

// A child that asks for its parent's interface while the parent widget is being destroyed.
class DestructionProbe : public QObject
{
public:
    DestructionProbe(QObject *parent, bool *seenInvalid, QAccessible::Id *id)
        : QObject(parent)
        , m_seenInvalid(seenInvalid)
        , m_id(id)
    {
    }
    ~DestructionProbe() override
    {
        EXPECT_TRUE(parent()->isWidgetType() ? isWidgetInDestructor(parent()) : isObjectInDestructor(parent()));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(parent());
        *m_seenInvalid = iface && !iface->isValid() && !iface->object();
        *m_id = iface ? QAccessible::uniqueId(iface) : 0;
    }

private:
    bool *m_seenInvalid;
    QAccessible::Id *m_id;
};

TEST_F(FactoryTest, WidgetInItsDestructorGetsNoValidInterface)
{
    bool seenInvalid = false;
    QAccessible::Id id = 0;
    auto *widget = new QWidget;
    EXPECT_FALSE(isWidgetInDestructor(widget));
    new DestructionProbe(widget, &seenInvalid, &id);
    delete widget;
    EXPECT_TRUE(seenInvalid);
    ASSERT_NE(id, 0u);
    // Qt's cache keeps no interface for a gone widget: the invalid one is handed back.
    EXPECT_TRUE(waitUntil([id] { return QAccessible::accessibleInterface(id) == nullptr; }));
    QWidget next;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&next);
    ASSERT_NE(iface, nullptr);
    EXPECT_TRUE(iface->isValid());
}

// The same for objects of any class, queried while QObject's destructor deletes their children:
// Qt has sent their destroyed signal already and would never drop an interface made then.
TEST_F(FactoryTest, AnyObjectInItsDestructorGetsNoValidInterface)
{
    const std::function<QObject *()> makers[] = {[] { return new TslWidget; }, [] { return new QObject; }};
    for (const auto &make : makers) {
        bool seenInvalid = false;
        QAccessible::Id id = 0;
        QObject *object = make();
        SCOPED_TRACE(object->metaObject()->className());
        EXPECT_FALSE(isObjectInDestructor(object));
        new DestructionProbe(object, &seenInvalid, &id);
        delete object;
        EXPECT_TRUE(seenInvalid);
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(waitUntil([id] { return QAccessible::accessibleInterface(id) == nullptr; }));
    }
}

TEST_F(FactoryTest, NonWidgetIsNeverInDestructor)
{
    QObject object;
    EXPECT_FALSE(isWidgetInDestructor(&object));
    EXPECT_FALSE(isWidgetInDestructor(nullptr));
}

} // namespace
