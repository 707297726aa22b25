// Scene, view and graphics-widget interfaces: rectangles, states and the value table.

#include "acctest.h"
#include "qaccessiblegraphicsscene.h"
#include "tslitems.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QStandardItemModel>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

// Host classes known to the value table only by name.
#define HOST_TEXT_CLASS(Name, Base)                                                                                    \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        Q_OBJECT                                                                                                       \
        Q_PROPERTY(QVariant text MEMBER text)                                                                          \
        Q_PROPERTY(QVariant value MEMBER value)                                                                        \
        Q_PROPERTY(bool checked MEMBER checked)                                                                        \
    public:                                                                                                            \
        QVariant text;                                                                                                 \
        QVariant value;                                                                                                \
        bool checked = false;                                                                                          \
    };

HOST_TEXT_CLASS(KeloRichEditLabel, TslWidget)
HOST_TEXT_CLASS(KeloRichLabelWidget, TslWidget)
HOST_TEXT_CLASS(TslTabItem, TslWidget)
HOST_TEXT_CLASS(KeloVoiceProgressBar, TslWidget)
HOST_TEXT_CLASS(TslProgressBar, TslWidget)
HOST_TEXT_CLASS(KeloMicphoneSettingItem, TslWidget)
HOST_TEXT_CLASS(KeloScrollingLableWidget, TslWidget)
HOST_TEXT_CLASS(KeloLabelledRichText, TslLabelWidget)

class TslAnimationWidget : public TslWidget
{
    Q_OBJECT
    Q_PROPERTY(QString imagePath MEMBER imagePath)
    Q_PROPERTY(QVariant imageUrl MEMBER imageUrl)
public:
    QString imagePath;
    QVariant imageUrl;
};

// A host button whose alternate text comes from its own override.
class ToggleButton : public TslPushButton
{
    Q_OBJECT
public:
    QString alternateText() const override { return QStringLiteral("toggle-other"); }
};

