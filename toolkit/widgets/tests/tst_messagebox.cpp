#include "toolkit/core/moanchors.h"
#include "toolkit/core/modeferreddeleter.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/morowpositioner.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/widgets/moaccessible.h"
#include "toolkit/widgets/moaccessibleinterface.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/momessagebox.h"
#include "toolkit/widgets/mopushbutton.h"

#include "toolkit/widgets/tests/widgettest.h"

#include <memory>

namespace {

std::string nameOf(const MoGraphicsItem *item)
{
    const std::wstring name = item->name().toStdWString();
    return std::string(name.begin(), name.end());
}

// The item's rectangle in the coordinates of the given ancestor.
MoRectF rectIn(const MoGraphicsItem *item, const MoGraphicsItem *ancestor)
{
    const MoPointF topLeft = ancestor->mapFromScene(item->mapToScene(MoPointF(0, 0)));
    return MoRectF(topLeft.x(), topLeft.y(), item->width(), item->height());
}

// A shown 400 x 300 box in a real window, its dialog at (40, 60)-(360, 240); what the box
// announces is written down as "box:<button name>".
class MessageBoxTest : public WidgetWindowTest
{
protected:
    MoMessageBox *showBox()
    {
        MoMessageBox *box = add(new MoMessageBox, MoPointF(0, 0));
        box->setName(MoString(L"box"));
        box->resize(400, 300);
        box->setTitle(MoString(L"提示"));
        box->setText(MoString(L"确定要退出安装吗？"));
        box->show();
        log.listen(box, MoMessageBoxEvent::staticClassInfo());
        log.then = [this](MoGraphicsItem *, MoEvent *event) {
            buttons.push_back(nameOf(static_cast<MoMessageBoxEvent *>(event)->button()));
        };
        return box;
    }

    SignalLog log;
    std::vector<std::string> buttons;
};

// A box shown in a frame window's popup layer, its answers written down.
class MessageBoxAnswersOnce : public WidgetTest
{
protected:
    void SetUp() override
    {
        window = new MoFrameWindow;
        window->setGeometry(180, 140, 420, 320);
        alive = MoWeakPointer(window);
        window->show(SW_SHOWNOACTIVATE);
        hwnd = window->winId();
        ASSERT_NE(hwnd, nullptr) << "an X display is needed";
        box = new MoMessageBox(window->popupLayer());
        box->setText(MoString(L"sure?"));
        box->show();
        answers.listen(box, MoMessageBoxEvent::staticClassInfo());
        dispatchQueuedMessages();
    }
    void TearDown() override { delete moCast<MoFrameWindow>(alive.data()); }

    MoFrameWindow *window = nullptr;
    MoWeakPointer alive;
    HWND hwnd = nullptr;
    MoMessageBox *box = nullptr;
    SignalLog answers;
};

} // namespace

// First in this program: nothing has registered the class properties before.
TEST_F(WidgetTest, MessageBoxKnowsFlashBeforeAnyOtherPropertyCall)
{
    MoMessageBox box;
    EXPECT_TRUE(box.hasProperty(MoString(L"flash")));
    EXPECT_TRUE(box.hasProperty(MoString(L"opacity")));
    EXPECT_FALSE(box.hasProperty(MoString(L"shine")));

    struct Case
    {
        int flash;
        bool shadowVisible;
    };
    for (const Case &c :
         {Case {3, false}, Case {4, true}, Case {1, false}, Case {30, true}, Case {-1, false}}) {
        box.setFlash(c.flash);
        EXPECT_EQ(box.flash(), c.flash);
        EXPECT_EQ(box.shadow()->isVisible(), c.shadowVisible) << c.flash;
    }
    box.setProperty(MoString(L"flash"), MoVariant(7));
    EXPECT_EQ(box.flash(), 7);
    EXPECT_FALSE(box.shadow()->isVisible());
    EXPECT_EQ(box.property(MoString(L"flash")).toInt(), 7);
    // Other names go to the item's own lookup.
    box.setProperty(MoString(L"opacity"), MoVariant(0.5));
    EXPECT_EQ(box.opacity(), 0.5);
    box.setProperty(MoString(L"shine"), MoVariant(2));
    EXPECT_TRUE(box.hasProperty(MoString(L"shine")));
    EXPECT_EQ(box.property(MoString(L"shine")).toInt(), 2);
    EXPECT_EQ(box.flash(), 7);
}

