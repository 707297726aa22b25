// Hostile cases: widgets whose own click, toggle, answer, focus or text-change
// receivers delete them, their window or what they hold; windows ended from their own show,
// paint, hover or destruction; edit fields with huge and odd texts; progress bars with
// non-finite values; scroll areas with many children, or ended while they scroll; window,
// message box and GDI objects over many cycles.
//
// Each re-entrancy case runs in a process of its own (this program started again with
// KT_ALONE_CASE naming the case), in which every block the toolkit frees (its pool and the
// global operator delete) is filled and kept once the case arms it, so a later access through
// a freed object faults every time and a later write shows (tests/support/freedblocks.h); the
// case must end with 0.
#define KT_KEEP_POOL_BLOCKS
#include "tests/support/freedblocks.h"

#include "tests/support/polling.h"
#include "toolkit/core/moabstractanimation.h"
#include "toolkit/core/moclassregistration.h"
#include "toolkit/core/modefaultsceneeventhandler.h"
#include "toolkit/core/modefaultvieweventhandler.h"
#include "toolkit/core/modeferreddeleter.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/mofocusevent.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/mohoverevent.h"
#include "toolkit/core/moitemchangelistener.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mopropertyanimation.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/widgets/moaccessible.h"
#include "toolkit/widgets/moaccessibleinterface.h"
#include "toolkit/widgets/mocharformat.h"
#include "toolkit/widgets/mocheckbox.h"
#include "toolkit/widgets/moclipboard.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicsedittext.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/momessagebox.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/mopushbutton.h"
#include "toolkit/widgets/moscrollarea.h"
#include "toolkit/widgets/moscrollbar.h"
#include "toolkit/widgets/mosimpleedit.h"
#include "toolkit/widgets/motextcursor.h"
#include "toolkit/widgets/motextdocument.h"
#include "toolkit/widgets/motextlayoutengine.h"
#include "toolkit/widgets/motitlebar.h"

#include "toolkit/widgets/tests/widgettest.h"

#include "tests/support/gdiobjecttracker.h"
#include "tests/support/toplevelwindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <gdiplus.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(_WIN64)
// GDI+'s string measurements and font creations, counted: `-Wl,--wrap=GdipMeasureString`
// and `-Wl,--wrap=GdipCreateFont` send the toolkit's calls here.
volatile long g_measuredStrings = 0;
volatile long g_createdFonts = 0;

extern "C" Gdiplus::GpStatus WINGDIPAPI __real_GdipMeasureString(
    Gdiplus::GpGraphics *, const WCHAR *, INT, const Gdiplus::GpFont *, const Gdiplus::RectF *,
    const Gdiplus::GpStringFormat *, Gdiplus::RectF *, INT *, INT *);
extern "C" Gdiplus::GpStatus WINGDIPAPI __wrap_GdipMeasureString(
    Gdiplus::GpGraphics *graphics, const WCHAR *text, INT length, const Gdiplus::GpFont *font,
    const Gdiplus::RectF *layout, const Gdiplus::GpStringFormat *format, Gdiplus::RectF *box,
    INT *fitted, INT *lines)
{
    InterlockedIncrement(&g_measuredStrings);
    return __real_GdipMeasureString(graphics, text, length, font, layout, format, box, fitted,
                                    lines);
}

extern "C" Gdiplus::GpStatus WINGDIPAPI __real_GdipCreateFont(const Gdiplus::GpFontFamily *,
                                                              Gdiplus::REAL, INT, Gdiplus::Unit,
                                                              Gdiplus::GpFont **);
extern "C" Gdiplus::GpStatus WINGDIPAPI __wrap_GdipCreateFont(const Gdiplus::GpFontFamily *family,
                                                              Gdiplus::REAL size, INT style,
                                                              Gdiplus::Unit unit,
                                                              Gdiplus::GpFont **font)
{
    InterlockedIncrement(&g_createdFonts);
    return __real_GdipCreateFont(family, size, style, unit, font);
}
#endif

namespace {

const MoClassRegistrar kClasses[]
    = {&MoWidgetItem::registerClass,  &MoFrameWindow::registerClass, &MoPushButton::registerClass,
       &MoCheckBox::registerClass,    &MoLabel::registerClass,       &MoSimpleEdit::registerClass,
       &MoMessageBox::registerClass,  &MoScrollArea::registerClass,  &MoScrollBar::registerClass,
       &MoProgressBar::registerClass, &MoTitleBar::registerClass};
const MoClassRegistration s_registration(kClasses);

const bool s_faultsReported = (reportFaultsAndExit(), countFreedMemoryFaults(), true);

// Handles what is left to do: the messages posted so far, what the queue then holds (paints,
// timers due), and the deferred deletions, with what they post in turn.
void settle()
{
    const bool settled = pumpUntil([] {
        const MoDeferredDeleter *deleter = MoDeferredDeleter::instance();
        return dispatchPostedMessages() && (!deleter || deleter->pendingCount() == 0);
    });
    EXPECT_TRUE(settled) << "what the case left queued was handled";
}

void setModifiers(bool shift, bool ctrl)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
    keys[VK_MENU] = 0;
    SetKeyboardState(keys);
}

// Client coordinates of an item's centre in a frame window (its scene is the window's client
// area).
POINT centreOf(const MoGraphicsItem *item)
{
    const MoPointF c = item->mapToScene(MoPointF(item->width() / 2, item->height() / 2));
    return POINT {static_cast<LONG>(c.x()), static_cast<LONG>(c.y())};
}

