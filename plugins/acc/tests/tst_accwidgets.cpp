// Interfaces of native widgets and menus.

#include "acctest.h"
#include "qaccessibleelement.h"

#include <QAction>
#include <QMenu>
#include <QRect>

#include <gtest/gtest.h>

class XrItem : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariant currentPageUid MEMBER uid)
public:
    QVariant uid;
};

class QzuQLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariant auxValue MEMBER aux)
public:
    QVariant aux;
};

namespace {

QStringList warnings;

void collectWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
}

TEST(WidgetTest, RectIsTheWidgetOnTheScreenEvenForSubelements)
{
    testApp();
    QWidget window;
    window.setGeometry(50, 60, 200, 100);
    auto *child = new QWidget(&window);
    child->setGeometry(10, 20, 30, 40);
    QAccessibleGenericObject *iface = accessible(child);
    EXPECT_EQ(iface->rect(0), QRect());
    window.show();
    const QRect expected(child->mapToGlobal(QPoint(0, 0)), QSize(30, 40));
    EXPECT_EQ(iface->rect(0), expected);

    warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    const QRect sub = iface->rect(3);
    qInstallMessageHandler(previous);
    EXPECT_EQ(sub, expected);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first(),
              QStringLiteral("QAccessibleWidget::rect: This implementation does not support "
                             "subelements! (ID 3 unknown for QWidget)"));
}

TEST(WidgetTest, States)
{
    testApp();
    QWidget window;
    window.setMinimumSize(10, 10);
    window.setMaximumSize(10, 10);
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QAccessibleGenericObject *iface = accessible(&window);
    EXPECT_EQ(iface->state(0), quint32(Qt4Acc::Invisible));
    window.setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint);
    window.setMaximumSize(100, 100);
    window.setEnabled(false);
    EXPECT_EQ(iface->state(0), quint32(Qt4Acc::Invisible | Qt4Acc::Unavailable | Qt4Acc::Movable | Qt4Acc::Sizeable));

    QWidget shown;
    auto *edit = new QWidget(&shown);
    edit->setFocusPolicy(Qt::StrongFocus);
    shown.show();
    shown.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return shown.isActiveWindow(); }));
    edit->setFocus();
    ASSERT_TRUE(waitUntil([&] { return edit->hasFocus(); }));
    EXPECT_EQ(accessible(edit)->state(0), quint32(Qt4Acc::Focusable | Qt4Acc::Focused));

    // Qt 5's interface reports the same flags.
    const QAccessible::State qt5 = QAccessible::queryAccessibleInterface(edit)->state();
    EXPECT_TRUE(qt5.focusable);
    EXPECT_TRUE(qt5.focused);
    EXPECT_FALSE(qt5.invisible);

    // The focused widget is the window's focus child.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&shown)->focusChild()->object(), edit);
    QAccessibleInterface *target = nullptr;
    EXPECT_EQ(accessible(edit)->navigate(Qt4Acc::FocusChild, 1, &target), 0);
    EXPECT_EQ(target->object(), edit);
    EXPECT_EQ(accessible(&shown)->navigate(Qt4Acc::Controller, 1, &target), -1);

    QWidget unfocused;
    EXPECT_EQ(accessible(&unfocused)->navigate(Qt4Acc::FocusChild, 1, &target), -1);
}

TEST(WidgetTest, HostWidgetValues)
{
    testApp();
    XrItem xr;
    xr.uid = 42;
    EXPECT_EQ(accessible(&xr)->text(QAccessible::Value, 0), QStringLiteral("42"));
    QzuQLabel label;
    label.aux = QStringLiteral("aux");
    EXPECT_EQ(accessible(&label)->text(QAccessible::Value, 0), QStringLiteral("aux"));
    QWidget plain;
    EXPECT_EQ(accessible(&plain)->text(QAccessible::Value, 0), QString());
}

struct MenuFixture
{
    QApplication *app = testApp();
    QMenu menu;
    QAction *open = menu.addAction(QStringLiteral("Open"));
    QAction *mute = menu.addAction(QStringLiteral("Mute"));
    QAction *hidden = menu.addAction(QStringLiteral("Hidden"));

