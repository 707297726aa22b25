// Value texts of the framework's controls and the commands a client writes into them.

#include "acctest.h"
#include "tslitems.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QTreeView>

#include <gtest/gtest.h>

#include <climits>

// Host objects with the slots the interpreter calls by name; each call is recorded.
class HostEditLabel : public TslEditLabel
{
    Q_OBJECT
public slots:
    void submit() { record(QStringLiteral("submit()")); }
    void on_frameWindow_captionAreaClicked() { record(QStringLiteral("captionAreaClicked()")); }
};

// An edit label whose submit slot deletes it, as a host's rename dialog may; calls are logged
// outside the label, which does not outlive the first one.
class SelfDeletingEditLabel : public TslEditLabel
{
    Q_OBJECT
public:
    explicit SelfDeletingEditLabel(QStringList *log)
        : m_log(log)
    {
    }
public slots:
    void submit()
    {
        *m_log << QStringLiteral("submit()");
        delete this;
    }
    void on_frameWindow_captionAreaClicked() { *m_log << QStringLiteral("captionAreaClicked()"); }

private:
    QStringList *m_log;
};

class HostComboBox : public TslComboBox
{
    Q_OBJECT
public slots:
    void onDropDownListClicked(int index) { record(QStringLiteral("onDropDownListClicked(%1)").arg(index)); }
    void onEditTextChanged(const QString &text) { record(QStringLiteral("onEditTextChanged(%1)").arg(text)); }
};

class HostLoginWidget : public TslWidget
{
    Q_OBJECT
public:
    HostLoginWidget() { setObjectName(QStringLiteral("loginWidget")); }
public slots:
    void onUserNameLineEditTextChanged(const QString &text) { record(QStringLiteral("userName(%1)").arg(text)); }
    void on_passwordLineEdit_textEdited(const QString &text) { record(QStringLiteral("password(%1)").arg(text)); }
};

class HostLineEdit : public TslLineEdit
{
    Q_OBJECT
public:
    using TslLineEdit::TslLineEdit;
public slots:
    void returnPressed() { record(QStringLiteral("returnPressed()")); }
    void textChanged(const QString &text) { record(QStringLiteral("textChanged(%1)").arg(text)); }
    void textEdited(const QString &text) { record(QStringLiteral("textEdited(%1)").arg(text)); }
};

class HostGridWidget : public TslGridWidget
{
    Q_OBJECT
public slots:
    void itemClicked(int index) { record(QStringLiteral("itemClicked(%1)").arg(index)); }
    void contextMenu(int index) { record(QStringLiteral("contextMenu(%1)").arg(index)); }
};

class HostTextEdit : public TslTextEdit
{
    Q_OBJECT
public slots:
    void linkClicked(const QString &a, const QString &b) { record(QStringLiteral("linkClicked(%1,%2)").arg(a, b)); }
};

class HostHtmlItem : public TslHtmlItemWidget
{
    Q_OBJECT
public slots:
    void linkActivated(const QString &link) { record(QStringLiteral("linkActivated(%1)").arg(link)); }
};

class TslImageWidget : public TslWidget
{
    Q_OBJECT
    Q_PROPERTY(QString imagePath MEMBER imagePath)
    Q_PROPERTY(QVariant imageUrl MEMBER imageUrl)
public:
    QString imagePath;
    QVariant imageUrl;
};

namespace {

QString value(QObject *object)
{
    testApp();
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Value);
}

void write(QObject *object, const QString &text, int child = 0)
{
    QAccessibleGenericObject *iface = accessible(object);
    ASSERT_NE(iface, nullptr);
    iface->setText(QAccessible::Value, child, text);
}

TEST(ValueTextTest, PasswordFieldsAreMasked)
{
    TslNativeLineEdit native;
    native.setObjectName(QStringLiteral("passwordLineEdit"));
    native.setText(QStringLiteral("abc"));
    EXPECT_EQ(value(&native), QStringLiteral("*****"));
    native.setText(QString());
    EXPECT_EQ(value(&native), QString());

    TslNativeLineEdit plain;
    plain.setText(QStringLiteral("abc"));
    EXPECT_EQ(value(&plain), QStringLiteral("abc"));

    TslLineEdit framework;
    framework.setObjectName(QStringLiteral("passwordEdit"));
    framework.setText(QStringLiteral("secret"));
    EXPECT_EQ(value(&framework), QStringLiteral("*****"));
}