void moveTo(HWND hwnd, POINT p)
{
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
}

void clickAt(HWND hwnd, const MoGraphicsItem *item)
{
    const POINT p = centreOf(item);
    moveTo(hwnd, p);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

// What a window does when it hears of a widget: the action given.
class Receiver : public MoTrackable
{
public:
    std::function<void(MoGraphicsItem *, MoEvent *)> action;
    int heard = 0;
    void hear(MoGraphicsItem *item, MoEvent *event)
    {
        ++heard;
        if (action)
            action(item, event);
    }
    void listen(MoWidgetItem *widget, const MoClassInfo *eventClass)
    {
        widget->eventSignalDispatch()->connect(eventClass, this, &Receiver::hear);
    }
};

} // namespace

// --- re-entrancy, each case in a process of its own --------------------------------------------

namespace {

// Calls back from a signal without arguments.
class Callback : public MoTrackable
{
public:
    std::function<void()> action;
    void call()
    {
        if (action)
            action();
    }
};

// An item whose paint runs the action given, once.
class PaintingItem : public MoGraphicsItem
{
public:
    using MoGraphicsItem::MoGraphicsItem;
    std::function<void()> onPaint;
    void paint(MoPainter *, const void *) override
    {
        if (auto action = std::move(onPaint))
            action();
    }
};

// Watches an item's geometry and runs the action given, once.
class GeometryWatcher : public MoItemChangeListener
{
public:
    std::function<void()> action;
    GeometryWatcher() { setListenFlag(GeometryChange | PositionChange, true); }
    void itemChanged(unsigned int, MoGraphicsItem *, const MoVariant &, const MoVariant &) override
    {
        if (auto run = std::move(action))
            run();
    }
    void watched(MoGraphicsItem *) override { }
    void unwatched(MoGraphicsItem *) override { }
};

struct ReentrancyCase
{
    const char *name;
    const char *what;
};

const ReentrancyCase kReentrancyCases[] = {
    {"ShortcutClickDeletesWindow",
     "Escape is the shortcut of a button whose click listener deletes the window"},
    {"ClickDeletesWindow", "a mouse click on a button whose listener deletes the window"},
    {"ClickClosesWindow", "a mouse click on a button whose listener closes the window"},
    {"ToggleDeletesCheckBox", "a click on a check box whose toggle listener deletes the check box"},
    {"ToggleDeletesWindow", "a click on a check box whose toggle listener deletes the window"},
    {"AnswerDeletesBox", "a message box whose answer listener deletes the box"},
    {"AnswerDeletesWindow", "a message box whose answer listener deletes the window"},
    {"NestedBoxes", "an answer opens a second box, whose answer deletes the window"},
    {"AnswerSchedulesDeletion",
     "the answer listener schedules the box's deletion too (twice deleteLater)"},
    {"FlashThenAnswer",
     "the backdrop's flash animation runs while the box is answered and deleted"},
    {"TitleBarCloseDeletesLater", "the title bar's close button on a window with attribute 55"},
    {"FocusDeletesButtonThenDefaultAction",
     "the default action focuses a button whose focus listener deletes it"},
    {"TextListenerDeletesEdit", "a typed character whose text-change listener deletes the edit"},
    {"ScrollContentDeletedThenResized",
     "the scroll area's content deleted by its owner, then the area resized"},
    {"ScrollContentDeletedThenReplaced",
     "the scroll area's content deleted by its owner, then a new content set"},
    {"ShowListenerClosesWindow", "a show listener of the frame window closes it"},
    {"ResizeListenerClosesDuringFirstShow",
     "a resize listener closes the frame window while it is first shown"},
    {"MoveListenerClosesDuringShow",
     "the show centres the window again, and a move listener closes it"},
    {"PaintClosesWindow", "an item's paint closes its window"},
    {"PaintDeletesWindow", "an item's paint deletes its window"},
    {"HoverEnterDeletesWindow", "a hover-enter listener deletes the window"},
    {"HoverLeaveDeletesWindow", "a hover-leave listener deletes the window"},
    {"DestroyedListenerClosesAgain",
     "a listener of the window's destruction closes the window again"},
    {"ContentGeometryListenerDeletesArea",
     "a wheel step moves the content, whose listener deletes the area"},
    {"ContentGeometryListenerDeletesContent",
     "a wheel step moves the content, whose listener deletes it"},
    {"ContentDeletedDuringThumbDrag", "the content deleted while the thumb is dragged"},
    {"TargetDeletedThenAnimationRestarted",
     "an animation's target deleted, then the animation started again and deleted"},
};

// The case named by KT_ALONE_CASE, in the process started for it.
void runInnerCase()
{
    MoApplication application;
    setModifiers(false, false);
    auto *window = new MoFrameWindow;
    window->setWindowTitle(MoString(L"reentrancy"));
    window->setGeometry(150, 120, 420, 320);
    window->setAttribute(MoFrameWindow::DeleteOnNativeDestroy);
    auto *button = new MoPushButton(window);
    button->setText(MoString(L"go"));
    button->setPos(30, 60);
    auto *box = new MoCheckBox(window);
    box->setText(MoString(L"agree"));
    box->setPos(30, 120);
    auto *edit = new MoSimpleEdit(window);
    edit->setPos(30, 170);
    MoWeakPointer windowAlive(window);
    Receiver receiver;
    // Every case stages an end (of a widget, a window or a content) and says whether it came;
    // its listener ran when the receiver heard of it, unless the case says otherwise.
    std::function<bool()> ended;
    std::function<bool()> listenerRan = [&] { return receiver.heard > 0; };
    const auto gone
        = [](const MoWeakPointer &object) { return [object] { return !object.isValid(); }; };
    auto deleteWindow = [&](MoGraphicsItem *, MoEvent *) {
        keepFreedBlocks();
        delete moCast<MoFrameWindow>(windowAlive.data());
    };

    // Cases that end the window during its first show.
    const bool firstShow = aloneCaseIs("ShowListenerClosesWindow")
        || aloneCaseIs("ResizeListenerClosesDuringFirstShow");
    if (firstShow) {
        const bool onShow = aloneCaseIs("ShowListenerClosesWindow");
        receiver.listen(window,
                        onShow ? MoWinOnShowEvent::staticClassInfo()
                               : MoResizeEvent::staticClassInfo());
        receiver.action = [&](MoGraphicsItem *, MoEvent *) {
            if (receiver.heard > 1 || !windowAlive.isValid())
                return;
            keepFreedBlocks();
            window->setAttribute(MoFrameWindow::DeleteOnNativeDestroy, false);
            window->close();
        };
    }
    window->show(SW_SHOWNOACTIVATE);
    const HWND hwnd = window->winId();
    if (!firstShow) {
        ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    }
    settle();

    if (firstShow) {
        const bool closed = !window->winId();
        std::printf("heard %d, native window after the close: %s\n", receiver.heard,
                    closed ? "gone" : "open");
        if (aloneCaseIs("ShowListenerClosesWindow")) {
            ended = [&, closed] { return receiver.heard == 1 && closed; };
        } else {
            // Closed while it was being shown: it opens again when shown again.
            window->show(SW_SHOWNOACTIVATE);
            std::printf("shown again: %s\n", window->winId() ? "open" : "no native window");
            ended = [closed, reopened = window->winId() != nullptr] { return closed && reopened; };
        }
    } else if (aloneCaseIs("ShortcutClickDeletesWindow")) {
        window->setShortcut(VK_ESCAPE, button);
        receiver.listen(button, MoMouseClickedEvent::staticClassInfo());
        receiver.action = deleteWindow;
        ended = gone(windowAlive);
        keepFreedBlocks();
        SendMessageW(hwnd, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    } else if (aloneCaseIs("ClickDeletesWindow") || aloneCaseIs("ClickClosesWindow")) {
        receiver.listen(button, MoMouseClickedEvent::staticClassInfo());
        if (aloneCaseIs("ClickDeletesWindow"))
            receiver.action = deleteWindow;
        else
            receiver.action = [&](MoGraphicsItem *, MoEvent *) { window->close(); };
        ended = gone(windowAlive);
        keepFreedBlocks();
        clickAt(hwnd, button);
    } else if (aloneCaseIs("ToggleDeletesCheckBox") || aloneCaseIs("ToggleDeletesWindow")) {
        receiver.listen(box, MoCheckBoxEvent::staticClassInfo());
        if (aloneCaseIs("ToggleDeletesWindow")) {
            receiver.action = deleteWindow;
            ended = gone(windowAlive);
        } else {
            receiver.action = [](MoGraphicsItem *item, MoEvent *) { delete item; };
            ended = gone(MoWeakPointer(box));
        }
        keepFreedBlocks();
        clickAt(hwnd, box);
    } else if (aloneCaseIs("AnswerDeletesBox") || aloneCaseIs("AnswerDeletesWindow")
               || aloneCaseIs("NestedBoxes") || aloneCaseIs("AnswerSchedulesDeletion")
               || aloneCaseIs("FlashThenAnswer")) {
        auto *message = new MoMessageBox(window->popupLayer());
        message->setText(MoString(L"sure?"));
        message->show();
        receiver.listen(message, MoMessageBoxEvent::staticClassInfo());
        Receiver second;
        MoMessageBox *nested = nullptr;
        MoWeakPointer flash;
        auto flashTime
            = [&] { return static_cast<MoAbstractAnimation *>(flash.data())->currentTime(); };
        ended = gone(MoWeakPointer(message));
        if (aloneCaseIs("AnswerDeletesBox"))
            receiver.action = [](MoGraphicsItem *item, MoEvent *) { delete item; };
        else if (aloneCaseIs("AnswerDeletesWindow"))
            receiver.action = deleteWindow;
        else if (aloneCaseIs("AnswerSchedulesDeletion"))
            receiver.action = [](MoGraphicsItem *item, MoEvent *) { item->deleteLater(); };
        else if (aloneCaseIs("FlashThenAnswer"))
            receiver.action = nullptr;
        else
            receiver.action = [&](MoGraphicsItem *, MoEvent *) {
                nested = new MoMessageBox(window->popupLayer());
                nested->setText(MoString(L"really?"));
                nested->show();
                second.listen(nested, MoMessageBoxEvent::staticClassInfo());
                second.action = deleteWindow;
            };
        if (aloneCaseIs("AnswerDeletesWindow") || aloneCaseIs("NestedBoxes"))
            ended = gone(windowAlive);
        if (aloneCaseIs("NestedBoxes"))
            listenerRan = [&] { return receiver.heard > 0 && second.heard > 0; };
        settle();
        if (aloneCaseIs("FlashThenAnswer")) {
            // The backdrop: a point of the box outside its dialog.
            const MoPointF corner = message->mapToScene(MoPointF(3, 3));
            SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(corner.x(), corner.y()));
            SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(corner.x(), corner.y()));
            std::printf("animations on the box: %d\n", message->animationCount());
            ASSERT_EQ(message->animationCount(), 1) << "the backdrop flashes";
            flash = message->animations()[0];
            ASSERT_TRUE(pumpUntil([&] { return !flash.isValid() || flashTime() > 0; }))
                << "the flash runs";
        }
        const MoWeakPointer messageAlive(message);
        keepFreedBlocks();
        clickAt(hwnd, message->okButton());
        if (aloneCaseIs("FlashThenAnswer")) {
            EXPECT_TRUE(pumpUntil([&] { return !messageAlive.isValid() && !flash.isValid(); }))
                << "the box and then its flash are deleted";
        }
        if (nested && windowAlive.isValid()) {
            settle(); // the first box's deferred deletion
            clickAt(hwnd, nested->cancelButton());
        }
    } else if (aloneCaseIs("TitleBarCloseDeletesLater")) {
        auto *bar = new MoTitleBar(window);
        settle();
        MoPushButton *close = nullptr;
        for (MoGraphicsItem *item : bar->childItems())
            for (MoGraphicsItem *child : item->childItems())
                if (child->name() == MoString(L"closed"))
                    close = moCast<MoPushButton>(child);
        ASSERT_NE(close, nullptr);
        receiver.listen(close, MoMouseClickedEvent::staticClassInfo());
        ended = gone(windowAlive);
        keepFreedBlocks();
        clickAt(hwnd, close);
    } else if (aloneCaseIs("FocusDeletesButtonThenDefaultAction")) {
        receiver.listen(button, MoFocusInEvent::staticClassInfo());
        receiver.action = [](MoGraphicsItem *item, MoEvent *) { delete item; };
        ended = gone(MoWeakPointer(button));
        std::unique_ptr<MoAccessibleInterface> accessible(queryAccessible(button));
        ASSERT_TRUE(accessible);
        keepFreedBlocks();
        accessible->doAction(MoAccessibleInterface::DefaultAction, 0, MoList<MoVariant>());
        freedblocks::g_keeping = false;
    } else if (aloneCaseIs("TextListenerDeletesEdit")) {
        window->graphicsScene()->setFocusItem(edit, MoGraphicsSceneInterface::OtherFocusReason);
        ASSERT_TRUE(edit->hasFocus());
        receiver.listen(edit, MoTextEditEvent::staticClassInfo());
        receiver.action = [](MoGraphicsItem *item, MoEvent *) { delete item; };
        ended = gone(MoWeakPointer(edit));
        keepFreedBlocks();
        SendMessageW(hwnd, WM_CHAR, 'x', 1);
    } else if (aloneCaseIs("ScrollContentDeletedThenResized")
               || aloneCaseIs("ScrollContentDeletedThenReplaced")) {
        auto *area = new MoScrollArea(window);
        area->setGeometry(MoRectF(200, 40, 100, 100));
        auto *content = new MoGraphicsItem;
        content->setGeometry(0, 0, 300, 300);
        area->setContentItem(content);
        ended = gone(MoWeakPointer(content));
        keepFreedBlocks();
        delete content; // its owner (the window's code) drops it
        MoGraphicsItem *replacement = nullptr;
        if (aloneCaseIs("ScrollContentDeletedThenResized")) {
            area->setGeometry(MoRectF(200, 40, 120, 90));
        } else {
            replacement = new MoGraphicsItem;
            replacement->setGeometry(0, 0, 50, 50);
            area->setContentItem(replacement);
        }
        // No listener of the case's own: the area's heard of the deletion.
        listenerRan = [area, replacement] { return area->contentItem() == replacement; };
    } else if (aloneCaseIs("MoveListenerClosesDuringShow")) {
        // Away from the place the show centres it on.
        SetWindowPos(hwnd, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        settle();
        receiver.listen(window, MoMoveEvent::staticClassInfo());
        receiver.action = [&](MoGraphicsItem *, MoEvent *) {
            keepFreedBlocks();
            window->close();
        };
        ended = gone(windowAlive);
        window->show(SW_SHOWNOACTIVATE);
    } else if (aloneCaseIs("PaintClosesWindow") || aloneCaseIs("PaintDeletesWindow")) {
        auto *item = new PaintingItem(window);
        item->setGeometry(250, 60, 50, 50);
        if (aloneCaseIs("PaintClosesWindow"))
            receiver.action = [&](MoGraphicsItem *, MoEvent *) {
                keepFreedBlocks();
                window->close();
            };
        else
            receiver.action = deleteWindow;
        item->onPaint = [&] { receiver.hear(nullptr, nullptr); };
        ended = gone(windowAlive);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    } else if (aloneCaseIs("HoverEnterDeletesWindow") || aloneCaseIs("HoverLeaveDeletesWindow")) {
        receiver.listen(button,
                        aloneCaseIs("HoverEnterDeletesWindow")
                            ? MoHoverEnterEvent::staticClassInfo()
                            : MoHoverLeaveEvent::staticClassInfo());
        receiver.action = deleteWindow;
        ended = gone(windowAlive);
        moveTo(hwnd, POINT {5 + 12, 5 + 12});
        moveTo(hwnd, centreOf(button));
        if (windowAlive.isValid())
            moveTo(hwnd, POINT {300, 250});
        if (windowAlive.isValid())
            moveTo(hwnd, POINT {305, 255});
    } else if (aloneCaseIs("DestroyedListenerClosesAgain")) {
        window->setAttribute(MoFrameWindow::DeleteOnNativeDestroy, false);
        Callback callback;
        callback.action = [&] { receiver.hear(nullptr, nullptr); };
        receiver.action = [&](MoGraphicsItem *, MoEvent *) {
            keepFreedBlocks();
            if (receiver.heard < 100)
                window->close();
        };
        window->graphicsView()->window()->destroyed.connect(&callback, &Callback::call);
        window->close();
        std::printf("destruction heard %d times for one close\n", receiver.heard);
        ended = [&, heard = receiver.heard] { return heard == 1 && !IsWindow(hwnd); };
    } else if (aloneCaseIs("ContentGeometryListenerDeletesArea")
               || aloneCaseIs("ContentGeometryListenerDeletesContent")
               || aloneCaseIs("ContentDeletedDuringThumbDrag")) {
        auto *area = new MoScrollArea(window);
        area->setGeometry(MoRectF(200, 40, 200, 120));
        auto *content = new MoGraphicsItem;
        for (int i = 0; i < 40; ++i)
            (new MoGraphicsItem(content))->setGeometry(0, i * 20.0, 180, 20);
        content->setGeometry(0, 0, 180, 800);
        area->setContentItem(content);
        settle();
        const MoWeakPointer areaAlive(area);
        const MoWeakPointer contentAlive(content);
        GeometryWatcher watcher;
        if (aloneCaseIs("ContentDeletedDuringThumbDrag")) {
            MoScrollBar *bar = area->verticalScrollBar();
            ASSERT_NE(bar, nullptr);
            const POINT thumb = centreOf(bar->thumb());
            moveTo(hwnd, thumb);
            SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(thumb.x, thumb.y));
            SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(thumb.x, thumb.y + 10));
            // No listener of the case's own: the drag moved the content before it went.
            listenerRan = [dragged = bar->value() > 0] { return dragged; };
            ended = gone(contentAlive);
            keepFreedBlocks();
            delete content;
            SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(thumb.x, thumb.y + 30));
            SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(thumb.x, thumb.y + 30));
            area->setGeometry(MoRectF(200, 40, 150, 90));
            area->wheel(false);
        } else {
            watcher.watch(content);
            const bool deleteArea = aloneCaseIs("ContentGeometryListenerDeletesArea");
            receiver.action = [&, deleteArea](MoGraphicsItem *, MoEvent *) {
                keepFreedBlocks();
                if (deleteArea)
                    delete moCast<MoScrollArea>(areaAlive.data());
                else
                    delete contentAlive.data();
            };
            watcher.action = [&] { receiver.hear(nullptr, nullptr); };
            ended = gone(deleteArea ? areaAlive : contentAlive);
            area->wheel(false);
            if (areaAlive.isValid()) {
                area->wheel(false);
                area->setGeometry(MoRectF(200, 40, 150, 90));
            }
        }
        UpdateWindow(hwnd);
        settle();
    } else if (aloneCaseIs("TargetDeletedThenAnimationRestarted")) {
        auto *message = new MoMessageBox(window->popupLayer());
        message->show();
        auto *animation = new MoPropertyAnimation;
        animation->setTargetItem(message);
        animation->setPropertyName(MoString(L"flash"));
        animation->setStartValue(MoVariant(1));
        animation->setEndValue(MoVariant(30));
        animation->setDuration(500);
        animation->start();
        ASSERT_TRUE(pumpUntil([&] { return animation->currentTime() > 0; }))
            << "the animation runs";
        ended = gone(MoWeakPointer(message));
        keepFreedBlocks();
        delete message;
        settle();
        animation->start();
        // No listener of the case's own: the animation runs again without its target.
        listenerRan = [ranAgain = pumpUntil([&] { return animation->currentTime() > 0; })] {
            return ranAgain;
        };
        delete animation;
    } else {
        FAIL() << "no case run for \"" << aloneCase() << "\"";
    }
    settle();
    freedblocks::g_keeping = false;
    EXPECT_TRUE(freedMemoryUntouched())
        << "freed memory was touched (faults caught by the system count)";
    std::printf("done: window %s, native window %s, heard %d\n",
                windowAlive.isValid() ? "alive" : "deleted", IsWindow(hwnd) ? "open" : "gone",
                receiver.heard);
    std::fflush(stdout);
    ASSERT_TRUE(ended) << "the case names what it ends";
    EXPECT_TRUE(listenerRan()) << "the case's listener ran";
    EXPECT_TRUE(ended()) << "what the case ends has ended";
    if (MoFrameWindow *left = moCast<MoFrameWindow>(windowAlive.data()))
        delete left;
}

} // namespace