TEST_F(WidgetTest, MessageBoxTree)
{
    MoGraphicsItem layer;
    layer.resize(500, 400);
    auto *box = new MoMessageBox(&layer);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->zValue(), 10);
    EXPECT_EQ(box->dragMode(), MoWidgetItem::Transparent);
    EXPECT_EQ(box->geometry(), MoRectF(0, 0, 500, 400)) << "covers its parent";
    EXPECT_EQ(box->flash(), 0);

    MoWidgetItem *dialog = box->dialog();
    EXPECT_EQ(dialog->geometry(), MoRectF(90, 110, 320, 180));
    EXPECT_TRUE(dialog->testFlag(MoGraphicsItem::ItemClipsChildrenToShape));
    EXPECT_NE(dialog->clipRegion(), nullptr);
    EXPECT_EQ(box->dialogBackground()->geometry(), MoRectF(0, 0, 320, 180));
    EXPECT_EQ(box->shadow()->name(), MoString(L"border"));
    EXPECT_EQ(box->shadow()->zValue(), 1);
    EXPECT_EQ(box->shadow()->geometry(), MoRectF(85, 105, 330, 190));
    EXPECT_EQ(box->shadow()->margins(), MoMargins(12, 12, 12, 12));

    struct Part
    {
        MoGraphicsItem *item;
        const wchar_t *name;
        const wchar_t *accessibleName;
    };
    const Part parts[] = {{box->closeButton(), L"closed", L"msgBoxCloseBtn"},
                          {box->okButton(), L"ok", L"msgBoxOkBtn"},
                          {box->cancelButton(), L"cancle", L"msgBoxCancelBtn"},
                          {box->messageIcon(), nullptr, L"msgBoxIcon"},
                          {box->messageText(), nullptr, L"msgBoxText"}};
    for (const Part &p : parts) {
        if (p.name) {
            EXPECT_EQ(p.item->name(), MoString(p.name));
        }
        EXPECT_EQ(p.item->accessibleName(), MoString(p.accessibleName));
    }
    EXPECT_EQ(box->okButton()->textItem()->text(), MoString(L"OK"));
    EXPECT_EQ(box->cancelButton()->textItem()->text(), MoString(L"Cancle"));

    // Buttons at the bottom right, OK left of Cancle, 20 pixels apart and from the edge;
    // the close button in the top right corner; the message row in the middle.
    const MoRectF cancel = rectIn(box->cancelButton(), dialog);
    const MoRectF ok = rectIn(box->okButton(), dialog);
    EXPECT_DOUBLE_EQ(cancel.x() + cancel.width(), 320 - 20);
    EXPECT_DOUBLE_EQ(ok.x() + ok.width(), cancel.x() - 20);
    EXPECT_DOUBLE_EQ(cancel.y() + cancel.height() / 2, 180 - 20);
    const MoRectF close = rectIn(box->closeButton(), dialog);
    EXPECT_DOUBLE_EQ(close.x() + close.width(), 320);
    EXPECT_DOUBLE_EQ(close.y(), 0);
    box->setText(MoString(L"确定要退出安装吗？"));
    const MoRectF row = rectIn(box->messageRow(), dialog);
    EXPECT_GT(row.width(), 0);
    // Centred to whole pixels.
    EXPECT_NEAR(row.x() + row.width() / 2, 160, 0.5);
    EXPECT_NEAR(row.y() + row.height() / 2, 38 + (180 - 38 - 40) / 2.0, 0.5);
}

