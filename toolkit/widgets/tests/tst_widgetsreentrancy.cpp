// Hostile cases: widgets whose own click, toggle, answer, focus or text-change
// receivers delete them, their window or what they hold; edit fields with huge and odd
// texts; progress bars with non-finite values; scroll areas with many children; window,
// message box and GDI objects over many cycles.
//
// Use after free is made visible as a debug heap makes it: while a re-entrancy case runs,
// every block the toolkit frees (its pool through mp_free, wrapped at link time, and the
// global operator delete) is filled with 0xDB and kept, so a later access through a freed
// object faults every time. Each such case runs in a process of its own (this program
// started again with KT_REENTRANCY_CASE naming the case), which must end with 0.
#include "base/mempool.h"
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
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/core/mowindow.h"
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

#include "tests/support/faultreport.h"
#include "tests/support/gdiobjecttracker.h"
#include "tests/support/helperprocess.h"
#include "tests/support/toplevelwindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <gdiplus.h>

#include <malloc.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

// --- a debug heap's freed-memory pattern, while armed ---------------------------------------

namespace {
volatile bool g_poisonFrees = false;
} // namespace

void *operator new(size_t size)
{
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void *operator new[](size_t size)
{
    return operator new(size);
}
namespace {

// Every form of the global delete ends here, so that each matches the malloc of new.
void releaseBlock(void *p) noexcept
{
    if (!p)
        return;
    if (g_poisonFrees) {
        std::memset(p, 0xDB, _msize(p));
        return;
    }
    std::free(p);
}

} // namespace

void operator delete(void *p) noexcept
{
    releaseBlock(p);
}
void operator delete[](void *p) noexcept
{
    releaseBlock(p);
}
void operator delete(void *p, size_t) noexcept
{
    releaseBlock(p);
}
void operator delete[](void *p, size_t) noexcept
{
    releaseBlock(p);
}

#if defined(_WIN64)
// The toolkit's pool: `-Wl,--wrap=_Z7mp_freePv` sends every mp_free from outside the
// pool's own file here.
extern "C" void __real__Z7mp_freePv(void *p);
extern "C" void __wrap__Z7mp_freePv(void *p)
{
    if (p && g_poisonFrees) {
        std::memset(p, 0xDB, mp_size(p));
        return;
    }
    __real__Z7mp_freePv(p);
}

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

std::wstring selfPath()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return self;
}

// This program again, running only the given test with the case named.
HelperResult runInner(const char *test, const std::string &name)
{
    const std::wstring wide(name.begin(), name.end());
    SetEnvironmentVariableW(L"KT_REENTRANCY_CASE", wide.c_str());
    const std::wstring filter = L"--gtest_filter=" + std::wstring(test, test + std::strlen(test));
    HelperResult result = runHelper(selfPath(), filter, 120000);
    SetEnvironmentVariableW(L"KT_REENTRANCY_CASE", nullptr);
    return result;
}

const char *inner()
{
    return std::getenv("KT_REENTRANCY_CASE");
}

bool innerIs(const char *name)
{
    return inner() && std::strcmp(inner(), name) == 0;
}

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

void clickAt(HWND hwnd, const MoGraphicsItem *item)
{
    const POINT p = centreOf(item);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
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
};

} // namespace

namespace {

// The case named by KT_REENTRANCY_CASE, in the process started for it.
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
    window->show(SW_SHOWNOACTIVATE);
    const HWND hwnd = window->winId();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    settle();
    MoWeakPointer windowAlive(window);
    Receiver receiver;
    auto deleteWindow
        = [&](MoGraphicsItem *, MoEvent *) { delete moCast<MoFrameWindow>(windowAlive.data()); };