namespace {

struct ValueRow
{
    const char *label;
    std::function<QGraphicsWidget *()> make;
    QString value;
};

template <typename T> T *with(T *object, const std::function<void(T *)> &setUp)
{
    setUp(object);
    return object;
}

TEST(GraphicsValueTableTest, EveryRowInOrder)
{
    testApp();
    const ValueRow rows[] = {
        {"1 native line edit",
         [] {
             return with<TslNativeLineEdit>(new TslNativeLineEdit, [](auto *w) { w->setText(QStringLiteral("n")); });
         },
         QStringLiteral("n")},
        {"2 edit label",
         [] { return with<TslEditLabel>(new TslEditLabel, [](auto *w) { w->setText(QStringLiteral("e")); }); },
         QStringLiteral("e")},
        {"3 line edit",
         [] { return with<TslLineEdit>(new TslLineEdit, [](auto *w) { w->setText(QStringLiteral("l")); }); },
         QStringLiteral("l")},
        {"4 label before rich label",
         [] {
             return with<KeloLabelledRichText>(new KeloLabelledRichText, [](auto *w) {
                 w->setText(QStringLiteral("label"));
                 w->text = QStringLiteral("rich");
             });
         },
         QStringLiteral("label")},
        {"5 rich edit label",
         [] {
             return with<KeloRichEditLabel>(new KeloRichEditLabel, [](auto *w) { w->text = QStringLiteral("rich"); });
         },
         QStringLiteral("rich")},
        {"5 rich label widget",
         [] {
             return with<KeloRichLabelWidget>(new KeloRichLabelWidget, [](auto *w) { w->text = QStringLiteral("rl"); });
         },
         QStringLiteral("rl")},
        {"6 combo box",
         [] {
             return with<TslComboBox>(new TslComboBox, [](auto *w) {
                 w->lineEdit()->setText(QStringLiteral("x"));
                 w->model()->appendRow(new QStandardItem(QStringLiteral("y")));
             });
         },
         QStringLiteral("x y")},
        {"7 radio button",
         [] { return with<TslRadioButton>(new TslRadioButton, [](auto *w) { w->setText(QStringLiteral("r")); }); },
         QStringLiteral("$Unchecked|r")},
        {"8 check box",
         [] { return with<TslCheckBox>(new TslCheckBox, [](auto *w) { w->setCheckState(Qt::Checked); }); },
         QStringLiteral("Checked")},
        {"9 html label",
         [] {
             return with<TslHtmlLabelWidget>(new TslHtmlLabelWidget,
                                             [](auto *w) { w->setPlateText(QStringLiteral("p")); });
         },
         QStringLiteral("p")},
        {"10 slider", [] { return with<TslSliderWidget>(new TslSliderWidget, [](auto *w) { w->setValue(0.5); }); },
         QStringLiteral("0.50")},
        {"11 scroll bar", [] { return with<TslScrollBar>(new TslScrollBar, [](auto *w) { w->setSliderPosition(3); }); },
         QStringLiteral("3.00")},
        {"12 tree view without model", [] { return new TslTreeView; }, QString()},
        {"13 text edit",
         [] { return with<TslTextEdit>(new TslTextEdit, [](auto *w) { w->setText(QStringLiteral("t")); }); },
         QStringLiteral("t")},
        {"14 push button", [] { return with<ToggleButton>(new ToggleButton, [](auto *) {}); },
         QStringLiteral("$Unchecked|toggle-other")},
        {"15 animation widget",
         [] {
             return with<TslAnimationWidget>(new TslAnimationWidget,
                                             [](auto *w) { w->imagePath = QStringLiteral("a.gif"); });
         },
         QStringLiteral("$imagePath:a.gif")},
        {"16 html item",
         [] {
             return with<TslHtmlItemWidget>(new TslHtmlItemWidget,
                                            [](auto *w) { w->document()->setPlainText(QStringLiteral("h")); });
         },
         QStringLiteral("h")},
        {"17 tab item",
         [] { return with<TslTabItem>(new TslTabItem, [](auto *w) { w->text = QStringLiteral("tab"); }); },
         QStringLiteral("tab")},
        {"18 voice progress bar",
         [] { return with<KeloVoiceProgressBar>(new KeloVoiceProgressBar, [](auto *w) { w->value = 42; }); },
         QStringLiteral("42")},
        {"18 progress bar", [] { return with<TslProgressBar>(new TslProgressBar, [](auto *w) { w->value = 7; }); },
         QStringLiteral("7")},
        {"19 micphone setting",
         [] { return with<KeloMicphoneSettingItem>(new KeloMicphoneSettingItem, [](auto *w) { w->checked = true; }); },
         QStringLiteral("$Checked")},
        {"20 scrolling label",
         [] {
             return with<KeloScrollingLableWidget>(new KeloScrollingLableWidget,
                                                   [](auto *w) { w->text = QStringLiteral("s"); });
         },
         QStringLiteral("s")},
        {"none", [] { return new TslWidget; }, QString()},
    };
    for (const ValueRow &row : rows) {
        SCOPED_TRACE(row.label);
        std::unique_ptr<QGraphicsWidget> w(row.make());
        EXPECT_EQ(accessible(w.get())->text(QAccessible::Value, 0), row.value);
    }
}

// A shown view at a known place whose scene holds a 100 x 40 widget at (30, 20).
struct ShownScene
{
    QApplication *app = testApp();
    QGraphicsView view;
    QGraphicsScene *scene = new QGraphicsScene(0, 0, 400, 300, &view);
    TslWidget *widget = new TslWidget;

    ShownScene()
    {
        view.setScene(scene);
        view.setGeometry(100, 80, 300, 200);
        scene->addItem(widget);
        widget->setGeometry(30, 20, 100, 40);
        view.show();
    }
};

TEST(GraphicsRectTest, SceneViewAndWidgetOnTheScreen)
{
    ShownScene s;
    const QPoint viewport = s.view.viewport()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(accessible(s.scene)->rect(0), QRect(viewport, QSize(400, 300)));
    EXPECT_EQ(accessible(s.scene)->rect(-1), QRect());
    EXPECT_EQ(accessible(&s.view)->rect(0), QRect(s.view.mapToGlobal(QPoint(0, 0)), QSize(300, 200)));
    EXPECT_EQ(accessible(s.widget)->rect(0), QRect(viewport + QPoint(30, 20), QSize(100, 40)));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(s.widget)->rect(),
              QRect(viewport + QPoint(30, 20), QSize(100, 40)));