TEST_F(MessageBoxTest, AButtonClickHidesTheBoxAnnouncesTheButtonOnceAndDeletesTheBox)
{
    for (const char *name : {"cancle", "ok", "closed"}) {
        SCOPED_TRACE(name);
        log.lines.clear();
        buttons.clear();
        MoMessageBox *box = showBox();
        const MoWeakPointer alive(box);
        MoPushButton *button = std::string(name) == "ok" ? box->okButton()
            : std::string(name) == "cancle"              ? box->cancelButton()
                                                         : box->closeButton();
        click(button);
        EXPECT_EQ(buttons, std::vector<std::string> {name});
        EXPECT_EQ(log.lines, std::vector<std::string> {"box:MoMessageBoxEvent"});
        ASSERT_TRUE(alive.isValid()) << "deleted later, not at once";
        EXPECT_FALSE(box->isVisible());
        EXPECT_TRUE(pumpUntil([&] { return !alive.isValid(); }));
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(MessageBoxTest, AListenerMayDeleteTheBoxItself)
{
    MoMessageBox *box = showBox();
    const MoWeakPointer alive(box);
    log.then = [](MoGraphicsItem *widget, MoEvent *) { delete widget; };
    click(box->okButton());
    EXPECT_FALSE(alive.isValid());
    EXPECT_EQ(log.lines, std::vector<std::string> {"box:MoMessageBoxEvent"});
    // The box's own deferred deletion is still pending: its turn passes without the box.
    ASSERT_GE(MoDeferredDeleter::instance()->pendingCount(), 1);
    EXPECT_TRUE(pumpUntil([] { return MoDeferredDeleter::instance()->pendingCount() == 0; }));
}

TEST_F(MessageBoxTest, BackdropClicksStartOneFlashThatEndsWithTheShadowShown)
{
    MoMessageBox *box = showBox();
    click(10, 10);
    ASSERT_EQ(box->animationCount(), 1);
    const MoAbstractAnimation *flash = box->animations().at(0);
    click(390, 290);
    EXPECT_EQ(box->animationCount(), 1);
    EXPECT_EQ(box->animations().at(0), flash) << "a second click while it runs starts none";

    bool sawHidden = false;
    EXPECT_TRUE(pumpUntil([&] {
        sawHidden = sawHidden || !box->shadow()->isVisible();
        return box->animationCount() == 0;
    }));
    EXPECT_TRUE(sawHidden) << "the shadow blinked";
    EXPECT_EQ(box->flash(), MoMessageBox::kFlashTo);
    EXPECT_TRUE(box->shadow()->isVisible());
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MessageBoxTest, AClickInsideTheDialogOnNoButtonDoesNothing)
{
    MoMessageBox *box = showBox();
    const MoWeakPointer alive(box);
    for (const auto &at :
         {std::make_pair(60, 150), std::make_pair(200, 75), std::make_pair(60, 220)}) {
        click(at.first, at.second);
        EXPECT_TRUE(box->isVisible()) << at.first << "," << at.second;
        EXPECT_EQ(box->animationCount(), 0) << at.first << "," << at.second;
    }
    EXPECT_EQ(MoDeferredDeleter::instance()->pendingCount(), 0) << "nothing is to go later";
    EXPECT_TRUE(alive.isValid());
    EXPECT_TRUE(log.lines.empty());
}

// The window's shortcut clicks the box's cancel button: a second press of the key before the
// answered box is deleted must not answer again (the accessibility path refuses hidden
// buttons for this reason).
TEST_F(MessageBoxAnswersOnce, AShortcutDoesNotAnswerAnAnsweredBoxAgain)
{
    window->setShortcut(VK_ESCAPE, box->cancelButton());
    SendMessageW(hwnd, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    SendMessageW(hwnd, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    EXPECT_EQ(answers.lines.size(), 1u) << "answers to one question";
}

// A window destroyed by a close request nobody answered (another program's WM_CLOSE) is off
// the screen: the buttons of its open box can no longer be pressed by an assistive client.
TEST_F(MessageBoxAnswersOnce, AButtonOfANativelyClosedWindowCannotBePressed)
{
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(hwnd));
    std::unique_ptr<MoAccessibleInterface> ok(queryAccessible(box->okButton()));
    ASSERT_TRUE(ok);
    const int state = ok->state(0);
    const bool pressed = ok->doAction(MoAccessibleInterface::DefaultAction, 0, MoList<MoVariant>());
    EXPECT_FALSE(pressed);
    EXPECT_EQ(answers.lines.size(), 0u);
    EXPECT_TRUE(state & (MoAccessibleInterface::Invisible | MoAccessibleInterface::Offscreen))
        << "the element says it is on the screen";
}