TEST(ValueTextTest, ComboBoxListsItsRowsLeavingOutTheShownOneWhileEnabled)
{
    TslComboBox combo;
    combo.lineEdit()->setText(QStringLiteral("green"));
    for (const char *row : {"red", "green", "blue"})
        combo.model()->appendRow(new QStandardItem(QLatin1String(row)));
    EXPECT_EQ(value(&combo), QStringLiteral("green red blue"));
    combo.setEnabled(false);
    EXPECT_EQ(value(&combo), QStringLiteral("green red green blue"));
    combo.removeLineEdit();
    EXPECT_EQ(value(&combo), QString());
}

TEST(ValueTextTest, ControlValues)
{
    TslSliderWidget slider;
    slider.setValue(0.5);
    EXPECT_EQ(value(&slider), QStringLiteral("0.50"));

    TslScrollBar bar;
    bar.setSliderPosition(12.345);
    EXPECT_EQ(value(&bar), QStringLiteral("12.35"));

    TslRadioButton radio;
    radio.setText(QStringLiteral("on air"));
    radio.setCheckState(Qt::Checked);
    EXPECT_EQ(value(&radio), QStringLiteral("$Checked|on air"));

    TslCheckBox check;
    EXPECT_EQ(value(&check), QStringLiteral("Unchecked"));

    TslPushButton button;
    button.setAlternateText(QStringLiteral("other"));
    EXPECT_EQ(value(&button), QStringLiteral("$Unchecked|other"));
    button.setText(QStringLiteral("main"));
    button.setChecked(true);
    EXPECT_EQ(value(&button), QStringLiteral("$Checked|main"));

    TslHtmlLabelWidget html;
    html.setPlateText(QStringLiteral("plate"));
    EXPECT_EQ(value(&html), QStringLiteral("plate"));

    HostHtmlItem item;
    item.document()->setHtml(QStringLiteral("<b>bold</b> text"));
    EXPECT_EQ(value(&item), QStringLiteral("bold text"));

    QGraphicsWidget plainWidget;
    EXPECT_EQ(value(&plainWidget), QString());
}

TEST(ValueTextTest, ImageWidgetReportsPathThenUrl)
{
    TslImageWidget image;
    EXPECT_EQ(value(&image), QString());
    image.imageUrl = QStringLiteral("http://127.0.0.1/a.png");
    EXPECT_EQ(value(&image), QStringLiteral("$imageUrl:http://127.0.0.1/a.png"));
    image.imagePath = QStringLiteral("res/a.png");
    EXPECT_EQ(value(&image), QStringLiteral("$imagePath:res/a.png"));
}

TEST(ValueTextTest, TreeViewDumpsItsModelWithTabsAndLineFeeds)
{
    TslTreeView view;
    EXPECT_EQ(value(&view), QString());
    QStandardItemModel model(3, 2);
    const char *texts[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i)
        model.setItem(i / 2, i % 2, new QStandardItem(QLatin1String(texts[i])));
    auto *tip = new QStandardItem;
    tip->setToolTip(QStringLiteral("tip"));
    model.setItem(2, 0, tip);
    view.setModel(&model);
    EXPECT_EQ(value(&view), QStringLiteral("a\tb\t\nc\td\t\ntip\t\t\n"));
}

class CommandTest : public ::testing::Test
{
protected:
    void SetUp() override { testApp(); }
    void TearDown() override { EXPECT_TRUE(deliverPostedEvents()); }
};

TEST_F(CommandTest, ScrollPositions)
{
    TslTextEdit edit;
    edit.verticalScrollBar()->setRange(0, 200);
    write(&edit, QStringLiteral("$SetScrollPos:51"));
    EXPECT_EQ(edit.verticalScrollBar()->sliderPosition(), 100);

    TslScrollBar bar;
    bar.setRange(0, 200);
    write(&bar, QStringLiteral("$SetScrollPos:51"));
    EXPECT_EQ(bar.calls(), QStringList {QStringLiteral("setSliderPosition(100)")});

    TslScrollArea area;
    write(&area, QStringLiteral("$SetScrollPos:51"));
    EXPECT_EQ(area.calls(), QStringList {QStringLiteral("setScrollPos(50)")});

    TslLabelWidget label;
    write(&label, QStringLiteral("$SetScrollPos:51"));
    EXPECT_TRUE(label.calls().isEmpty());
}