// A window may delete a widget, the widget's window or what the widget holds from inside the
// widget's own report (click, toggle, answer, focus, text change, hover), from a paint, a show,
// a move or its own destruction - the toolkit guards many of these paths with weak pointers -
// and may drop a scroll area's content it created, or the area, while it scrolls. Nothing may
// touch a freed object afterwards. Started plainly, the test runs every case in a process of its
// own; there, it runs the case it was started for.
TEST(WidgetsReentrancy, ReceiversDeletingTheirWidgetOrWindow)
{
    if (aloneCase()) {
        runInnerCase();
        return;
    }
    for (const ReentrancyCase &c : kReentrancyCases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.what);
        const HelperResult run = runCaseAlone("WidgetsReentrancy", c.name);
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0u) << std::hex << run.exitCode << "\n" << run.output;
        const size_t done = run.output.find("done:");
        std::printf("%-40s exit 0x%08lx %s%s\n", c.name, run.exitCode,
                    run.output.find("FAULT") != std::string::npos ? "FAULT " : "",
                    done == std::string::npos
                        ? ""
                        : run.output.substr(done, run.output.find('\n', done) - done).c_str());
        std::fflush(stdout);
    }
}

// --- an answered message box answers once ------------------------------------------------------

class AnsweredMessageBox : public WidgetTest
{
};

