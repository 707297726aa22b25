// The accessibility model: what the interfaces of items, frame windows and the application
// answer (names, values, roles, states, geometry, navigation, relations, actions), and the
// factory map keyed by class record.
#include "toolkit/core/moclassregistration.h"
#include "toolkit/core/mofocusevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/widgets/moaccessible.h"
#include "toolkit/widgets/moaccessibleapplication.h"
#include "toolkit/widgets/moaccessiblewidget.h"
#include "toolkit/widgets/mocheckbox.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/mopushbutton.h"
#include "toolkit/widgets/mosimpleedit.h"

#include "toolkit/widgets/tests/widgettest.h"

#include <memory>

using Accessible = std::unique_ptr<MoAccessibleInterface>;

namespace {

// Classes of this test only, so that their factories change nothing for the others.
class Badge : public MoWidgetItem
{
    MO_DECLARE_CLASS(Badge)
};
class SmallBadge : public Badge
{
    MO_DECLARE_CLASS(SmallBadge)
};
MO_IMPLEMENT_CLASS(Badge, MoWidgetItem, 0)
MO_IMPLEMENT_CLASS(SmallBadge, Badge, 0)

const MoClassRegistrar kClasses[] = {&MoWidgetItem::registerClass, &MoPushButton::registerClass,
                                     &MoCheckBox::registerClass, &MoLabel::registerClass,
                                     &MoProgressBar::registerClass, &MoSimpleEdit::registerClass,
                                     &MoFrameWindow::registerClass};
const MoClassRegistration s_registration(kClasses);

Accessible accessibleOf(MoRttiObject *object)
{
    return Accessible(queryAccessible(object));
}

std::string utf8(const MoString &text)
{
    const MoByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The interface navigate gives, with its answer.
Accessible navigated(MoAccessibleInterface *from, MoAccessibleInterface::Relation relation, int entry,
                     int *answer = nullptr)
{
    MoAccessibleInterface *target = reinterpret_cast<MoAccessibleInterface *>(1);
    const int result = from->navigate(relation, entry, &target);
    if (answer)
        *answer = result;
    return Accessible(target);
}

class AccessibleTest : public WidgetWindowTest
{
protected:
    // Screen position of a scene point of the test window.
    MoPoint screen(int x, int y) const
    {
        POINT p = {x, y};
        ClientToScreen(hwnd, &p);
        return MoPoint(p.x, p.y);
    }
};

MoAccessibleInterface *badgeFactory(MoRttiObject *object)
{
    return new MoAccessibleWidget(static_cast<MoGraphicsItem *>(object), 99, MoString(L"badge"));
}

MoAccessibleInterface *smallBadgeFactory(MoRttiObject *object)
{
    // Declines items named "plain", which then go to the parent class's factory.
    auto *item = static_cast<MoGraphicsItem *>(object);
    if (item->name() == L"plain")
        return nullptr;
    return new MoAccessibleWidget(item, 98, MoString(L"small"));
}

MoAccessibleInterface *otherBadgeFactory(MoRttiObject *object)
{
    return new MoAccessibleWidget(static_cast<MoGraphicsItem *>(object), 97);
}

} // namespace

TEST_F(AccessibleTest, NamesValuesAndRolesByKindOfItem)
{
    auto *agreed = add(new MoCheckBox, MoPointF(0, 0));
    agreed->setText(MoString(L"Agree"));
    agreed->setChecked(true);
    auto *refused = add(new MoCheckBox, MoPointF(0, 30));
    refused->setText(MoString(L"Agree"));
    auto *plain = add(new MoGraphicsItem, MoPointF(0, 60));
    auto *ok = add(new MoPushButton, MoPointF(0, 90));
    ok->setText(MoString(L"确定"));
    auto *named = add(new MoPushButton, MoPointF(0, 120));
    named->setText(MoString(L"立即安装"));
    named->setAccessibleName(MoString(L"installNowBtn"));
    auto *bare = add(new MoPushButton, MoPointF(0, 150));
    auto *label = add(new MoLabel, MoPointF(0, 180));
    label->setText(MoString(L"label"));
    auto *edit = add(new MoSimpleEdit, MoPointF(100, 0));
    edit->setText(MoString(L"C:\\Program Files"));
    auto *text = add(new MoGraphicsSimpleTextItem, MoPointF(100, 30));
    text->setText(MoString(L"simple"));
    auto *bar = add(new MoProgressBar, MoPointF(100, 60));

    const struct
    {
        MoGraphicsItem *item;
        const char *name;
        const char *value;
        int role;
    } cases[] = {
        {agreed, "Agree", "$CheckedAgree", MoAccessibleInterface::PushButtonRole},
        {refused, "Agree", "UncheckedAgree", MoAccessibleInterface::PushButtonRole},
        {plain, "NoNameWidget", "", MoAccessibleInterface::ClientRole},
        {ok, "确定", "确定", MoAccessibleInterface::PushButtonRole},
        {named, "installNowBtn", "立即安装", MoAccessibleInterface::PushButtonRole},
        {bare, "NoNameWidget", "", MoAccessibleInterface::PushButtonRole},
        {label, "NoNameWidget", "", MoAccessibleInterface::StaticTextRole},
        {edit, "NoNameWidget", "C:\\Program Files", MoAccessibleInterface::EditableTextRole},
        {text, "NoNameWidget", "simple", MoAccessibleInterface::ClientRole},
        {bar, "NoNameWidget", "0", MoAccessibleInterface::ProgressBarRole},
    };
    for (const auto &c : cases) {
        const Accessible accessible = accessibleOf(c.item);
        ASSERT_TRUE(accessible) << c.name;
        EXPECT_EQ(utf8(accessible->text(MoAccessibleInterface::Name, 0)), c.name);
        const MoString value = accessible->text(MoAccessibleInterface::Value, 0);
        EXPECT_EQ(utf8(value), c.value) << c.name;
        EXPECT_FALSE(value.isNull()) << c.name << ": an item's value is never null";
        EXPECT_EQ(accessible->role(0), c.role) << c.name;
        EXPECT_TRUE(accessible->text(MoAccessibleInterface::Accelerator, 0).isEmpty());
    }

    // The bar's digits at two decimal places, computed the same on every C runtime.
    const struct
    {
        double value;
        const char *digits;
    } progress[] = {{0.42, "42"}, {0.5, "50"}, {0.29, "29"}, {0.05, "5"}, {0.999, "100"}, {1.0, "100"}, {0.0, "0"}};
    for (const auto &p : progress) {
        bar->setValue(p.value);
        EXPECT_EQ(utf8(accessibleOf(bar)->text(MoAccessibleInterface::Value, 0)), p.digits) << p.value;
    }
}

TEST_F(AccessibleTest, DescriptionAndHelpFallBackToTheItemsOwnTexts)
{
    auto *item = add(new MoWidgetItem, MoPointF(0, 0));
    const Accessible accessible = accessibleOf(item);
    EXPECT_TRUE(accessible->text(MoAccessibleInterface::Description, 0).isEmpty());
    EXPECT_TRUE(accessible->text(MoAccessibleInterface::Help, 0).isEmpty());
    EXPECT_TRUE(accessible->text(MoAccessibleInterface::Text(7), 0).isNull()) << "no sixth kind of text";
    accessible->setValue(MoString(L"given"));
    EXPECT_EQ(utf8(accessible->text(MoAccessibleInterface::Value, 0)), "given");
    accessible->setText(MoAccessibleInterface::Name, 0, MoString(L"ignored"));
    EXPECT_EQ(utf8(accessible->text(MoAccessibleInterface::Name, 0)), "NoNameWidget");
}

TEST_F(AccessibleTest, StatesOfItems)
{
    auto *hiddenOff = add(new MoWidgetItem, MoPointF(0, 0));
    hiddenOff->setEnabled(false);
    hiddenOff->setVisible(false);
    auto *plain = add(new MoGraphicsItem, MoPointF(0, 40));
    auto *focused = add(new MoPushButton, MoPointF(0, 80));
    scene.setFocus(MoGraphicsSceneInterface::OtherFocusReason);
    focused->setFocus();
    ASSERT_TRUE(focused->hasFocus());

    const Accessible a = accessibleOf(hiddenOff);
    EXPECT_EQ(a->state(0), MoAccessibleInterface::Unavailable | MoAccessibleInterface::Invisible |
                               MoAccessibleInterface::Focusable);
    EXPECT_EQ(a->state(1), 0) << "children have no state of their own here";
    EXPECT_EQ(accessibleOf(plain)->state(0), 0);
    EXPECT_EQ(accessibleOf(focused)->state(0), MoAccessibleInterface::Focused | MoAccessibleInterface::Focusable);

    MoFrameWindow window;
    EXPECT_EQ(accessibleOf(&window)->state(0),
              MoAccessibleInterface::Focusable | MoAccessibleInterface::Moveable | MoAccessibleInterface::Sizeable);
    window.setAttribute(MoFrameWindow::Resizable, false);
    EXPECT_FALSE(accessibleOf(&window)->state(0) & MoAccessibleInterface::Sizeable);
}

TEST_F(AccessibleTest, ChildrenRectsAndHitTest)
{
    auto *panel = add(new MoGraphicsItem, MoPointF(50, 40));
    panel->setBoundingRect(MoRectF(0, 0, 200, 100));
    auto *first = new MoGraphicsItem(panel);
    first->setGeometry(10, 10, 30, 20);
    auto *hidden = new MoGraphicsItem(panel);
    hidden->setGeometry(50, 10, 30, 20);
    hidden->setVisible(false);
    auto *second = new MoGraphicsItem(panel);
    second->setGeometry(100, 10, 30.7, 20.9);

    const Accessible accessible = accessibleOf(panel);
    EXPECT_EQ(accessible->childCount(), 2) << "the invisible child is left out";
    EXPECT_EQ(accessible->indexOfChild(accessibleOf(second).get()), 2);
    EXPECT_EQ(accessible->indexOfChild(accessibleOf(hidden).get()), 0);
    EXPECT_EQ(accessible->indexOfChild(accessible.get()), 0);

    const MoPoint origin = screen(50, 40);
    EXPECT_EQ(rectText(accessible->rect(0)), rectText(MoRect(origin.x(), origin.y(), 200, 100)));
    EXPECT_EQ(rectText(accessibleOf(second)->rect(0)), rectText(MoRect(origin.x() + 100, origin.y() + 10, 30, 20)))
        << "screen position, sizes truncated";
    EXPECT_EQ(rectText(accessibleOf(hidden)->rect(0)), rectText(MoRect())) << "the null rect";

    const struct
    {
        int x, y, answer;
    } hits[] = {
        {15, 15, 1}, {10, 10, 1}, {40, 30, 1}, {41, 30, 0}, {60, 15, 0}, {110, 20, 2}, {0, 0, 0}, {199, 99, 0},
        {200, 50, -1}, {-1, 50, -1},
    };
    for (const auto &h : hits) {
        const MoPoint p = screen(50 + h.x, 40 + h.y);
        EXPECT_EQ(accessible->childAt(p.x(), p.y()), h.answer) << h.x << "," << h.y;
    }
    panel->setVisible(false);
    EXPECT_EQ(accessible->childAt(origin.x() + 15, origin.y() + 15), -1) << "an invisible item";
}

TEST_F(AccessibleTest, NavigationUpToTheApplicationAndAmongChildren)
{
    auto *panel = add(new MoGraphicsItem, MoPointF(0, 0));
    panel->setBoundingRect(MoRectF(0, 0, 300, 200));
    auto *button = new MoPushButton(panel);
    const Accessible accessible = accessibleOf(button);

    int answer = 0;
    Accessible up = navigated(accessible.get(), MoAccessibleInterface::Ancestor, 1, &answer);
    ASSERT_TRUE(up);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(up->object(), panel);
    up = navigated(accessible.get(), MoAccessibleInterface::Ancestor, 2, &answer);
    ASSERT_TRUE(up) << "the application is above a top-level item";
    EXPECT_EQ(up->object(), static_cast<MoRttiObject *>(&m_application));
    EXPECT_EQ(up->role(0), MoAccessibleInterface::ApplicationRole);
    EXPECT_FALSE(navigated(accessible.get(), MoAccessibleInterface::Ancestor, 3, &answer));
    EXPECT_EQ(answer, -1);
    EXPECT_FALSE(navigated(up.get(), MoAccessibleInterface::Ancestor, 1, &answer));
    EXPECT_EQ(answer, -1) << "nothing above the application";
    EXPECT_FALSE(navigated(accessible.get(), MoAccessibleInterface::Ancestor, 0, &answer));
    EXPECT_EQ(answer, -1);

    const Accessible top = accessibleOf(panel);
    up = navigated(top.get(), MoAccessibleInterface::Ancestor, 1);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->role(0), MoAccessibleInterface::ApplicationRole);
    EXPECT_FALSE(navigated(top.get(), MoAccessibleInterface::Ancestor, 2, &answer));
    EXPECT_EQ(answer, -1);