    MenuFixture()
    {
        menu.setObjectName(QStringLiteral("contextMenu"));
        open->setObjectName(QStringLiteral("openAction"));
        mute->setCheckable(true);
        mute->setChecked(true);
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
};

TEST(MenuTest, ActionsAreChildren)
{
    MenuFixture f;
    QAccessibleGenericObject *iface = accessible(&f.menu);
    EXPECT_EQ(iface->childCount(), 3);
    EXPECT_EQ(iface->text(QAccessible::Name, 0), QStringLiteral("contextMenu"));
    EXPECT_EQ(iface->text(QAccessible::Name, 1), QStringLiteral("openAction"));
    EXPECT_EQ(iface->text(QAccessible::Name, 4), QStringLiteral("contextMenu"));
    EXPECT_EQ(iface->text(QAccessible::Value, 1), QStringLiteral("Open"));
    EXPECT_EQ(iface->text(QAccessible::Value, 2), QStringLiteral("$Checked|Mute"));
    EXPECT_EQ(iface->text(QAccessible::Value, 0), QStringLiteral("contextMenu"));

    // Hidden: every child is unavailable, the menu itself protected.
    const quint32 mask = Qt4Acc::Invisible | Qt4Acc::Unavailable | Qt4Acc::Protected;
    EXPECT_EQ(iface->state(0) & mask, mask);
    EXPECT_EQ(iface->state(1) & mask, quint32(Qt4Acc::Invisible | Qt4Acc::Unavailable));
    EXPECT_EQ(iface->state(3) & mask, mask);

    f.menu.popup(QPoint(100, 100));
    ASSERT_TRUE(waitUntil([&] { return f.menu.isVisible(); }));
    EXPECT_EQ(iface->state(1) & Qt4Acc::Unavailable, 0u);
    EXPECT_EQ(iface->rect(0), f.menu.geometry());
    EXPECT_EQ(iface->rect(2), f.menu.actionGeometry(f.mute));
    EXPECT_EQ(iface->rect(9), QRect());

    // The menu's QObject children are its actions here, so Qt 5 clients get them as elements.
    QAccessibleInterface *qt5 = QAccessible::queryAccessibleInterface(&f.menu);
    ASSERT_EQ(qt5->childCount(), 3);
    QAccessibleInterface *second = qt5->child(1);
    ASSERT_NE(dynamic_cast<QAccessibleElement *>(second), nullptr);
    EXPECT_EQ(second->text(QAccessible::Value), QStringLiteral("$Checked|Mute"));
    EXPECT_EQ(second->rect(), f.menu.actionGeometry(f.mute));
    f.menu.hide();
}

TEST(MenuTest, NavigateChildCountsObjectChildrenNotActions)
{
    testApp();
    QMenu menu;
    QAction shared[4];
    for (QAction &action : shared)
        menu.addAction(&action);
    EXPECT_EQ(accessible(&menu)->childCount(), 4);
    const int objectChildren = menu.children().size();
    ASSERT_LT(objectChildren, 4);
    for (int i = 1; i <= 4; ++i) {
        QAccessibleInterface *target = nullptr;
        EXPECT_EQ(accessible(&menu)->navigate(Qt4Acc::Child, i, &target), i <= objectChildren ? i : -1) << i;
        EXPECT_EQ(target, nullptr);
    }
}

TEST(MenuTest, DefaultActionClicksTheActionsCentre)
{
    MenuFixture f;
    EventRecorder recorder(&f.menu, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
    QAccessibleGenericObject *iface = accessible(&f.menu);
    EXPECT_FALSE(iface->doAction(Qt4Acc::DefaultAction, 0, QVariantList()));
    EXPECT_FALSE(iface->doAction(Qt4Acc::DefaultAction, 4, QVariantList()));
    ASSERT_TRUE(deliverPostedEvents());
    EXPECT_TRUE(recorder.events.isEmpty());
    EXPECT_TRUE(iface->doAction(Qt4Acc::DefaultAction, 1, QVariantList()));
    ASSERT_TRUE(deliverPostedEvents());
    ASSERT_EQ(recorder.events.size(), 2);
    EXPECT_EQ(recorder.events[0].pos, QPointF(f.menu.actionGeometry(f.open).center()));
    EXPECT_EQ(recorder.events[0].button, Qt::LeftButton);
    EXPECT_EQ(recorder.events[1].type, QEvent::MouseButtonRelease);
}

} // namespace

#include "tst_accwidgets.moc"