// The first default action (an assistive client's press) answers and hides the box; the box
// lives on until the deferred deletion. A second press on the same, now hidden, button must
// not answer again: the window would act twice on one question.
TEST_F(AnsweredMessageBox, AHiddenAnsweredBoxDoesNotAnswerAgain)
{
    MoFrameWindow window;
    window.setGeometry(150, 120, 420, 320);
    auto *box = new MoMessageBox(window.popupLayer());
    box->show();
    Receiver receiver;
    receiver.listen(box, MoMessageBoxEvent::staticClassInfo());
    std::unique_ptr<MoAccessibleInterface> ok(queryAccessible(box->okButton()));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->doAction(MoAccessibleInterface::DefaultAction, 0, MoList<MoVariant>()));
    EXPECT_FALSE(box->isVisible());
    ok->doAction(MoAccessibleInterface::DefaultAction, 0, MoList<MoVariant>());
    EXPECT_EQ(receiver.heard, 1) << "answers heard from one box";
    settle();
}

// --- progress bar values -------------------------------------------------------------------

class ProgressBarValues : public WidgetTest
{
};

TEST_F(ProgressBarValues, EveryValueIsClampedIntoTheRangeAndTheBarStaysInsideTheArea)
{
    struct Case
    {
        const char *name;
        double value;
        double expected;
    };
    const Case cases[] = {
        {"NaN", std::nan(""), -1 /* any value in [0, 1] */},
        {"+inf", INFINITY, 1.0},
        {"-inf", -INFINITY, 0.0},
        {"-1", -1.0, 0.0},
        {"2", 2.0, 1.0},
        {"1e308", 1e308, 1.0},
        {"-0", -0.0, 0.0},
        {"denormal", 4.9e-324, 4.9e-324},
        {"0.5", 0.5, 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MoProgressBar bar;
        bar.setValue(0.25);
        bar.setValue(c.value);
        const double v = bar.value();
        EXPECT_TRUE(v >= 0.0 && v <= 1.0) << "value " << v;
        if (c.expected >= 0) {
            EXPECT_EQ(v, c.expected);
        }
        const double width = bar.bar()->width();
        EXPECT_TRUE(width >= 0.0 && width <= 116.0) << "bar width " << width;
        std::unique_ptr<MoAccessibleInterface> accessible(queryAccessible(&bar));
        ASSERT_TRUE(accessible);
        const MoString text = accessible->text(MoAccessibleInterface::Value, 0);
        std::printf("%-9s value %g, bar width %g, accessible value %ls\n", c.name, v, width,
                    text.toStdWString().c_str());
    }
}

// --- edit fields -------------------------------------------------------------------------------

namespace {

MoString repeated(const wchar_t *unit, int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += unit;
    return MoString(text.c_str(), static_cast<int>(text.size()));
}

bool putClipboard(UINT format, const void *data, size_t size)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    bool done = false;
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size)) {
        std::memcpy(GlobalLock(memory), data, size);
        GlobalUnlock(memory);
        done = SetClipboardData(format, memory) != nullptr;
        if (!done)
            GlobalFree(memory);
    }
    CloseClipboard();
    return done;
}

} // namespace