    Accessible child = navigated(top.get(), MoAccessibleInterface::Child, 1);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->object(), button);
    EXPECT_EQ(top->role(1), MoAccessibleInterface::PushButtonRole) << "a child's role from its own interface";
    EXPECT_EQ(top->role(2), 0);
    EXPECT_FALSE(navigated(top.get(), MoAccessibleInterface::Child, 2));
    EXPECT_FALSE(navigated(top.get(), MoAccessibleInterface::Child, 0));
    child = navigated(accessible.get(), MoAccessibleInterface::Self, 0);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->object(), button);
    EXPECT_EQ(accessible->navigate(MoAccessibleInterface::Self, 0, nullptr), -1) << "no place for the answer";
    EXPECT_FALSE(navigated(accessible.get(), MoAccessibleInterface::Relation(0x4000), 1)) << "an unknown relation";
}

TEST_F(AccessibleTest, SiblingsByRelationAndGeometry)
{
    // A 3 x 2 grid of 40 x 20 cells 10 pixels apart, plus one overlapping the last.
    auto *panel = add(new MoGraphicsItem, MoPointF(0, 0));
    panel->setBoundingRect(MoRectF(0, 0, 300, 200));
    MoGraphicsItem *cells[6];
    for (int i = 0; i < 6; ++i) {
        cells[i] = new MoGraphicsItem(panel);
        cells[i]->setGeometry(10 + (i % 3) * 50, 10 + (i / 3) * 30, 40, 20);
    }
    auto *over = new MoGraphicsItem(panel);
    over->setGeometry(120, 45, 40, 20);

    const Accessible middle = accessibleOf(cells[1]);
    const struct
    {
        MoAccessibleInterface::Relation relation;
        MoGraphicsItem *expected;
    } moves[] = {
        {MoAccessibleInterface::Left, cells[0]},  {MoAccessibleInterface::Right, cells[2]},
        {MoAccessibleInterface::Down, cells[4]},  {MoAccessibleInterface::Up, nullptr},
    };
    for (const auto &m : moves) {
        const Accessible found = navigated(middle.get(), m.relation, 0);
        EXPECT_EQ(found ? found->object() : nullptr, m.expected) << m.relation;
    }
    Accessible sibling = navigated(middle.get(), MoAccessibleInterface::Sibling, 3);
    ASSERT_TRUE(sibling);
    EXPECT_EQ(sibling->object(), cells[2]);

    const Accessible first = accessibleOf(cells[0]);
    const Accessible overlapping = accessibleOf(over);
    const Accessible last = accessibleOf(cells[5]);
    const Accessible panelAccessible = accessibleOf(panel);
    EXPECT_EQ(first->relationTo(0, first.get(), 0), MoAccessibleInterface::Self);
    EXPECT_EQ(first->relationTo(0, panelAccessible.get(), 0), MoAccessibleInterface::Child);
    EXPECT_EQ(panelAccessible->relationTo(0, first.get(), 0), MoAccessibleInterface::Ancestor);
    EXPECT_EQ(first->relationTo(0, last.get(), 0),
              MoAccessibleInterface::Sibling | MoAccessibleInterface::Left | MoAccessibleInterface::Up);
    EXPECT_EQ(last->relationTo(0, first.get(), 0),
              MoAccessibleInterface::Sibling | MoAccessibleInterface::Right | MoAccessibleInterface::Down);
    EXPECT_EQ(overlapping->relationTo(0, last.get(), 0), MoAccessibleInterface::Sibling | MoAccessibleInterface::Covers)
        << "later in the parent, drawn above";
    EXPECT_EQ(last->relationTo(0, overlapping.get(), 0), MoAccessibleInterface::Sibling | MoAccessibleInterface::Covered);
    EXPECT_EQ(first->relationTo(0, nullptr, 0), 0);

    sibling = navigated(last.get(), MoAccessibleInterface::Covers, 1);
    ASSERT_TRUE(sibling);
    EXPECT_EQ(sibling->object(), over);
    EXPECT_FALSE(navigated(last.get(), MoAccessibleInterface::Covers, 2));
    EXPECT_FALSE(navigated(first.get(), MoAccessibleInterface::Covers, 1));
    sibling = navigated(overlapping.get(), MoAccessibleInterface::Covered, 1);
    ASSERT_TRUE(sibling);
    EXPECT_EQ(sibling->object(), cells[5]);
    EXPECT_FALSE(navigated(first.get(), MoAccessibleInterface::Label, 1)) << "no item is a label of another";
}