TEST_F(CommandTest, ComboBoxSelectAndTexts)
{
    HostComboBox combo;
    write(&combo, QStringLiteral("Select:2"));
    EXPECT_EQ(combo.calls(),
              (QStringList {QStringLiteral("setCurrentIndex(2)"), QStringLiteral("onDropDownListClicked(2)")}));
    EXPECT_EQ(combo.currentIndex(), 2);

    combo.clearCalls();
    write(&combo, QStringLiteral("anything"));
    EXPECT_TRUE(combo.calls().isEmpty());
    EXPECT_TRUE(combo.lineEdit()->calls().isEmpty());

    combo.setObjectName(QStringLiteral("nickNamesComb"));
    write(&combo, QStringLiteral("nick"));
    EXPECT_EQ(combo.lineEdit()->calls(), QStringList {QStringLiteral("setText(nick)")});
    EXPECT_EQ(combo.calls(), QStringList {QStringLiteral("onEditTextChanged(nick)")});

    HostLoginWidget login;
    auto *user = new HostComboBox;
    user->setParent(&login);
    user->setObjectName(QStringLiteral("userNameComboBox"));
    write(user, QStringLiteral("alice"));
    EXPECT_EQ(user->lineEdit()->text(), QStringLiteral("alice"));
    EXPECT_EQ(login.calls(), QStringList {QStringLiteral("userName(alice)")});
}

TEST_F(CommandTest, PasswordTextGoesToRealTextOnly)
{
    HostLoginWidget login;
    auto *password = new TslNativeLineEdit;
    password->setParent(&login);
    password->setObjectName(QStringLiteral("passwordLineEdit"));
    write(password, QStringLiteral("s3cret"));
    EXPECT_EQ(password->property("realText").toString(), QStringLiteral("s3cret"));
    EXPECT_EQ(password->text(), QString());
    EXPECT_EQ(login.calls(), QStringList {QStringLiteral("password(s3cret)")});

    TslNativeLineEdit other;
    write(&other, QStringLiteral("shown"));
    EXPECT_EQ(other.text(), QStringLiteral("shown"));
}

struct LineEditCase
{
    const char *name;
    QStringList expected;
    bool posted;
};

TEST_F(CommandTest, LineEditTextAndFollowUpCalls)
{
    const LineEditCase cases[] = {
        {"editpages", {QStringLiteral("setText(x)"), QStringLiteral("returnPressed()")}, false},
        {"searchInputLineEdit", {QStringLiteral("setText(x)"), QStringLiteral("textChanged(x)")}, false},
        {"channelNameEdit", {QStringLiteral("setText(x)"), QStringLiteral("textEdited(x)")}, false},
        {"channelCardPrefix", {QStringLiteral("setText(x)"), QStringLiteral("textEdited(x)")}, false},
        {"addClassNameEdit", {QStringLiteral("setText(x)"), QStringLiteral("textEdited(x)")}, true},
        {"otherEdit", {QStringLiteral("setText(x)")}, false},
    };
    for (const LineEditCase &c : cases) {
        SCOPED_TRACE(c.name);
        HostLineEdit edit;
        edit.setObjectName(QLatin1String(c.name));
        write(&edit, QStringLiteral("x"));
        if (c.posted) {
            EXPECT_EQ(edit.calls(), QStringList {QStringLiteral("setText(x)")});
            ASSERT_TRUE(deliverPostedEvents());
        }
        EXPECT_EQ(edit.calls(), c.expected);
    }
}

TEST_F(CommandTest, EditLabelSubmits)
{
    HostEditLabel label;
    write(&label, QStringLiteral("new name"));
    EXPECT_EQ(label.calls(),
              (QStringList {QStringLiteral("setText(new name)"), QStringLiteral("submit()"),
                            QStringLiteral("captionAreaClicked()")}));
}

TEST_F(CommandTest, SlotThatDeletesItsObjectEndsTheCommand)
{
    QStringList log;
    QPointer<SelfDeletingEditLabel> label = new SelfDeletingEditLabel(&log);
    write(label, QStringLiteral("new name"));
    EXPECT_TRUE(label.isNull());
    EXPECT_EQ(log, QStringList {QStringLiteral("submit()")});
}

