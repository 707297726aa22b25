#include "toolkit/core/moanchors.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/widgets/mocheckbox.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moloadimage.h"

#include "toolkit/widgets/tests/widgettest.h"

namespace {

// Hears a check box's MoCheckBoxEvents through its signal table.
struct CheckStates
{
    explicit CheckStates(MoCheckBox *box)
    {
        log.listen(box, MoCheckBoxEvent::staticClassInfo());
        log.then = [this](MoGraphicsItem *, MoEvent *event) {
            states.push_back(static_cast<MoCheckBoxEvent *>(event)->state());
        };
    }
    SignalLog log;
    std::vector<int> states;
};

MoSizeF imageSize(const char *url)
{
    const MoSize size = loadImage(MoUrl(url)).size();
    return MoSizeF(size.width(), size.height());
}

int serialOf(const char *url)
{
    return loadImage(MoUrl(url)).serialId();
}

class PushButtonTest : public WidgetTest
{
};

} // namespace

TEST_F(PushButtonTest, NewButtonHasTheNormalImageAndItsSize)
{
    MoPushButton button;
    EXPECT_EQ(button.name(), MoString(L"pushButton"));
    EXPECT_EQ(button.size(), imageSize("mogui:btn_4word_normal.png"));
    MoGraphicsFrameItem *frame = button.background();
    EXPECT_EQ(frame->margins(), MoMargins(3, 3, 3, 3));
    EXPECT_EQ(frame->geometry(), MoRectF(MoPointF(0, 0), button.size()));
    EXPECT_EQ(frame->currentImage().serialId(), serialOf("mogui:btn_4word_normal.png"));
    frame->setHovered(true);
    EXPECT_EQ(frame->currentImage().serialId(), serialOf("mogui:btn_4word_hover.png"));
    frame->setPressed(true);
    EXPECT_EQ(frame->currentImage().serialId(), serialOf("mogui:btn_4word_pushed.png"));
    EXPECT_EQ(button.content()->geometry(), MoRectF(MoPointF(0, 0), button.size()));
}

TEST_F(PushButtonTest, PressedOffsetMovesTheContentOnePixel)
{
    MoPushButton button;
    button.setText(MoString(L"确定"));
    const MoRectF content = button.content()->geometry();
    const MoPointF textPos = button.textItem()->mapToScene(MoPointF(0, 0));
    button.pressContent(true);
    EXPECT_EQ(button.content()->geometry(), content.translated(MoPointF(1, 1)));
    EXPECT_EQ(button.textItem()->mapToScene(MoPointF(0, 0)), textPos + MoPointF(1, 1));
    button.pressContent(false);
    EXPECT_EQ(button.content()->geometry(), content);
}

TEST_F(PushButtonTest, LayoutsPlaceIconAndText)
{
    MoPushButton button;
    button.resize(200, 100);
    button.setIcon(MoUrl("mogui:icon.png"));
    button.setText(MoString(L"安装"));
    MoGraphicsPixmapItem *icon = button.icon();
    MoGraphicsSimpleTextItem *text = button.textItem();
    ASSERT_TRUE(icon && text);
    EXPECT_EQ(icon->name(), MoString(L"icon"));
    EXPECT_EQ(text->name(), MoString(L"text"));
    EXPECT_TRUE(icon->isVisible() && text->isVisible());
    EXPECT_EQ(icon->size(), imageSize("mogui:icon.png"));

    button.setPartMargins(4, 6, 8);
    EXPECT_EQ(icon->x(), 4);
    EXPECT_DOUBLE_EQ(text->x(), 4 + icon->width() + 6);
    // Centre lines fall on whole pixels.
    EXPECT_NEAR(icon->y() + icon->height() / 2, 50, 0.5);
    EXPECT_NEAR(text->y() + text->height() / 2, 50, 0.5);
    button.adjustSize();
    EXPECT_DOUBLE_EQ(button.width(), text->width() + icon->width() + 4 + 6 + 8);
    EXPECT_EQ(button.height(), 100);

    button.setHorizontalLayout(false);
    EXPECT_DOUBLE_EQ(icon->y(), 0);
    EXPECT_DOUBLE_EQ(text->y(), icon->height());
    EXPECT_NEAR(icon->x() + icon->width() / 2, button.width() / 2, 0.5);
    EXPECT_NEAR(text->x() + text->width() / 2, button.width() / 2, 0.5);

    button.setTextOnlyLayout();
    EXPECT_EQ(button.icon(), nullptr);
    EXPECT_NEAR(text->x() + text->width() / 2, button.width() / 2, 0.5);
    EXPECT_NEAR(text->y() + text->height() / 2, 50, 0.5);
    const double width = button.width();
    button.adjustSize(); // text only: nothing
    EXPECT_EQ(button.width(), width);
}