TEST_F(AccessibleTest, FocusChildIsTheFocusedDescendant)
{
    auto *panel = add(new MoWidgetItem, MoPointF(0, 0));
    auto *button = new MoPushButton(panel);
    const Accessible accessible = accessibleOf(panel);
    int answer = 0;
    EXPECT_FALSE(navigated(accessible.get(), MoAccessibleInterface::FocusChild, 1, &answer));
    EXPECT_EQ(answer, -1);
    scene.setFocus(MoGraphicsSceneInterface::OtherFocusReason);
    button->setFocus();
    Accessible focus = navigated(accessible.get(), MoAccessibleInterface::FocusChild, 1);
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->object(), button);
    focus = navigated(accessibleOf(button).get(), MoAccessibleInterface::FocusChild, 1);
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->object(), button);
    EXPECT_EQ(accessibleOf(button)->relationTo(0, accessible.get(), 0),
              MoAccessibleInterface::FocusChild | MoAccessibleInterface::Child);
}

TEST_F(AccessibleTest, DefaultActionFocusesAndClicksOrToggles)
{
    auto *button = add(new MoPushButton, MoPointF(0, 0));
    button->setName(MoString(L"ok"));
    auto *unfocusable = add(new MoPushButton, MoPointF(0, 40));
    unfocusable->setName(MoString(L"plain"));
    unfocusable->setFocusPolicy(MoGraphicsItem::NoFocus);
    auto *box = add(new MoCheckBox, MoPointF(0, 80));
    SignalLog log;
    log.listen(button, MoMouseClickedEvent::staticClassInfo());
    log.listen(unfocusable, MoMouseClickedEvent::staticClassInfo());

    EXPECT_EQ(utf8(accessibleOf(button)->actionText(MoAccessibleInterface::DefaultAction,
                                                    MoAccessibleInterface::Name, 0)), "SetFocus");
    EXPECT_FALSE(accessibleOf(unfocusable)->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    EXPECT_TRUE(log.lines.empty()) << "no focus policy: no click";
    EXPECT_FALSE(accessibleOf(button)->doAction(MoAccessibleInterface::DefaultAction, 1, {}));
    EXPECT_FALSE(accessibleOf(button)->doAction(MoAccessibleInterface::Press, 0, {}));
    EXPECT_TRUE(log.lines.empty());

    EXPECT_TRUE(accessibleOf(button)->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    EXPECT_EQ(scene.focusItem(), button);
    EXPECT_EQ(log.lines, std::vector<std::string>{"ok:MoMouseClickedEvent"});

    // A check box has a focus policy but does not take the focus.
    EXPECT_TRUE(accessibleOf(box)->doAction(MoAccessibleInterface::SetFocus, 0, {}));
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(accessibleOf(box)->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(accessibleOf(box)->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    EXPECT_FALSE(box->isChecked());

    button->setEnabled(false);
    EXPECT_FALSE(accessibleOf(button)->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    EXPECT_EQ(log.lines.size(), 1u) << "a disabled button is not clicked";
}

TEST_F(AccessibleTest, ClickThatDeletesTheButton)
{
    auto *button = add(new MoPushButton, MoPointF(0, 0));
    SignalLog log;
    log.listen(button, MoMouseClickedEvent::staticClassInfo());
    log.then = [](MoGraphicsItem *widget, MoEvent *) { widget->deleteLater(); };
    const Accessible accessible = accessibleOf(button);
    EXPECT_TRUE(accessible->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    ASSERT_TRUE(pumpUntil([&] { return !accessible->isValid(); }));
    EXPECT_EQ(accessible->object(), nullptr);
    EXPECT_FALSE(accessible->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
}

TEST_F(AccessibleTest, SetValueReplacesAnEditsText)
{
    auto *edit = add(new MoSimpleEdit, MoPointF(0, 0));
    edit->setText(MoString(L"old"));
    std::vector<int> kinds;
    SignalLog log;
    log.listen(edit, MoTextEditEvent::staticClassInfo());
    log.then = [&](MoGraphicsItem *, MoEvent *event) { kinds.push_back(static_cast<MoTextEditEvent *>(event)->kind()); };
    accessibleOf(edit)->setValue(MoString(L"D:\\x"));
    EXPECT_EQ(utf8(edit->text()), "D:\\x");
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), MoTextEditEvent::TextReplaced);
}

TEST_F(AccessibleTest, DestroyedItemAnswersFromWhatItStored)
{
    auto *button = add(new MoPushButton, MoPointF(0, 0));
    button->setText(MoString(L"确定"));
    const Accessible accessible = accessibleOf(button);
    delete button;
    EXPECT_FALSE(accessible->isValid());
    EXPECT_EQ(accessible->object(), nullptr);
    EXPECT_EQ(utf8(accessible->text(MoAccessibleInterface::Name, 0)), "确定");
    EXPECT_EQ(accessible->role(0), MoAccessibleInterface::PushButtonRole);
    EXPECT_EQ(accessible->state(0), 0);
    EXPECT_EQ(accessible->childCount(), 0);
    EXPECT_EQ(rectText(accessible->rect(0)), rectText(MoRect()));
    EXPECT_EQ(accessible->childAt(0, 0), -1);
    EXPECT_FALSE(navigated(accessible.get(), MoAccessibleInterface::Ancestor, 1));
    EXPECT_FALSE(accessible->doAction(MoAccessibleInterface::SetFocus, 0, {}));
}

TEST_F(AccessibleTest, FactoryMapKeyedByClassRecord)
{
    EXPECT_EQ(queryAccessible(nullptr), nullptr);
    MoRttiObject rtti;
    EXPECT_EQ(queryAccessible(&rtti), nullptr) << "neither an item nor the application";

    auto *badge = add(new Badge, MoPointF(0, 0));
    auto *small = add(new SmallBadge, MoPointF(0, 40));
    auto *plain = add(new SmallBadge, MoPointF(0, 80));
    plain->setName(MoString(L"plain"));
    EXPECT_EQ(accessibleOf(small)->role(0), MoAccessibleInterface::ClientRole) << "no factory yet";

    registerAccessibleFactory(Badge::staticClassInfo(), nullptr);
    EXPECT_EQ(accessibleOf(badge)->role(0), MoAccessibleInterface::ClientRole) << "a null factory is ignored";
    registerAccessibleFactory(Badge::staticClassInfo(), &badgeFactory);
    registerAccessibleFactory(Badge::staticClassInfo(), &otherBadgeFactory);
    registerAccessibleFactory(SmallBadge::staticClassInfo(), &smallBadgeFactory);

    EXPECT_EQ(accessibleOf(badge)->role(0), 99) << "the first registration wins";
    EXPECT_EQ(utf8(accessibleOf(badge)->text(MoAccessibleInterface::Name, 0)), "badge");
    EXPECT_EQ(accessibleOf(small)->role(0), 98) << "the nearest class first";
    EXPECT_EQ(accessibleOf(plain)->role(0), 99) << "declined: the parent class's factory";

    // The application object registered the push button's at start-up; check boxes inherit it.
    auto *box = add(new MoCheckBox, MoPointF(0, 120));
    box->setText(MoString(L"Agree"));
    EXPECT_EQ(utf8(accessibleOf(box)->text(MoAccessibleInterface::Name, 0)), "Agree");
    EXPECT_EQ(createPushButtonAccessible(badge), nullptr) << "not a push button";
}

TEST_F(AccessibleTest, FrameWindowChildrenAndTitle)
{
    MoFrameWindow window;
    window.setWindowTitle(MoString(L"安装向导"));
    auto *button = new MoPushButton(&window);
    auto *hidden = new MoLabel(&window);
    hidden->setVisible(false);
    auto *popup = new MoLabel(window.popupLayer());

    const Accessible accessible = accessibleOf(&window);
    EXPECT_EQ(utf8(accessible->text(MoAccessibleInterface::Name, 0)), "安装向导");
    EXPECT_EQ(utf8(accessible->text(MoAccessibleInterface::Name, 1)), "NoNameWidget") << "the title is child 0's";
    EXPECT_EQ(accessible->role(0), MoAccessibleInterface::ClientRole);
    ASSERT_EQ(accessible->childCount(), 2);
    EXPECT_EQ(navigated(accessible.get(), MoAccessibleInterface::Child, 1)->object(), button);
    EXPECT_EQ(navigated(accessible.get(), MoAccessibleInterface::Child, 2)->object(), popup);
    EXPECT_EQ(accessible->indexOfChild(accessibleOf(popup).get()), 2);
    window.setAccessibleName(MoString(L"mainWindow"));
    EXPECT_EQ(utf8(accessible->text(MoAccessibleInterface::Name, 0)), "mainWindow");
}

TEST_F(AccessibleTest, ApplicationListsItsFrameWindows)
{
    const Accessible application = accessibleOf(&m_application);
    const auto activate = MoAccessibleInterface::Action(1); // its own action
    ASSERT_TRUE(application);
    EXPECT_EQ(application->role(0), MoAccessibleInterface::ApplicationRole);
    EXPECT_EQ(application->childCount(), 0) << "the test's plain view has no frame window";
    EXPECT_EQ(utf8(application->actionText(activate, MoAccessibleInterface::Description, 0)),
              "Activates the program's main window");
    EXPECT_TRUE(application->actionText(activate, MoAccessibleInterface::Description, 1).isEmpty());
    EXPECT_EQ(utf8(application->actionText(MoAccessibleInterface::DefaultAction, MoAccessibleInterface::Name, 0)), "Activate");
    EXPECT_EQ(utf8(application->actionText(MoAccessibleInterface::Press, MoAccessibleInterface::Name, 0)), "Press");
    EXPECT_EQ(application->userActionCount(0), 1);
    EXPECT_TRUE(application->text(MoAccessibleInterface::Value, 0).isNull());
    EXPECT_FALSE(application->doAction(MoAccessibleInterface::DefaultAction, 0, {})) << "no window to activate";

    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder(program);
    folder = folder.substr(0, folder.find_last_of(L"\\/"));
    for (wchar_t &c : folder)
        c = c == L'\\' ? L'/' : c;
    EXPECT_EQ(application->text(MoAccessibleInterface::Description, 0).toStdWString(), folder)
        << "the program's folder";

    MoFrameWindow first;
    first.setWindowTitle(MoString(L"first"));
    first.setGeometry(60, 60, 300, 200);
    first.show(SW_SHOWNORMAL);
    MoFrameWindow second;
    second.setGeometry(500, 400, 300, 200);
    second.show(SW_SHOWNOACTIVATE);
    ASSERT_NE(first.winId(), nullptr);
    ASSERT_EQ(application->childCount(), 2);
    const Accessible window = accessibleOf(&first);
    const int index = application->indexOfChild(window.get());
    ASSERT_GE(index, 1);
    EXPECT_EQ(navigated(application.get(), MoAccessibleInterface::Child, index)->object(), &first);
    EXPECT_EQ(application->indexOfChild(accessibleOf(first.popupLayer()).get()), -1) << "not a frame window";
    Accessible parent = navigated(window.get(), MoAccessibleInterface::Ancestor, 1);
    ASSERT_TRUE(parent) << "a frame window's parent is the application";
    EXPECT_EQ(parent->object(), static_cast<MoRttiObject *>(&m_application));
    EXPECT_EQ(application->relationTo(0, window.get(), 0), MoAccessibleInterface::Ancestor);
    EXPECT_EQ(window->relationTo(0, application.get(), 0), MoAccessibleInterface::Descendent);

    const MoRect r = window->rect(0);
    EXPECT_EQ(application->childAt(r.left() + 1, r.top() + 1), index);
    // The active window, else the first of the set, is activated.
    EXPECT_TRUE(application->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    const HWND active = GetActiveWindow();
    ASSERT_TRUE(active == first.winId() || active == second.winId());
    MoFrameWindow &activated = active == first.winId() ? first : second;
    EXPECT_EQ(application->text(MoAccessibleInterface::Name, 0), activated.windowTitle());
    EXPECT_EQ(application->state(0), MoAccessibleInterface::Focused);
    const Accessible focus = navigated(application.get(), MoAccessibleInterface::FocusChild, 1);
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->object(), &activated);
    SetActiveWindow(activated.winId() == first.winId() ? second.winId() : first.winId());
    EXPECT_TRUE(application->doAction(activate, 0, {}));
    EXPECT_NE(GetActiveWindow(), activated.winId()) << "the active window stays active";
    EXPECT_FALSE(application->doAction(MoAccessibleInterface::Action(2), 0, {}));
}

// What the user cannot reach, a reader cannot use: an item in a hidden part refuses its
// actions and says it is invisible; an item wholly covered by a widget stacked above it (a
// message box's backdrop, a click catcher) says it is unavailable and refuses them too.
TEST_F(AccessibleTest, ItemsOutOfTheUsersReachRefuseTheirActions)
{
    auto *panel = add(new MoGraphicsItem, MoPointF(0, 0));
    panel->setBoundingRect(MoRectF(0, 0, 200, 100));
    auto *inside = new MoPushButton(panel);
    inside->setName(MoString(L"inside"));
    inside->setPos(10, 10);
    auto *beneath = add(new MoPushButton, MoPointF(0, 150));
    beneath->setName(MoString(L"beneath"));
    auto *catcher = add(new MoPushButton, MoPointF(0, 150));
    catcher->setZValue(3);
    catcher->resize(beneath->width() + 10, beneath->height() + 10);
    setAccessibleIgnored(catcher, true);
    SignalLog log;
    log.listen(inside, MoMouseClickedEvent::staticClassInfo());
    log.listen(beneath, MoMouseClickedEvent::staticClassInfo());

    panel->setVisible(false);
    EXPECT_TRUE(accessibleOf(inside)->state(0) & MoAccessibleInterface::Invisible) << "its parent is hidden";
    EXPECT_EQ(rectText(accessibleOf(inside)->rect(0)), rectText(MoRect()));
    EXPECT_FALSE(accessibleOf(inside)->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    EXPECT_FALSE(accessibleOf(inside)->doAction(MoAccessibleInterface::SetFocus, 0, {}));
    panel->setVisible(true);
    EXPECT_FALSE(accessibleOf(inside)->state(0) & MoAccessibleInterface::Invisible);

    EXPECT_TRUE(accessibleOf(beneath)->state(0) & MoAccessibleInterface::Unavailable);
    EXPECT_FALSE(accessibleOf(beneath)->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    EXPECT_TRUE(log.lines.empty());
    catcher->resize(beneath->width() - 10, beneath->height());
    EXPECT_FALSE(accessibleOf(beneath)->state(0) & MoAccessibleInterface::Unavailable)
        << "partly covered: the mouse still reaches it";
    catcher->setVisible(false);
    EXPECT_TRUE(accessibleOf(beneath)->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    EXPECT_EQ(log.lines, std::vector<std::string>{"beneath:MoMouseClickedEvent"});

    // The window itself hidden: nothing in it is on the screen.
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_TRUE(accessibleOf(inside)->state(0) & MoAccessibleInterface::Invisible);
    EXPECT_FALSE(accessibleOf(inside)->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(AccessibleTest, AClickCatcherIsLeftOutOfTheTree)
{
    auto *panel = add(new MoWidgetItem, MoPointF(0, 0));
    panel->resize(300, 200);
    auto *button = new MoPushButton(panel);
    button->setPos(10, 10);
    auto *catcher = new MoPushButton(panel);
    catcher->setPos(10, 10);
    setAccessibleIgnored(catcher, true);
    EXPECT_TRUE(isAccessibleIgnored(catcher));
    EXPECT_FALSE(isAccessibleIgnored(button));

    const Accessible accessible = accessibleOf(panel);
    EXPECT_EQ(accessible->indexOfChild(accessibleOf(catcher).get()), 0);
    const int buttonIndex = accessible->indexOfChild(accessibleOf(button).get());
    EXPECT_GE(buttonIndex, 1);
    const MoPoint centre =
        screen(10 + static_cast<int>(button->width()) / 2, 10 + static_cast<int>(button->height()) / 2);
    EXPECT_EQ(accessible->childAt(centre.x(), centre.y()), buttonIndex)
        << "the catcher on top says nothing; the button beneath does";
}

// A reader following the pointer names the element that has a name or an action, not the
// unnamed parts it is drawn with.
TEST_F(AccessibleTest, HitTestsStopAtTheNamedOrActingElement)
{
    auto *frame = add(new MoWidgetItem, MoPointF(0, 0));
    frame->resize(300, 200);
    frame->setAccessibleName(MoString(L"frame"));
    auto *picture = new MoGraphicsItem(frame);
    picture->setGeometry(0, 0, 300, 50);
    auto *button = new MoPushButton(frame);
    button->setText(MoString(L"go"));
    button->setPos(20, 100);

    const Accessible frameAccessible = accessibleOf(frame);
    const MoPoint overPicture = screen(150, 25);
    EXPECT_EQ(frameAccessible->childAt(overPicture.x(), overPicture.y()), 0) << "an unnamed picture: the frame";
    const MoPoint overButton =
        screen(20 + static_cast<int>(button->width()) / 2, 100 + static_cast<int>(button->height()) / 2);
    const int index = frameAccessible->childAt(overButton.x(), overButton.y());
    ASSERT_GE(index, 1);
    const Accessible buttonAccessible = navigated(frameAccessible.get(), MoAccessibleInterface::Child, index);
    ASSERT_TRUE(buttonAccessible);
    EXPECT_EQ(buttonAccessible->object(), button);
    EXPECT_EQ(buttonAccessible->childAt(overButton.x(), overButton.y()), 0) << "not its label or content";
}

// Locations stay on the screen inside the window: a scrolled-away child has none and says
// it is off the screen; a child cut by its clipping parent or by the window is cut too.
TEST_F(AccessibleTest, LocationsAreCutToClippingParentsAndTheWindow)
{
    auto *list = add(new MoGraphicsItem, MoPointF(20, 20));
    list->setBoundingRect(MoRectF(0, 0, 100, 50));
    list->setFlag(MoGraphicsItem::ItemClipsChildrenToShape);
    auto *shown = new MoGraphicsItem(list);
    shown->setGeometry(0, 0, 40, 20);
    auto *cut = new MoGraphicsItem(list);
    cut->setGeometry(80, 10, 40, 20);
    auto *away = new MoGraphicsItem(list);
    away->setGeometry(0, 4000, 40, 20);
    auto *edge = add(new MoGraphicsItem, MoPointF(390, 10));
    edge->setBoundingRect(MoRectF(0, 0, 40, 20));

    const MoPoint origin = screen(20, 20);
    EXPECT_EQ(rectText(accessibleOf(shown)->rect(0)), rectText(MoRect(origin.x(), origin.y(), 40, 20)));
    EXPECT_FALSE(accessibleOf(shown)->state(0) & MoAccessibleInterface::Offscreen);
    EXPECT_EQ(rectText(accessibleOf(cut)->rect(0)), rectText(MoRect(origin.x() + 80, origin.y() + 10, 20, 20)));
    EXPECT_EQ(rectText(accessibleOf(away)->rect(0)), rectText(MoRect()));
    EXPECT_TRUE(accessibleOf(away)->state(0) & MoAccessibleInterface::Offscreen);
    const MoPoint corner = screen(390, 10);
    EXPECT_EQ(rectText(accessibleOf(edge)->rect(0)), rectText(MoRect(corner.x(), corner.y(), 10, 20)))
        << "cut at the window's right edge";

    // The native window gone, nothing is on the screen: no window coordinates either.
    DestroyWindow(hwnd);
    EXPECT_EQ(rectText(accessibleOf(shown)->rect(0)), rectText(MoRect()));
}

TEST_F(AccessibleTest, ACheckBoxSaysWhetherItIsChecked)
{
    auto *box = add(new MoCheckBox, MoPointF(0, 0));
    EXPECT_FALSE(accessibleOf(box)->state(0) & MoAccessibleInterface::Checked);
    box->setChecked(true);
    EXPECT_TRUE(accessibleOf(box)->state(0) & MoAccessibleInterface::Checked);
}

// A focus listener deletes the button the default action focuses: the action ends there.
TEST_F(AccessibleTest, AFocusListenerDeletingTheButtonEndsTheDefaultAction)
{
    auto *button = add(new MoPushButton, MoPointF(0, 0));
    SignalLog log;
    log.listen(button, MoFocusInEvent::staticClassInfo());
    log.listen(button, MoMouseClickedEvent::staticClassInfo());
    log.then = [](MoGraphicsItem *widget, MoEvent *) { delete widget; };
    scene.setFocus(MoGraphicsSceneInterface::OtherFocusReason);
    const Accessible accessible = accessibleOf(button);
    EXPECT_FALSE(accessible->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    EXPECT_FALSE(accessible->isValid());
    EXPECT_EQ(log.lines, std::vector<std::string>{"pushButton:MoFocusInEvent"});
}