// Numbers that do not fit in an int are refused: the command does nothing, never takes 0 or a
// wrapped value. Text that is no number still counts as 0.
TEST_F(CommandTest, NumbersOutOfRangeAreRefused)
{
    const QList<QueuedEvent *> &queue = EventSimulator::instance()->queue();

    TslTreeView view;
    QStandardItemModel model(5, 2);
    view.setModel(&model);
    view.realTreeView()->resize(200, 300);
    for (const char *command : {"$Left-Click:99999999999", "$Left-Click:1:99999999999:0", "$Right-Click:99999999999",
                                "$Double-Click:99999999999", "$Right-Click:-99999999999999999999"}) {
        write(&view, QLatin1String(command));
        EXPECT_TRUE(queue.isEmpty()) << command;
    }

    QGraphicsView sceneView;
    auto *scene = new QGraphicsScene(&sceneView);
    auto *widget = new TslWidget;
    scene->addItem(widget);
    widget->setGeometry(10, 10, 40, 20);
    write(widget, QStringLiteral("$MouseClick:99999999999:5:0:0"));
    write(widget, QStringLiteral("$MouseClick:5:5:0:4294967297"));
    EXPECT_TRUE(queue.isEmpty());

    // The ends of the range reach the ends of the slider.
    TslTextEdit edit;
    edit.verticalScrollBar()->setRange(0, 200);
    edit.verticalScrollBar()->setSliderPosition(50);
    write(&edit, QStringLiteral("$SetScrollPos:2147483647"));
    EXPECT_EQ(edit.verticalScrollBar()->sliderPosition(), 200);
    write(&edit, QStringLiteral("$SetScrollPos:-2147483648"));
    EXPECT_EQ(edit.verticalScrollBar()->sliderPosition(), 0);
    write(&edit, QStringLiteral("$SetScrollPos:51"));
    write(&edit, QStringLiteral("$SetScrollPos:99999999999"));
    EXPECT_EQ(edit.verticalScrollBar()->sliderPosition(), 100);

    TslScrollArea area;
    write(&area, QStringLiteral("$SetScrollPos:-2147483648"));
    write(&area, QStringLiteral("$SetScrollPos:2147483648"));
    EXPECT_TRUE(area.calls().isEmpty());

    TslTab tab;
    for (int i = 0; i < 5; ++i)
        tab.addTab(QStringLiteral("tab%1").arg(i));
    for (const char *number : {"4294967298", "-4294967294", "99999999999999999999"}) {
        write(&tab, QLatin1String(number));
        EXPECT_TRUE(tab.calls().isEmpty()) << number;
    }

    HostComboBox combo;
    write(&combo, QStringLiteral("Select:4294967298"));
    EXPECT_TRUE(combo.calls().isEmpty());
    HostGridWidget grid;
    write(&grid, QStringLiteral("4294967301"));
    EXPECT_TRUE(grid.calls().isEmpty());
    write(&grid, QStringLiteral("none"));
    EXPECT_EQ(grid.calls(), QStringList {QStringLiteral("itemClicked(0)")});

    // Children past any count, however far.
    QAccessibleInterface *iface = accessible(&tab);
    EXPECT_EQ(iface->child(INT_MAX), nullptr);
    EXPECT_EQ(iface->child(5), nullptr);
    EXPECT_EQ(iface->child(-1), nullptr);
}

// A line or text edit gets a right click on its native editor and then one on the scene, as
// the protocol has it; nothing more.
TEST_F(CommandTest, RightClickOnAnEditGoesToItsEditorAndTheScene)
{
    QGraphicsView view;
    view.resize(300, 200);
    auto *scene = new QGraphicsScene(0, 0, 300, 200, &view);
    view.setScene(scene);
    auto *edit = new TslLineEdit;
    scene->addItem(edit);
    edit->setGeometry(20, 20, 100, 30);
    auto *editor = new QWidget(&view);
    editor->setGeometry(20, 20, 100, 30);
    const QList<QueuedEvent *> &queue = EventSimulator::instance()->queue();

    write(edit, QStringLiteral("$Right-Click"));
    // Press, release and context menu on the editor; press and release on the scene.
    ASSERT_EQ(queue.size(), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(queue.at(i)->target, editor) << i;
    EXPECT_EQ(queue.at(2)->event->type(), QEvent::ContextMenu);
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(queue.at(i)->target, scene) << i;
        EXPECT_EQ(static_cast<QGraphicsSceneMouseEvent *>(queue.at(i)->event)->button(), Qt::RightButton);
    }
}