    // Qt 5 bridges find the native window through every interface.
    QWindow *window = s.view.windowHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(s.widget)->window(), window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(s.scene)->window(), window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&s.view)->window(), window);

    s.view.hide();
    EXPECT_EQ(accessible(&s.view)->rect(0), QRect());

    QGraphicsScene orphan;
    EXPECT_EQ(accessible(&orphan)->rect(0), QRect());
    EXPECT_EQ(accessible(&orphan)->text(QAccessible::Name, 0), QStringLiteral("QGraphicsScene"));
    orphan.setObjectName(QStringLiteral("mainScene"));
    EXPECT_EQ(accessible(&orphan)->text(QAccessible::Name, 0), QStringLiteral("mainScene"));

    TslWidget loose;
    EXPECT_EQ(accessible(&loose)->rect(0), QRect());
    EXPECT_EQ(accessible(&loose)->rect(-1), QRect());
}

TEST(GraphicsStateTest, HiddenDisabledReadOnly)
{
    testApp();
    TslLineEdit edit;
    EXPECT_EQ(accessible(&edit)->state(0), quint32(Qt4Acc::Normal));
    edit.hide();
    edit.setEnabled(false);
    edit.setReadOnly(true);
    EXPECT_EQ(accessible(&edit)->state(0), quint32(Qt4Acc::Protected | Qt4Acc::Unavailable | Qt4Acc::ReadOnly));
    const QAccessible::State qt5 = QAccessible::queryAccessibleInterface(&edit)->state();
    EXPECT_TRUE(qt5.disabled);
    EXPECT_TRUE(qt5.readOnly);
    EXPECT_TRUE(qt5.passwordEdit);

    TslNativeLineEdit native;
    native.setReadOnly(true);
    EXPECT_EQ(accessible(&native)->state(0), quint32(Qt4Acc::ReadOnly));
    TslLabelWidget label;
    label.setProperty("readOnly", true);
    EXPECT_EQ(accessible(&label)->state(0), quint32(Qt4Acc::Normal));
}

TEST(GraphicsStateTest, SceneAndViewStates)
{
    ShownScene s;
    EXPECT_EQ(accessible(&s.view)->state(0), quint32(Qt4Acc::Normal));
    s.view.setEnabled(false);
    EXPECT_EQ(accessible(&s.view)->state(0), quint32(Qt4Acc::Unavailable));
    s.view.setEnabled(true);
    s.view.hide();
    EXPECT_EQ(accessible(&s.view)->state(0), quint32(Qt4Acc::Protected));

    // A frame window counts as hidden while it is not on the screen, even when not hidden itself.
    QWidget parent;
    auto *frame = new TslFrameWindow(&parent);
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(accessible(frame)->state(0), quint32(Qt4Acc::Protected));
    parent.show();
    EXPECT_EQ(accessible(frame)->state(0), quint32(Qt4Acc::Normal));
    frame->setWindowTitle(QStringLiteral("Main frame"));
    EXPECT_EQ(accessible(frame)->text(QAccessible::Value, 0), QStringLiteral("Main frame"));

    QGraphicsScene scene;
    EXPECT_EQ(accessible(&scene)->state(0), quint32(Qt4Acc::Normal));
}

TEST(GraphicsRelationTest, FocusedViewIsFocusChildOfItsAncestors)
{
    ShownScene s;
    s.view.setFocus();
    s.view.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return s.view.focusWidget() == &s.view; }));
    QObject *scene = s.scene;
    EXPECT_EQ(accessible(&s.view)->relationTo(0, accessible(scene), 0) & Qt4Acc::FocusChild, 0);
    EXPECT_EQ(accessible(&s.view)->relationTo(0, accessible(&s.view), 0), Qt4Acc::Self | Qt4Acc::FocusChild);
}

} // namespace

#include "tst_accgraphics.moc"