    if (innerIs("ShortcutClickDeletesWindow")) {
        window->setShortcut(VK_ESCAPE, button);
        receiver.listen(button, MoMouseClickedEvent::staticClassInfo());
        receiver.action = deleteWindow;
        g_poisonFrees = true;
        SendMessageW(hwnd, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    } else if (innerIs("ClickDeletesWindow") || innerIs("ClickClosesWindow")) {
        receiver.listen(button, MoMouseClickedEvent::staticClassInfo());
        if (innerIs("ClickDeletesWindow"))
            receiver.action = deleteWindow;
        else
            receiver.action = [&](MoGraphicsItem *, MoEvent *) { window->close(); };
        g_poisonFrees = true;
        clickAt(hwnd, button);
    } else if (innerIs("ToggleDeletesCheckBox") || innerIs("ToggleDeletesWindow")) {
        receiver.listen(box, MoCheckBoxEvent::staticClassInfo());
        if (innerIs("ToggleDeletesWindow"))
            receiver.action = deleteWindow;
        else
            receiver.action = [](MoGraphicsItem *item, MoEvent *) { delete item; };
        g_poisonFrees = true;
        clickAt(hwnd, box);
    } else if (innerIs("AnswerDeletesBox") || innerIs("AnswerDeletesWindow")
               || innerIs("NestedBoxes") || innerIs("AnswerSchedulesDeletion")
               || innerIs("FlashThenAnswer")) {
        auto *message = new MoMessageBox(window->popupLayer());
        message->setText(MoString(L"sure?"));
        message->show();
        receiver.listen(message, MoMessageBoxEvent::staticClassInfo());
        Receiver second;
        MoMessageBox *nested = nullptr;
        MoWeakPointer flash;
        auto flashTime
            = [&] { return static_cast<MoAbstractAnimation *>(flash.data())->currentTime(); };
        if (innerIs("AnswerDeletesBox"))
            receiver.action = [](MoGraphicsItem *item, MoEvent *) { delete item; };
        else if (innerIs("AnswerDeletesWindow"))
            receiver.action = deleteWindow;
        else if (innerIs("AnswerSchedulesDeletion"))
            receiver.action = [](MoGraphicsItem *item, MoEvent *) { item->deleteLater(); };
        else if (innerIs("FlashThenAnswer"))
            receiver.action = nullptr;
        else
            receiver.action = [&](MoGraphicsItem *, MoEvent *) {
                nested = new MoMessageBox(window->popupLayer());
                nested->setText(MoString(L"really?"));
                nested->show();
                second.listen(nested, MoMessageBoxEvent::staticClassInfo());
                second.action = deleteWindow;
            };
        settle();
        if (innerIs("FlashThenAnswer")) {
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
        g_poisonFrees = true;
        clickAt(hwnd, message->okButton());
        if (innerIs("FlashThenAnswer")) {
            EXPECT_TRUE(pumpUntil([&] { return !messageAlive.isValid() && !flash.isValid(); }))
                << "the box and then its flash are deleted";
        }
        if (nested && windowAlive.isValid()) {
            settle(); // the first box's deferred deletion
            clickAt(hwnd, nested->cancelButton());
        }
    } else if (innerIs("TitleBarCloseDeletesLater")) {
        auto *bar = new MoTitleBar(window);
        settle();
        MoPushButton *close = nullptr;
        for (MoGraphicsItem *item : bar->childItems())
            for (MoGraphicsItem *child : item->childItems())
                if (child->name() == MoString(L"closed"))
                    close = moCast<MoPushButton>(child);
        ASSERT_NE(close, nullptr);
        g_poisonFrees = true;
        clickAt(hwnd, close);
    } else if (innerIs("FocusDeletesButtonThenDefaultAction")) {
        receiver.listen(button, MoFocusInEvent::staticClassInfo());
        receiver.action = [](MoGraphicsItem *item, MoEvent *) { delete item; };
        std::unique_ptr<MoAccessibleInterface> accessible(queryAccessible(button));
        ASSERT_TRUE(accessible);
        g_poisonFrees = true;
        accessible->doAction(MoAccessibleInterface::DefaultAction, 0, MoList<MoVariant>());
        g_poisonFrees = false;
    } else if (innerIs("TextListenerDeletesEdit")) {
        window->graphicsScene()->setFocusItem(edit, MoGraphicsSceneInterface::OtherFocusReason);
        ASSERT_TRUE(edit->hasFocus());
        receiver.listen(edit, MoTextEditEvent::staticClassInfo());
        receiver.action = [](MoGraphicsItem *item, MoEvent *) { delete item; };
        g_poisonFrees = true;
        SendMessageW(hwnd, WM_CHAR, 'x', 1);
    } else if (innerIs("ScrollContentDeletedThenResized")
               || innerIs("ScrollContentDeletedThenReplaced")) {
        auto *area = new MoScrollArea(window);
        area->setGeometry(MoRectF(200, 40, 100, 100));
        auto *content = new MoGraphicsItem;
        content->setGeometry(0, 0, 300, 300);
        area->setContentItem(content);
        g_poisonFrees = true;
        delete content; // its owner (the window's code) drops it
        if (innerIs("ScrollContentDeletedThenResized")) {
            area->setGeometry(MoRectF(200, 40, 120, 90));
        } else {
            auto *replacement = new MoGraphicsItem;
            replacement->setGeometry(0, 0, 50, 50);
            area->setContentItem(replacement);
        }
    }
    settle();
    g_poisonFrees = false;
    EXPECT_EQ(freedMemoryFaults(), 0) << "faults caught by the system inside a window procedure";
    std::printf("done: window %s, native window %s, heard %d\n",
                windowAlive.isValid() ? "alive" : "deleted", IsWindow(hwnd) ? "open" : "gone",
                receiver.heard);
    std::fflush(stdout);
    if (MoFrameWindow *left = moCast<MoFrameWindow>(windowAlive.data()))
        delete left;
}

} // namespace

// A window may delete a widget, the widget's window or what the widget holds from inside the
// widget's own report (click, toggle, answer, focus, text change) - the toolkit guards many of
// these paths with weak pointers - and may drop a scroll area's content it created. Nothing
// may touch a freed object afterwards. Started plainly, the test runs every case in a
// process of its own; there, it runs the case it was started for.
TEST(WidgetsReentrancy, ReceiversDeletingTheirWidgetOrWindow)
{
    if (inner()) {
        runInnerCase();
        return;
    }
    for (const ReentrancyCase &c : kReentrancyCases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.what);
        const HelperResult run
            = runInner("WidgetsReentrancy.ReceiversDeletingTheirWidgetOrWindow", c.name);
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0u) << std::hex << run.exitCode << "\n" << run.output;
        const size_t done = run.output.find("done:");
        std::printf("%-36s exit 0x%08lx %s%s\n", c.name, run.exitCode,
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
        EXPECT_EQ(gdi.kept(), 0);
    }
}