TEST_F(CommandTest, GridWidgetItemClickAndContextMenu)
{
    HostGridWidget grid;
    write(&grid, QStringLiteral("5"));
    EXPECT_EQ(grid.calls(), QStringList {QStringLiteral("itemClicked(5)")});
    grid.clearCalls();
    write(&grid, QStringLiteral("$Right-Click:"));
    EXPECT_TRUE(grid.calls().isEmpty());
    ASSERT_TRUE(deliverPostedEvents());
    EXPECT_EQ(grid.calls(), QStringList {QStringLiteral("contextMenu(0)")});
}

TEST_F(CommandTest, TextEditLinksAndText)
{
    HostTextEdit edit;
    write(&edit, QStringLiteral("$Link:a-b-c"));
    ASSERT_TRUE(deliverPostedEvents());
    EXPECT_TRUE(edit.calls().isEmpty());
    write(&edit, QStringLiteral("$Link:a-b"));
    ASSERT_TRUE(deliverPostedEvents());
    EXPECT_EQ(edit.calls(), QStringList {QStringLiteral("linkClicked(a,b)")});
    edit.clearCalls();
    write(&edit, QStringLiteral("hello"));
    EXPECT_EQ(edit.calls(), QStringList {QStringLiteral("setText(hello)")});

    // A text edit without the slot only sets texts.
    TslTextEdit plain;
    write(&plain, QStringLiteral("$Link:a-b"));
    ASSERT_TRUE(deliverPostedEvents());
    EXPECT_TRUE(plain.calls().isEmpty());

    HostHtmlItem html;
    write(&html, QStringLiteral("$Link:http://127.0.0.1/x"));
    ASSERT_TRUE(deliverPostedEvents());
    EXPECT_EQ(html.calls(), QStringList {QStringLiteral("linkActivated(http://127.0.0.1/x)")});
}

TEST_F(CommandTest, FocusAndKeyInput)
{
    QGraphicsView view;
    auto *scene = new QGraphicsScene(&view);
    auto *edit = new TslLineEdit;
    scene->addItem(edit);
    EventRecorder keys(&view, {QEvent::KeyPress});
    write(edit, QStringLiteral("$Key-Input"));
    EXPECT_EQ(edit->calls(), QStringList {QStringLiteral("setFocus(1)")});
    ASSERT_TRUE(deliverPostedEvents());
    EXPECT_TRUE(keys.events.isEmpty());

    write(edit, QStringLiteral("$Key-Inputok"));
    ASSERT_TRUE(deliverPostedEvents());
    ASSERT_EQ(keys.events.size(), 2);
    EXPECT_EQ(keys.events[0].key, int('o'));

    TslComboBox combo;
    write(&combo, QStringLiteral("$Set-Focus"));
    EXPECT_EQ(combo.lineEdit()->calls(), QStringList {QStringLiteral("setFocus(1)")});
    TslTextEdit text;
    write(&text, QStringLiteral("$Set-Focus"));
    EXPECT_EQ(text.calls(), QStringList {QStringLiteral("setFocus()")});
}