class EditOddInput : public WidgetTest
{
protected:
    void SetUp() override
    {
        scene.setEventHandler(new MoDefaultSceneEventHandler(&scene));
        scene.addItem(&edit);
        scene.setFocusItem(&edit, MoGraphicsSceneInterface::OtherFocusReason);
        setModifiers(false, false);
    }
    void TearDown() override
    {
        setModifiers(false, false);
        scene.removeItem(&edit);
    }
    void key(int vk, bool ctrl = false, bool shift = false)
    {
        setModifiers(shift, ctrl);
        MoKeyDownEvent down;
        down.setKeyCode(vk);
        scene.sendEvent(&edit, &down);
        setModifiers(false, false);
    }
    void typed(int code)
    {
        MoCharEvent event;
        event.setCharacter(code);
        scene.sendEvent(&edit, &event);
    }
    int cursor() { return edit.document()->cursor().position(); }
    int anchor() { return edit.document()->anchor().position(); }

    MoGraphicsScene scene;
    MoSimpleEdit edit;
};

// Every code unit is kept as given (the document counts code units): unpaired surrogates,
// NULs, CR and LF; the text ends at 65,537 units (the documented off-by-one).
TEST_F(EditOddInput, OddTextsAreKeptUnitForUnit)
{
    struct Case
    {
        const char *name;
        std::wstring text;
    };
    const Case cases[] = {
        {"unpaired high surrogate", std::wstring(L"a") + wchar_t(0xD800) + L"b"},
        {"unpaired low surrogate", std::wstring(1, wchar_t(0xDC00)) + L"z"},
        {"reversed pair", std::wstring(1, wchar_t(0xDC00)) + wchar_t(0xD800)},
        {"embedded NULs", std::wstring(L"a\0b\0\0c", 6)},
        {"CR LF", L"line1\r\nline2\rline3\n"},
        {"noncharacters", std::wstring(1, wchar_t(0xFFFF)) + wchar_t(0xFFFE)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MoString text(c.text.data(), static_cast<int>(c.text.size()));
        edit.setText(text);
        EXPECT_EQ(edit.text(), text);
        EXPECT_EQ(edit.document()->length(), text.size());
        EXPECT_EQ(cursor(), text.size());
        key(VK_HOME);
        key(VK_RIGHT, false, true); // select the first unit
        key(VK_DELETE);
        EXPECT_EQ(edit.document()->length(), text.size() - 1);
        std::unique_ptr<MoAccessibleInterface> accessible(queryAccessible(&edit));
        EXPECT_EQ(accessible->text(MoAccessibleInterface::Value, 0).size(), text.size() - 1);
    }
}

TEST_F(EditOddInput, CaretAndSelectionAtAndBeyondTheEnds)
{
    edit.setText(MoString(L"abc"));
    MoTextDocument *document = edit.document();
    struct Case
    {
        const char *name;
        std::function<void()> act;
        int cursor, anchor, length;
    };
    const Case cases[] = {
        {"cursor to INT_MAX", [&] { document->cursor().setPosition(INT_MAX); }, 3, 3, 3},
        {"cursor to INT_MIN", [&] { document->cursor().setPosition(INT_MIN); }, 0, 3, 3},
        {"move right by INT_MAX", [&] { document->cursor().moveRight(INT_MAX); }, 3, 3, 3},
        {"move left by INT_MIN", [&] { document->cursor().moveLeft(INT_MIN); }, 3, 3, 3},
        {"Delete at the end", [&] { key(VK_DELETE); }, 3, 3, 3},
        {"Right at the end", [&] { key(VK_RIGHT); }, 3, 3, 3},
        {"Home, then Backspace at 0",
         [&] {
             key(VK_HOME);
             typed(VK_BACK);
         },
         0, 0, 3},
        {"Left at 0", [&] { key(VK_LEFT); }, 0, 0, 3},
        {"anchor beyond the text, then Delete",
         [&] {
             key(VK_END);
             document->anchor().setPosition(99);
             key(VK_DELETE);
         },
         3, 3, 3},
        {"word moves over nothing",
         [&] {
             key(VK_LEFT, true);
             key(VK_LEFT, true);
             key(VK_RIGHT, true);
         },
         3, 3, 3},
        {"Up and Down on one line",
         [&] {
             key(VK_UP);
             key(VK_DOWN);
         },
         3, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(cursor(), c.cursor);
        EXPECT_EQ(anchor(), c.anchor);
        EXPECT_EQ(document->length(), c.length);
        EXPECT_EQ(edit.text(), MoString(L"abc"));
    }
}

// A megabyte of text set, pasted and typed over: the document stops at 65,537 units, and a
// paste of something that is not text inserts nothing.
TEST_F(EditOddInput, AMegabyteOfTextIsCutAtTheMaximum)
{
    const MoString mega = repeated(L"x", 1 << 20);
    edit.setText(mega);
    EXPECT_EQ(edit.document()->length(), 65537);

    const std::wstring clip(1 << 20, L'y');
    ASSERT_TRUE(putClipboard(CF_UNICODETEXT, clip.c_str(), (clip.size() + 1) * sizeof(wchar_t)));
    edit.setText(MoString(L"ab"));
    edit.document()->cursor().setPosition(1);
    edit.document()->anchor().setPosition(1);
    key('V', true);
    EXPECT_EQ(edit.document()->length(), 65537);
    EXPECT_EQ(cursor(), 65536) << "after the accepted characters";

    // Not text: a bitmap only.
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        SetClipboardData(CF_BITMAP, bitmap);
        CloseClipboard();
    }
    edit.setText(MoString(L"ab"));
    key('V', true);
    EXPECT_EQ(edit.text(), MoString(L"ab"));
}

// A press in an edit finds the character under the mouse among the prefixes of the text.
// Their widths grow with their length, so a handful of measurements in one font answers,
// however long the text: the field takes 65,537 characters (a paste fills it), and one
// measurement per character made a press right of a long text cost the square of its length.
#if defined(_WIN64)
TEST_F(EditOddInput, APressBeyondALongTextMeasuresAHandfulOfPrefixesInOneFont)
{
    MoGraphicsEditText *text = edit.textItem();
    const int lengths[] = {500, 1000, 2000, 4000, 8000, 65537};
    for (int n : lengths) {
        SCOPED_TRACE(n);
        edit.setText(repeated(L"m", n));
        ASSERT_EQ(edit.document()->length(), n);
        const long measuredBefore = g_measuredStrings;
        const long fontsBefore = g_createdFonts;
        const int at = text->layoutEngine()->hitTest(*edit.document(), MoPointF(0, 0), 1e9);
        const long measured = g_measuredStrings - measuredBefore;
        const long fonts = g_createdFonts - fontsBefore;
        EXPECT_EQ(at, n);
        EXPECT_LE(measured, 2) << "a press right of the whole text";
        EXPECT_EQ(fonts, 1);

        // In the middle of the text: about log2(n) prefixes.
        const double middle
            = edit.document()->charRunFormat(0)->measure(repeated(L"m", n / 2)).width();
        const long middleBefore = g_measuredStrings;
        const int inside
            = text->layoutEngine()->hitTest(*edit.document(), MoPointF(0, 0), middle - 2);
        const long middleMeasured = g_measuredStrings - middleBefore;
        EXPECT_EQ(inside, n / 2 - 1);
        EXPECT_LE(middleMeasured, static_cast<long>(std::ceil(std::log2(n))) + 2);
        std::printf(
            "%5d characters: %ld measurements right of the text, %ld in its middle, %ld font\n", n,
            measured, middleMeasured, fonts);
        std::fflush(stdout);
    }
}
#endif

// --- frame window geometries at the edges --------------------------------------------------

class FrameWindowGeometry : public WidgetTest
{
};

// Sizes of nothing, below nothing and beyond any screen (the surface for 32,767 pixels square
// would take 4 GB): the window opens, paints what it can and closes without a fault.
TEST_F(FrameWindowGeometry, EmptyNegativeAndHugeGeometries)
{
    struct Case
    {
        const char *name;
        MoRect geometry;
    };
    const Case cases[] = {
        {"empty", MoRect(100, 100, 0, 0)},
        {"negative size", MoRect(100, 100, -50, -50)},
        {"far off screen", MoRect(-40000, -40000, 200, 150)},
        {"huge", MoRect(0, 0, 32767, 32767)},
        {"beyond int", MoRect(INT_MAX - 10, INT_MAX - 10, 200, 150)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *window = new MoFrameWindow;
        new MoPushButton(window);
        window->setGeometry(c.geometry);
        window->show(SW_SHOWNOACTIVATE);
        const HWND hwnd = window->winId();
        ASSERT_NE(hwnd, nullptr);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        settle();
        RECT r = {};
        GetWindowRect(hwnd, &r);
        std::printf("%-16s window %ld,%ld %ldx%ld, first-chance faults %ld\n", c.name, r.left,
                    r.top, r.right - r.left, r.bottom - r.top, freedMemoryFaults());
        std::fflush(stdout);
        window->close();
        delete window;
        settle();
    }
}

// --- scroll area with 10,000 children --------------------------------------------------------

TEST(ScrollAreaManyChildren, TenThousandChildrenAreSetScrolledHitAndDeleted)
{
    MoApplication application;
    for (int n : {2500, 10000}) {
        MoGraphicsScene scene;
        auto *area = new MoScrollArea;
        scene.addItem(area);
        area->setGeometry(MoRectF(0, 0, 200, 100));
        auto *content = new MoGraphicsItem;
        content->setFlag(MoGraphicsItem::ItemClipsChildrenToShape);
        for (int i = 0; i < n; ++i) {
            auto *child = new MoGraphicsItem(content);
            child->setGeometry(0, i * 10.0, 180, 10);
        }
        content->setGeometry(0, 0, 180, n * 10.0);
        area->setContentItem(content);
        for (int k = 0; k < 20; ++k)
            area->wheel(false);
        area->setGeometry(MoRectF(0, 0, 220, 120));
        const int hits = scene
                             .itemsAt(MoPointF(50, 50), MoGraphicsSceneIndex::IntersectsItemShape,
                                      MoGraphicsSceneIndex::TopmostFirst, MoTransform())
                             .size();
        std::printf("n=%5d: %d items at the point\n", n, hits);
        delete area;
        ASSERT_TRUE(scene.items().isEmpty());
    }
}

// --- window, message box and GDI objects over many cycles ---------------------------------------

TEST(WidgetHandles, WindowsBoxesAndEditsLeaveNoWindowsOrGdiObjects)
{
    MoApplication application;
    struct Case
    {
        const char *name;
        std::function<void()> cycle;
    };
    const Case cases[] = {
        {"frame window shown and deleted",
         [] {
             auto *window = new MoFrameWindow;
             window->setGeometry(100, 100, 300, 200);
             new MoPushButton(window);
             window->show(SW_SHOWNOACTIVATE);
             settle();
             delete window;
         }},
        {"frame window shown, closed and shown again",
         [] {
             MoFrameWindow window;
             window.setGeometry(100, 100, 300, 200);
             window.show(SW_SHOWNOACTIVATE);
             window.close();
             window.show(SW_SHOWNOACTIVATE);
             settle();
         }},
        {"message box shown and answered",
         [] {
             static MoFrameWindow *window = nullptr;
             if (!window) {
                 window = new MoFrameWindow;
                 window->setGeometry(100, 100, 420, 320);
                 window->show(SW_SHOWNOACTIVATE);
             }
             auto *box = new MoMessageBox(window->popupLayer());
             box->show();
             settle();
             std::unique_ptr<MoAccessibleInterface> ok(queryAccessible(box->okButton()));
             ok->doAction(MoAccessibleInterface::DefaultAction, 0, MoList<MoVariant>());
             settle();
         }},
        {"edit typed into and painted",
         [] {
             MoGraphicsScene scene;
             MoGraphicsView view(&scene, nullptr, nullptr);
             view.setEventHandler(new MoDefaultViewEventHandler(&view));
             auto *edit = new MoSimpleEdit;
             scene.addItem(edit);
             view.show(SW_SHOWNOACTIVATE, MoRect(100, 100, 200, 60));
             edit->setText(MoString(L"some text 文字"));
             UpdateWindow(view.window()->hwnd());
             settle();
             delete edit;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.cycle();
        settle();
        const int windowsBefore = processWindowCount();
        // Only what the widgets make counts, not what Wine makes of its own meanwhile.
        const GdiObjectTracker gdi;
        ASSERT_TRUE(gdi.isTracking());
        for (int i = 0; i < 10; ++i) // each window's end waits about 2 s for Wine's X11 driver
            c.cycle();
        settle();
        const int windowsAfter = processWindowCount();
        std::printf("%-44s x10: windows %d -> %d, GDI objects made %d, kept %d\n", c.name,
                    windowsBefore, windowsAfter, gdi.made(), gdi.kept());
        std::fflush(stdout);
        EXPECT_LE(windowsAfter, windowsBefore);
        EXPECT_GT(gdi.made(), 0) << "the case's GDI objects are seen";
        EXPECT_EQ(gdi.kept(), 0);
    }
}
