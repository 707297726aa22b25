#include "toolkit/core/mocursor.h"
#include "toolkit/core/mocursormanager.h"
#include "toolkit/core/modragevent.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/mofocusevent.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mohoverevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/widgets/mocheckboxeventhandler.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mopushbutton.h"
#include "toolkit/widgets/moscrollbar.h"
#include "toolkit/widgets/moscrollbareventhandler.h"
#include "toolkit/widgets/mowidgeteventhandler.h"

#include "toolkit/widgets/tests/widgettest.h"

namespace {

using Log = std::vector<std::string>;

HCURSOR systemCursor(LPCWSTR id)
{
    return static_cast<HCURSOR>(
        LoadImageW(nullptr, id, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

// An item with a frame child and the widget handler, as a widget builds it.
struct Widget
{
    explicit Widget(MoGraphicsItem *item) : item(item), frame(new MoGraphicsFrameItem(item))
    {
        handler = new MoWidgetEventHandler(item, frame);
        item->setEventHandler(handler);
    }
    MoGraphicsItem *item;
    MoGraphicsFrameItem *frame;
    MoWidgetEventHandler *handler;
};

} // namespace

TEST(WidgetEventHandler, DrivesTheFrameLooksAndAcceptsWhatItHandles)
{
    MoGraphicsItem item;
    Widget widget(&item);
    struct Case
    {
        MoEvent *event;
        unsigned int bitsAfter;
        bool accepted;
    };
    MoMouseDownEvent press;
    MoMouseUpEvent release;
    MoHoverEnterEvent enter;
    MoHoverLeaveEvent leave;
    MoFocusInEvent in;
    MoFocusOutEvent out;
    MoDragStartEvent dragStart(&item);
    MoDragEndEvent dragEnd(&item);
    MoMouseClickedEvent click;
    const unsigned int base = widget.frame->stateBits();
    const Case cases[] = {
        {&press, base | MoGraphicsFrameItem::PressedBit, true},
        {&release, base, true},
        {&enter, base | MoGraphicsFrameItem::HoveredBit, true},
        {&leave, base, true},
        // Focus changes set the look but go on to others.
        {&in, base | MoGraphicsFrameItem::FocusedBit, false},
        {&out, base, false},
        {&dragStart, base, true},
        {&dragEnd, base, true},
        {&click, base, false},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        widget.handler->handleEvent(cases[i].event);
        EXPECT_EQ(widget.frame->stateBits(), cases[i].bitsAfter) << "case " << i;
        EXPECT_EQ(cases[i].event->isAccepted(), cases[i].accepted) << "case " << i;
    }

    // Without a frame item the rest still happens.
    MoWidgetEventHandler bare(&item, nullptr);
    MoMouseDownEvent pressBare;
    bare.handleEvent(&pressBare);
    EXPECT_TRUE(pressBare.isAccepted());
}

TEST(WidgetEventHandler, ADragMoveMovesTheWidgetByTheMovement)
{
    MoGraphicsItem item;
    item.setPos(10, 20);
    MoWidgetEventHandler handler(&item, nullptr);
    MoDragMoveEvent move(&item, MoPoint(3, -4), MoPoint(0, 0));
    handler.handleEvent(&move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(item.pos(), MoPointF(13, 16));
}

TEST_F(WidgetTest, TheHandShowsOverWidgetsThatAcceptDragsExceptTheFrameWindow)
{
    ASSERT_TRUE(MoFrameWindow::registerClass());
    struct Case
    {
        const char *what;
        MoGraphicsItem *item;
        bool hand;
    };
    MoGraphicsItem draggable;
    draggable.setFlag(MoGraphicsItem::ItemAcceptsDrags);
    MoGraphicsItem plain;
    MoFrameWindow window;
    ASSERT_TRUE(window.testFlag(MoGraphicsItem::ItemAcceptsDrags));
    const Case cases[] = {{"draggable", &draggable, true},
                          {"plain", &plain, false},
                          {"frame window", &window, false}};
    for (const Case &c : cases) {
        Widget widget(c.item);
        setCursorShape(0);
        const HCURSOR before = GetCursor();
        const int saved = MoCursorManager::instance()->savedCount();
        MoHoverEnterEvent enter;
        widget.handler->handleEvent(&enter);
        EXPECT_EQ(GetCursor(), c.hand ? systemCursor(IDC_HAND) : before) << c.what;
        EXPECT_EQ(MoCursorManager::instance()->savedCount(), saved + (c.hand ? 1 : 0)) << c.what;
        MoHoverLeaveEvent leave;
        widget.handler->handleEvent(&leave);
        EXPECT_EQ(GetCursor(), before) << c.what;
        EXPECT_EQ(MoCursorManager::instance()->savedCount(), saved) << c.what;
    }

    // The flag changing while hovered: leave gives back exactly what enter took.
    setCursorShape(0);
    const HCURSOR before = GetCursor();
    pushCursor(); // someone else's saved cursor, which must stay saved
    const int saved = MoCursorManager::instance()->savedCount();
    for (bool draggableAtEnter : {true, false}) {
        MoGraphicsItem item;
        item.setFlag(MoGraphicsItem::ItemAcceptsDrags, draggableAtEnter);
        Widget widget(&item);
        MoHoverEnterEvent enter;
        widget.handler->handleEvent(&enter);
        item.setFlag(MoGraphicsItem::ItemAcceptsDrags, !draggableAtEnter);
        MoHoverLeaveEvent leave;
        widget.handler->handleEvent(&leave);
        EXPECT_EQ(GetCursor(), before) << draggableAtEnter;
        EXPECT_EQ(MoCursorManager::instance()->savedCount(), saved) << draggableAtEnter;
    }
    popCursor();
}

TEST(WidgetEventHandler, TheSignalTableSeesEveryEventBeforeTheWidget)
{
    MoPushButton button;
    auto *handler = moCast<MoWidgetEventHandler>(button.eventHandler());
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->hasSignalDispatch()) << "made on first use";
    MoEventSignalDispatch *table = button.eventSignalDispatch();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(button.eventSignalDispatch(), table);
    EXPECT_EQ(table->widget(), &button);

    SignalLog log;
    log.listen(&button, MoMouseDownEvent::staticClassInfo());
    // Not accepted there: the press goes on to the pressed look.
    MoMouseDownEvent press;
    handler->handleEvent(&press);
    EXPECT_EQ(log.lines, Log {"pushButton:MoMouseDownEvent"});
    EXPECT_TRUE(button.background()->stateBits() & MoGraphicsFrameItem::PressedBit);

    // Accepted there: the widget's own operation does not run.
    button.background()->setPressed(false);
    log.then = [](MoGraphicsItem *, MoEvent *event) { event->setAccepted(true); };
    MoMouseDownEvent taken;
    handler->handleEvent(&taken);
    EXPECT_TRUE(taken.isAccepted());
    EXPECT_FALSE(button.background()->stateBits() & MoGraphicsFrameItem::PressedBit);

    // A widget whose handler was replaced by a plain one has no table.
    MoWidgetItem other;
    other.setEventHandler(new MoDefaultItemEventHandler(&other));
    EXPECT_EQ(other.eventSignalDispatch(), nullptr);
}

TEST(WidgetEventHandler, HandlerClassesAreRegisteredUnderTheirIds)
{
    struct Case
    {
        const MoClassInfo *record;
        bool registered;
        const wchar_t *name;
        int32_t id;
        const MoClassInfo *parent;
    };
    const Case cases[] = {
        {MoWidgetEventHandler::staticClassInfo(), MoWidgetEventHandler::registerClass(),
         L"MoWidgetEventHandler", moClassId("MWEH"), MoDefaultItemEventHandler::staticClassInfo()},
        {MoCheckBoxEventHandler::staticClassInfo(), MoCheckBoxEventHandler::registerClass(),
         L"MoCheckBoxEventHandler", moClassId("CBER"), MoWidgetEventHandler::staticClassInfo()},
        {MoScrollBarEventHandler::staticClassInfo(), MoScrollBarEventHandler::registerClass(),
         L"MoScrollBarEventHandler", moClassId("SBEH"), MoWidgetEventHandler::staticClassInfo()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        EXPECT_TRUE(c.registered);
        EXPECT_EQ(c.record->name(), MoString(c.name));
        EXPECT_EQ(c.record->id(), c.id);
        EXPECT_EQ(c.record->parent(), c.parent);
    }
}

// --- real mouse messages sent to a real window -----------------------------------------

namespace {

class WidgetInputTest : public WidgetWindowTest
{
protected:
    MoPushButton *addButton(const MoPointF &pos)
    {
        MoPushButton *button = add(new MoPushButton, pos);
        button->setText(MoString(L"确定"));
        log.listen(button, MoMouseClickedEvent::staticClassInfo());
        return button;
    }

    SignalLog log;
};

} // namespace

TEST_F(WidgetInputTest, AButtonFollowsTheMouseAndReportsOneClick)
{
    MoPushButton *button = addButton(MoPointF(20, 30));
    MoGraphicsFrameItem *frame = button->background();
    const MoRectF content = button->content()->geometry();
    const int x = 20 + static_cast<int>(button->width() / 2);
    const int y = 30 + static_cast<int>(button->height() / 2);
    using Bits = MoGraphicsFrameItem::StateBit;
    const unsigned int looks = Bits::HoveredBit | Bits::PressedBit | Bits::FocusedBit;

    move(x, y);
    EXPECT_EQ(frame->stateBits() & looks, unsigned(Bits::HoveredBit));
    press(x, y);
    EXPECT_EQ(frame->stateBits() & looks,
              unsigned(Bits::HoveredBit | Bits::PressedBit | Bits::FocusedBit))
        << "a press focuses the button";
    EXPECT_EQ(button->content()->geometry(), content.translated(MoPointF(1, 1)));
    EXPECT_TRUE(log.lines.empty());
    release(x, y);
    EXPECT_EQ(log.lines, Log {"pushButton:MoMouseClickedEvent"});
    EXPECT_EQ(frame->stateBits() & looks, unsigned(Bits::HoveredBit | Bits::FocusedBit));
    EXPECT_EQ(button->content()->geometry(), content);
    move(300, 250);
    EXPECT_EQ(frame->stateBits() & looks, unsigned(Bits::FocusedBit));
}

TEST_F(WidgetInputTest, AReleaseBesideThePressedButtonIsNoClick)
{
    MoPushButton *button = addButton(MoPointF(20, 30));
    MoPushButton *other = addButton(MoPointF(20, 120));
    other->setName(MoString(L"other"));
    log.listen(other, MoMouseUpEvent::staticClassInfo());
    log.listen(button, MoMouseUpEvent::staticClassInfo());
    const MoRectF content = button->content()->geometry();

    move(25, 35);
    press(25, 35);
    move(25, 125);
    release(25, 125);
    EXPECT_EQ(log.lines, Log {"pushButton:MoMouseUpEvent"})
        << "the pressed button hears the release, no one a click";
    EXPECT_FALSE(button->background()->stateBits() & MoGraphicsFrameItem::PressedBit);
    EXPECT_EQ(button->content()->geometry(), content);
}

TEST_F(WidgetInputTest, AClickReceiverMayDeleteTheButton)
{
    MoPushButton *button = addButton(MoPointF(20, 30));
    MoWeakPointer watch(button);
    log.then = [](MoGraphicsItem *widget, MoEvent *) { delete widget; };
    click(button);
    EXPECT_EQ(log.lines, Log {"pushButton:MoMouseClickedEvent"});
    EXPECT_FALSE(watch.isValid());
    // The window goes on working.
    log.then = nullptr;
    MoPushButton *next = addButton(MoPointF(20, 30));
    click(next);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(WidgetInputTest, TheDraggableThumbShowsTheHandAndAPlainButtonDoesNot)
{
    MoPushButton *button = addButton(MoPointF(20, 30));
    MoScrollBar *bar = add(new MoScrollBar, MoPointF(300, 20));
    bar->setHeight(200);
    const MoPointF thumb = bar->thumb()->mapToScene(MoPointF(bar->thumb()->width() / 2, 10));
    move(5, 5);
    const HCURSOR before = GetCursor();
    ASSERT_NE(before, systemCursor(IDC_HAND));

    move(25, 35);
    EXPECT_TRUE(button->background()->stateBits() & MoGraphicsFrameItem::HoveredBit);
    EXPECT_EQ(GetCursor(), before);
    move(static_cast<int>(thumb.x()), static_cast<int>(thumb.y()));
    EXPECT_TRUE(bar->thumb()->background()->stateBits() & MoGraphicsFrameItem::HoveredBit);
    EXPECT_EQ(GetCursor(), systemCursor(IDC_HAND));
    move(5, 5);
    EXPECT_EQ(GetCursor(), before);

    // A hovered thumb deleted with its bar gets no leave event but gives the cursor back.
    const int saved = MoCursorManager::instance()->savedCount();
    move(static_cast<int>(thumb.x()), static_cast<int>(thumb.y()));
    ASSERT_EQ(GetCursor(), systemCursor(IDC_HAND));
    delete bar;
    EXPECT_EQ(GetCursor(), before);
    EXPECT_EQ(MoCursorManager::instance()->savedCount(), saved);
}