TEST_F(CommandTest, ClicksAreQueuedOnTheScene)
{
    QGraphicsView view;
    auto *scene = new QGraphicsScene(&view);
    auto *widget = new TslWidget;
    scene->addItem(widget);
    widget->setGeometry(10, 10, 40, 20);
    const QList<QueuedEvent *> &queue = EventSimulator::instance()->queue();

    write(widget, QStringLiteral("$MouseClick:5:6:0:1"));
    ASSERT_EQ(queue.size(), 2);
    auto *press = static_cast<QGraphicsSceneMouseEvent *>(queue.at(0)->event);
    EXPECT_EQ(queue.at(0)->target, scene);
    EXPECT_EQ(press->type(), QEvent::GraphicsSceneMousePress);
    EXPECT_EQ(press->scenePos(), QPointF(15, 16));
    EXPECT_EQ(press->button(), Qt::RightButton);
    ASSERT_TRUE(deliverPostedEvents());

    write(widget, QStringLiteral("$Double-Click"));
    EXPECT_EQ(queue.size(), 4);
    ASSERT_TRUE(deliverPostedEvents());

    write(widget, QStringLiteral("$MouseClick:5:6"));
    write(widget, QStringLiteral("$Left-Click:3"));
    EXPECT_TRUE(queue.isEmpty());

    TslLabelWidget *label = new TslLabelWidget;
    scene->addItem(label);
    label->setGeometry(100, 100, 40, 20);
    EXPECT_TRUE(accessible(label)->doAction(Qt4Acc::DefaultAction, 0, QVariantList()));
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(static_cast<QGraphicsSceneMouseEvent *>(queue.at(0)->event)->scenePos(), QPointF(101, 110));
}

TEST_F(CommandTest, TreeViewRowClicks)
{
    TslTreeView view;
    QStandardItemModel model(5, 2);
    view.setModel(&model);
    view.realTreeView()->resize(200, 300);
    const QList<QueuedEvent *> &queue = EventSimulator::instance()->queue();
    auto expectClick = [&](int row, int column, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        ASSERT_GE(queue.size(), 2);
        auto *press = static_cast<QMouseEvent *>(queue.at(0)->event);
        EXPECT_EQ(queue.at(0)->target, view.realTreeView()->viewport());
        EXPECT_EQ(press->pos(), view.realTreeView()->visualRect(model.index(row, column)).center());
        EXPECT_EQ(press->button(), button);
        EXPECT_EQ(press->modifiers(), modifiers);
        ASSERT_TRUE(deliverPostedEvents());
    };

    write(&view, QStringLiteral("$Left-Click:3:1:6"));
    expectClick(3, 1, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    write(&view, QStringLiteral("$Left-Click:x"));
    EXPECT_TRUE(queue.isEmpty());
    write(&view, QStringLiteral("$Left-Click:x"), 4);
    expectClick(3, 0, Qt::LeftButton, Qt::NoModifier);
    write(&view, QStringLiteral("$Right-Click:2"));
    expectClick(2, 1, Qt::RightButton, Qt::NoModifier);
    write(&view, QStringLiteral("$Double-Click:2"));
    EXPECT_EQ(queue.size(), 4);
    expectClick(2, 1, Qt::LeftButton, Qt::NoModifier);
    write(&view, QStringLiteral("$Left-Click:9"));
    write(&view, QStringLiteral("$Left-Click:1:2:0"));
    EXPECT_TRUE(queue.isEmpty());
}

TEST_F(CommandTest, TabIndexCommand)
{
    TslTab tab;
    for (int i = 0; i < 5; ++i)
        tab.addTab(QStringLiteral("tab%1").arg(i));
    for (const char *ignored : {"7", "-1", "5"}) {
        write(&tab, QLatin1String(ignored));
        EXPECT_TRUE(tab.calls().isEmpty()) << ignored;
    }
    write(&tab, QStringLiteral(" 2x"));
    EXPECT_EQ(tab.calls(), QStringList {QStringLiteral("setCurrentIndex(2)")});
    EXPECT_EQ(value(&tab), QStringLiteral("tab2"));
}

TEST_F(CommandTest, MenuEscape)
{
    QMenu menu;
    EventRecorder recorder(&menu, {QEvent::KeyPress, QEvent::KeyRelease});
    write(&menu, QStringLiteral("$esc"));
    ASSERT_TRUE(deliverPostedEvents());
    EXPECT_TRUE(recorder.events.isEmpty());
    write(&menu, QStringLiteral("$ESC"));
    ASSERT_TRUE(deliverPostedEvents());
    ASSERT_EQ(recorder.events.size(), 2);
    EXPECT_EQ(recorder.events[0].type, QEvent::KeyPress);
    EXPECT_EQ(recorder.events[1].type, QEvent::KeyRelease);
    EXPECT_EQ(recorder.events[0].key, int(Qt::Key_Escape));
    EXPECT_EQ(recorder.events[1].key, int(Qt::Key_Escape));
}

} // namespace

#include "tst_accvaluetext.moc"