TEST_F(PushButtonTest, CheckBoxAnnouncesEachChangeOnce)
{
    MoGraphicsScene scene;
    auto *box = new MoCheckBox;
    scene.addItem(box);
    EXPECT_FALSE(box->testFlag(MoGraphicsItem::ItemIsFocusable));
    EXPECT_FALSE(box->background()->isVisible());
    EXPECT_FALSE(box->isChecked());
    CheckStates heard(box);

    box->setChecked(false);
    EXPECT_TRUE(heard.states.empty());
    box->setChecked(true);
    EXPECT_EQ(heard.states, std::vector<int> {1});
    box->setChecked(true);
    EXPECT_EQ(heard.states, std::vector<int> {1});
    box->setChecked(false);
    EXPECT_EQ(heard.states, (std::vector<int> {1, 0}));
    delete box;
}

TEST_F(PushButtonTest, CheckBoxIndicatorByCheckedAndState)
{
    struct Case
    {
        bool checked, hovered, pressed, focused;
        const char *indicator;
    };
    const Case cases[] = {
        {false, false, false, false, "mogui:checkbox_default_normal.png"},
        {false, true, false, false, "mogui:checkbox_default_hover.png"},
        {false, true, true, false, "mogui:checkbox_default_pressdown.png"},
        {false, false, false, true, "mogui:checkbox_default_pressdown.png"},
        {true, false, false, false, "mogui:checkbox_selected_normal.png"},
        {true, true, false, false, "mogui:checkbox_selected_hover.png"},
        {true, false, true, true, "mogui:checkbox_selected_pressdown.png"},
        {true, true, false, true, "mogui:checkbox_selected_pressdown.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.indicator);
        MoCheckBox box;
        box.setChecked(c.checked);
        box.background()->setHovered(c.hovered);
        box.background()->setPressed(c.pressed);
        box.background()->setFocused(c.focused);
        box.updateIndicator();
        EXPECT_EQ(box.stateIndex(), c.pressed ? 2 : c.focused ? 3 : c.hovered ? 1 : 0);
        EXPECT_EQ(box.icon()->image().serialId(), serialOf(c.indicator));
    }
}

TEST_F(PushButtonTest, CheckBoxSizeFitsIndicatorAndLabel)
{
    MoCheckBox box;
    MoGraphicsPixmapItem *icon = box.icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->size(), imageSize("mogui:checkbox_default_normal.png"));
    // Sized before its part margins were set.
    EXPECT_DOUBLE_EQ(box.width(), icon->width() + box.textItem()->width());
    box.setText(MoString(L"开机时自动启动"));
    box.adjustSize();
    EXPECT_DOUBLE_EQ(box.width(), icon->width() + box.textItem()->width() + 6);
    EXPECT_DOUBLE_EQ(box.textItem()->x(), 2 + icon->width() + 2);
}

// --- real mouse messages sent to a real window -----------------------------------------

TEST_F(WidgetWindowTest, ClicksToggleTheCheckBoxAndItsIndicatorFollowsTheMouse)
{
    MoCheckBox *box = add(new MoCheckBox, MoPointF(30, 40));
    box->setText(MoString(L"开机时自动启动"));
    box->adjustSize();
    CheckStates heard(box);
    const int x = 30 + static_cast<int>(box->width() / 2);
    const int y = 40 + static_cast<int>(box->height() / 2);

    move(x, y);
    EXPECT_EQ(box->icon()->image().serialId(), serialOf("mogui:checkbox_default_hover.png"));
    press(x, y);
    EXPECT_EQ(box->icon()->image().serialId(), serialOf("mogui:checkbox_default_pressdown.png"));
    release(x, y);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(heard.states, std::vector<int> {1});
    EXPECT_EQ(box->icon()->image().serialId(), serialOf("mogui:checkbox_selected_hover.png"));
    click(x, y);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(heard.states, (std::vector<int> {1, 0}));
    move(300, 250);
    EXPECT_EQ(box->icon()->image().serialId(), serialOf("mogui:checkbox_default_normal.png"));

    // A window that takes the click keeps the box as it is.
    SignalLog taker;
    taker.listen(box, MoMouseClickedEvent::staticClassInfo());
    taker.then = [](MoGraphicsItem *, MoEvent *event) { event->setAccepted(true); };
    click(x, y);
    EXPECT_EQ(taker.lines, std::vector<std::string> {"pushButton:MoMouseClickedEvent"});
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(heard.states.size(), 2u);
}
