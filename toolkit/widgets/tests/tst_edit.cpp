// The edit field: its items, the caret and the clipboard, and the edit driven through a real
// window on the X display by real key, character and mouse messages, with Wine's real
// clipboard shared with another process (helper_clipboard).
#include "toolkit/core/modefaultsceneeventhandler.h"
#include "toolkit/core/modefaultvieweventhandler.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/widgets/mocharformat.h"
#include "toolkit/widgets/moclipboard.h"
#include "toolkit/widgets/moediteventlistener.h"
#include "toolkit/widgets/mographicsedittext.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/moinputfocuspainter.h"
#include "toolkit/widgets/molineedit.h"
#include "toolkit/widgets/moloadimage.h"
#include "toolkit/widgets/monumwidthdocvalidater.h"
#include "toolkit/widgets/mosimpleedit.h"
#include "toolkit/widgets/mosimpleediteventhandler.h"
#include "toolkit/widgets/motextdocument.h"
#include "toolkit/widgets/motextlayoutengine.h"

#include "tests/support/ui/screenshot.h"
#include "toolkit/widgets/tests/widgettest.h"

#include "base/chandle.h"
#include "tests/support/helperprocess.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string narrow(const MoString &text)
{
    std::string out;
    for (int i = 0; i < text.size(); ++i) {
        const wchar_t c = text.utf16()[i];
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

// The characters the edit's handler was given (recorded before it runs).
std::vector<int> s_chars;

void recordChar(MoGraphicsItem *, MoEvent *event)
{
    s_chars.push_back(static_cast<MoCharEvent *>(event)->character());
}

// A window listening to an edit's changes through its signal table.
class EditWatcher : public MoTrackable
{
public:
    std::vector<std::string> events;

    void onEdit(MoGraphicsItem *item, MoEvent *event)
    {
        const MoTextEditEvent *edit = static_cast<MoTextEditEvent *>(event);
        const int length = static_cast<MoSimpleEdit *>(item)->document()->length();
        events.push_back(std::to_string(edit->kind()) + ":" + static_cast<char>(edit->character())
                         + ":" + std::to_string(length));
    }
};

class EditItemsTest : public WidgetTest
{
};

} // namespace

TEST_F(EditItemsTest, ANewEditIsTheEditBoxAroundATextItemThatOwnsItsDocument)
{
    MoSimpleEdit edit;
    EXPECT_EQ(edit.name(), MoString(L"SimpleEdit"));
    EXPECT_EQ(edit.boundingRect(), MoRectF(0, 0, 102, 23));
    EXPECT_EQ(edit.focusPolicy(), 11);
    MoGraphicsFrameItem *frame = edit.background();
    EXPECT_EQ(frame->margins(), MoMargins(6, 6, 6, 6));
    EXPECT_EQ(frame->currentImage().serialId(),
              loadImage(MoUrl("mogui:edit_normal.png")).serialId());
    frame->setFocused(true);
    EXPECT_EQ(frame->currentImage().serialId(),
              loadImage(MoUrl("mogui:edit_focus.png")).serialId());

    MoGraphicsEditText *text = edit.textItem();
    EXPECT_EQ(text->name(), MoString(L"text"));
    EXPECT_EQ(text->parentItem(), &edit);
    EXPECT_EQ(text->geometry(), MoRectF(2, 2, 98, 19));
    EXPECT_TRUE(text->testFlag(MoGraphicsItem::ItemClipsToShape));
    EXPECT_EQ(text->scrollOffset(), MoPoint(0, 0));
    EXPECT_EQ(edit.eventHandler()->classInfo(), MoSimpleEditEventHandler::staticClassInfo());

    MoLineEdit line;
    EXPECT_TRUE(line.classInfo()->inherits(MoSimpleEdit::staticClassInfo()));
    EXPECT_EQ(line.classInfo()->name(), MoString(L"MoLineEdit"));
}

TEST_F(EditItemsTest, WindowsHearOfEveryCharacterAfterItsChange)
{
    MoGraphicsScene scene;
    MoSimpleEdit edit;
    scene.addItem(&edit);
    EditWatcher window;
    ASSERT_NE(edit.eventSignalDispatch(), nullptr);
    edit.eventSignalDispatch()->connect(MoTextEditEvent::staticClassInfo(), &window,
                                        &EditWatcher::onEdit);
    MoTextDocument *document = edit.document();
    document->addListener(new MoNumWidthDocValidater(document, 3));
    EXPECT_EQ(document->insertText(MoString(L"ab宽c"), 0), 3); // the wide character is refused
    document->removeChar(0);
    document->clear();
    EXPECT_EQ(window.events,
              (std::vector<std::string> {"1:a:1", "1:b:2", "1:c:3", "2:a:2", "2:c:1", "2:b:0"}));
    scene.removeItem(&edit);
}

TEST_F(EditItemsTest, TheTextIsPaintedShiftedWithTheCaretAndATranslucentSelectionOverIt)
{
    MoGraphicsScene scene;
    MoSimpleEdit edit;
    scene.addItem(&edit);
    scene.setFocusItem(&edit, MoGraphicsSceneInterface::OtherFocusReason);
    ASSERT_TRUE(edit.hasFocus());
    edit.setText(MoString(L"abcdef"));
    MoTextDocument *document = edit.document();
    document->anchor().setPosition(2);
    MoGraphicsEditText *text = edit.textItem();
    text->setScrollX(-5);
    MoInputFocusPainter *caret = MoInputFocusPainter::instance();
    caret->setBlinking(true);

    const auto paint = [&] {
        RecordingEngine engine;
        MoPainter painter(&engine);
        text->paint(&painter, nullptr);
        return engine.calls;
    };
    const std::vector<std::string> calls = paint();
    ASSERT_EQ(calls.size(), 3u);
    const MoSizeF size = document->charRunFormat(0)->measure(MoString(L"abcdef"));
    EXPECT_EQ(calls[0], "text " + rectText(MoRectF(-5, 0, size.width(), size.height())));
    EXPECT_EQ(calls[1], "line");
    MoPointF from, to, anchorTop, anchorBottom;
    text->layoutEngine()->caretLine(*document, text->boundingRect(), document->cursor(), &from,
                                    &to);
    text->layoutEngine()->caretLine(*document, text->boundingRect(), document->anchor(), &anchorTop,
                                    &anchorBottom);
    const MoRectF band(anchorTop.x() - 5, anchorTop.y(), from.x() - anchorTop.x() + 1,
                       to.y() - from.y() + 1);
    EXPECT_EQ(calls[2], "fill " + rectText(band) + " #40000097");
    // A second paint in the same blink period draws no caret.
    EXPECT_EQ(paint(), (std::vector<std::string> {calls[0], calls[2]}));
    scene.removeItem(&edit);
}

TEST_F(EditItemsTest, ClipboardDataIsReadUpToItsNulButNeverPastItsSize)
{
    // The data ends where an inaccessible page begins: reading one unit too far faults.
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    char *base = static_cast<char *>(
        VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(base, nullptr);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(base + page, page, PAGE_NOACCESS, &old));

    wchar_t *units = reinterpret_cast<wchar_t *>(base + page) - 3;
    memcpy(units, L"abc", 3 * sizeof(wchar_t));
    EXPECT_EQ(MoClipboard::textFromData(CF_UNICODETEXT, units, 3 * sizeof(wchar_t)),
              MoString(L"abc"));
    units[1] = L'\0';
    EXPECT_EQ(MoClipboard::textFromData(CF_UNICODETEXT, units, 3 * sizeof(wchar_t)),
              MoString(L"a"));
    // An odd byte count reads whole units only.
    EXPECT_EQ(MoClipboard::textFromData(CF_UNICODETEXT, units + 2, 3), MoString(L"c"));

    char *bytes = base + page - 4;
    memcpy(bytes, "\xd6\xd0xy", 4); // "中" in code page 936, then two letters, no NUL
    EXPECT_EQ(MoClipboard::textFromData(CF_TEXT, bytes, 4), MoString(L"中xy"));
    EXPECT_EQ(MoClipboard::textFromData(CF_TEXT, nullptr, 4), MoString());
    VirtualFree(base, 0, MEM_RELEASE);
}

TEST_F(EditItemsTest, TheClipboardGivesBackItsTextAndFailsForAPicture)
{
    MoClipboard *clipboard = MoClipboard::instance();
    ASSERT_NE(clipboard, nullptr);
    ASSERT_NE(clipboard->window(), nullptr);
    EXPECT_EQ(clipboard->setText(MoString(L"路径 C:\\KeloTavi")), 0);
    MoString text;
    EXPECT_EQ(clipboard->text(&text), 0);
    EXPECT_EQ(text, MoString(L"路径 C:\\KeloTavi"));
    EXPECT_EQ(clipboardText(0), text);
    EXPECT_EQ(clipboardText(1), MoString());
    EXPECT_FALSE(setClipboardText(MoString(L"x"), 1));

    // An empty text only empties the clipboard.
    EXPECT_EQ(clipboard->setText(MoString()), 0);
    text = MoString(L"kept");
    EXPECT_EQ(clipboard->text(&text), 1);
    EXPECT_EQ(text, MoString(L"kept"));

    // Only a picture: failure, and the clipboard is closed again.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    ASSERT_NE(SetClipboardData(CF_BITMAP, bitmap), nullptr);
    CloseClipboard();
    EXPECT_EQ(clipboard->text(&text), 1);
    EXPECT_EQ(text, MoString(L"kept"));
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    EXPECT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
}

namespace {

// Out of the way of the other tests' windows, which run at the same time on the display.
constexpr int kLeft = 1100;
constexpr int kTop = 950;
constexpr int kWidth = 150;
constexpr int kHeight = 50;
constexpr int kEditX = 20;
constexpr int kEditY = 14;

// Counts the repaints asked of the scene.
class CountingScene : public MoGraphicsScene
{
public:
    int updates = 0;

    void update(const MoRectF &rect) override
    {
        ++updates;
        MoGraphicsScene::update(rect);
    }
};

// Hears the caret's blink timer after the caret painter did: notes the phase the next caret
// paint will take.
class BlinkWatcher : public MoTrackable
{
public:
    int ticks = 0;
    bool nextHidden = false;

    void onTick()
    {
        ++ticks;
        nextHidden = MoInputFocusPainter::instance()->isHiddenPhase();
    }
};

// One step of typing: a character as an input method sends it, or a key pressed with
// modifiers; the key's own character, if any, is made by TranslateMessage.
struct Step
{
    enum Kind { Text, Key };
    Kind kind;
    std::wstring text;
    int vk;
    bool shift;
    bool ctrl;
};

Step chars(const wchar_t *t)
{
    return {Step::Text, t, 0, false, false};
}
Step key(int vk, bool shift = false, bool ctrl = false)
{
    return {Step::Key, L"", vk, shift, ctrl};
}
Step shiftKey(int vk)
{
    return key(vk, true, false);
}
Step ctrlKey(int vk)
{
    return key(vk, false, true);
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

// Starts helper_clipboard with the arguments.
CProcess startClipboardHelper(const std::wstring &arguments)
{
    CProcess process = startHelper(besideTest(L"helper_clipboard.exe"), arguments);
    if (!process.isValid())
        ADD_FAILURE() << "helper_clipboard did not start: " << GetLastError();
    return process;
}

// Waits for the helper while this thread goes on dispatching (the clipboard viewer's
// window lives here); its exit code.
DWORD finishHelper(const CProcess &helper)
{
    if (!helper.isValid())
        return 99;
    const HANDLE process = helper.process.get();
    EXPECT_TRUE(pumpUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }));
    DWORD code = 99;
    GetExitCodeProcess(process, &code);
    return code;
}

DWORD runHelper(const std::wstring &arguments)
{
    return finishHelper(startClipboardHelper(arguments));
}

// The clipboard's text as another process reads it.
std::wstring clipboardSeenByAnotherProcess()
{
    const TempFolder folder(L"kt_clipboard");
    const std::wstring path = folder / L"clipboard.txt";
    EXPECT_EQ(runHelper(L"get \"" + path + L"\""), 0u);
    const std::string bytes = readFile(path);
    return std::wstring(reinterpret_cast<const wchar_t *>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

// An edit at (kEditX, kEditY) in a window at (kLeft, kTop), with the default handlers, focused
// by a click.
class EditWindowTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        s_chars.clear();
        scene.setEventHandler(new MoDefaultSceneEventHandler(&scene));
        view.setEventHandler(new MoDefaultViewEventHandler(&view));
        scene.addItem(&edit);
        edit.setPos(kEditX, kEditY);
        edit.eventHandler()->addEventHook(MoCharEvent::staticClassInfo(), &recordChar);
        view.show(SW_SHOWNOACTIVATE, MoRect(kLeft, kTop, kWidth, kHeight));
        hwnd = view.window()->hwnd();
        ASSERT_NE(hwnd, nullptr) << "an X display is needed";
        // Above any window another test shows meanwhile, for the screen reads.
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        MoInputFocusPainter::instance()->blinkTimer().timeout.connect(&watcher,
                                                                      &BlinkWatcher::onTick);
        click(kEditX + 50, kEditY + 10);
        ASSERT_TRUE(edit.hasFocus());
    }
    void TearDown() override
    {
        MoInputFocusPainter::instance()->blinkTimer().timeout.disconnect(&watcher);
        scene.removeItem(&edit);
        setModifiers(false, false);
    }

    void post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        PostMessageW(hwnd, message, wParam, lParam);
        dispatchQueuedMessages();
    }
    void click(int x, int y)
    {
        post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        post(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    static LPARAM keyData(int vk, bool up)
    {
        const LPARAM scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
        return 1 | (scan << 16) | (up ? 0xC0000000 : 0);
    }
    void run(const Step &step)
    {
        if (step.kind == Step::Text) {
            for (wchar_t c : step.text)
                post(WM_CHAR, c, 1);
            return;
        }
        setModifiers(step.shift, step.ctrl);
        post(WM_KEYDOWN, step.vk, keyData(step.vk, false));
        post(WM_KEYUP, step.vk, keyData(step.vk, true));
        setModifiers(false, false);
    }
    void run(const std::vector<Step> &steps)
    {
        for (const Step &step : steps)
            run(step);
    }
    // Straight into the window procedure, with nothing else dispatched meanwhile.
    void send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        SendMessageW(hwnd, message, wParam, lParam);
    }

    int cursor() { return edit.document()->cursor().position(); }
    int anchor() { return edit.document()->anchor().position(); }

    // The caret's top (or bottom) point in the edit, scrolled as drawn.
    MoPoint caretInEdit(bool bottomPoint = false) const
    {
        const MoGraphicsEditText *text = edit.textItem();
        MoPointF top, bottom;
        text->layoutEngine()->cursorLine(*text->document(), text->boundingRect(), &top, &bottom);
        const MoPointF point = bottomPoint ? bottom : top;
        return text->mapToParent(point + MoPointF(text->scrollOffset().x(), 0)).toPoint();
    }
    // Raised above any window another test shows meanwhile, before every read.
    ScreenShot captureEdit() const
    {
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return ScreenShot(kLeft + kEditX, kTop + kEditY, 102, 23);
    }
    // Every pixel of the caret's column but its ends is dark.
    bool caretColumnIsDark(const ScreenShot &shot, int x) const
    {
        const int bottom = std::min(caretInEdit(true).y(), 22);
        for (int y = caretInEdit().y() + 1; y < bottom; ++y) {
            const uint32_t p = shot.pixel(x, y);
            if (((p >> 16) & 0xFF) > 0x60 || ((p >> 8) & 0xFF) > 0x60 || (p & 0xFF) > 0x60)
                return false;
        }
        return true;
    }

    // Waits for the caret paint that follows the last change or tick; false when the next
    // tick came first.
    bool waitForCaretPaint()
    {
        const int ticks = watcher.ticks;
        const MoInputFocusPainter *caret = MoInputFocusPainter::instance();
        EXPECT_TRUE(pumpUntil([&] { return caret->pending() == 0 || watcher.ticks != ticks; }));
        return caret->pending() == 0 && watcher.ticks == ticks;
    }
    // Waits for the screen to show the caret as the last caret paint left it (drawn or
    // not); false when the next tick came first. A screen that shows otherwise fails.
    bool screenShowsCaret(bool drawn, const char *picture = nullptr)
    {
        const int ticks = watcher.ticks;
        const int x = caretInEdit().x();
        bool onScreen = !drawn;
        pumpUntil([&] {
            const ScreenShot shot = captureEdit();
            onScreen = caretColumnIsDark(shot, x);
            if (onScreen == drawn && picture)
                shot.save(picture);
            return onScreen == drawn || watcher.ticks != ticks;
        });
        if (watcher.ticks != ticks)
            return false;
        EXPECT_EQ(onScreen, drawn) << "the caret's column at " << x;
        return onScreen == drawn;
    }
    // Until the blink timer ticked after the tick counted as `after`.
    void waitForTickAfter(int after)
    {
        ASSERT_TRUE(pumpUntil([&] { return watcher.ticks > after; })) << "the blink timer stopped";
    }

    CountingScene scene;
    MoGraphicsView view {&scene, nullptr, nullptr};
    MoSimpleEdit edit;
    BlinkWatcher watcher;
    HWND hwnd = nullptr;
};

} // namespace

TEST_F(EditWindowTest, KeysAndCharactersEditTheText)
{
    struct Case
    {
        const char *name;
        const wchar_t *initial;
        std::vector<Step> steps;
        const char *expected;
        int cursor;
        int anchor;
    };
    const Case cases[] = {
        {"typing over a selection made leftwards",
         L"abcdef",
         {shiftKey(VK_LEFT), shiftKey(VK_LEFT), shiftKey(VK_LEFT), chars(L"X")},
         "abcX",
         4,
         4},
        {"typing over a selection made rightwards",
         L"abcdef",
         {key(VK_HOME), shiftKey(VK_RIGHT), shiftKey(VK_RIGHT), chars(L"X")},
         "Xcdef",
         1,
         1},
        {"typing in the middle",
         L"abcd",
         {key(VK_LEFT), key(VK_LEFT), chars(L"xy")},
         "abxycd",
         4,
         4},
        {"Backspace at 0 changes nothing", L"abc", {key(VK_HOME), key(VK_BACK)}, "abc", 0, 0},
        {"Backspace removes the character before the cursor",
         L"abc",
         {key(VK_LEFT), key(VK_BACK)},
         "ac",
         1,
         1},
        {"Backspace removes a selection",
         L"abcdef",
         {shiftKey(VK_LEFT), shiftKey(VK_LEFT), key(VK_BACK)},
         "abcd",
         4,
         4},
        {"Tab and Enter insert nothing", L"abc", {key(VK_TAB), key(VK_RETURN)}, "abc", 3, 3},
        {"Escape inserts nothing", L"abc", {key(VK_ESCAPE)}, "abc", 3, 3},
        {"Shift+Left extends a selection",
         L"abcdef",
         {shiftKey(VK_LEFT), shiftKey(VK_LEFT), shiftKey(VK_LEFT)},
         "abcdef",
         3,
         6},
        {"Left collapses a selection to its left end",
         L"abcdef",
         {key(VK_HOME), shiftKey(VK_RIGHT), shiftKey(VK_RIGHT), key(VK_LEFT)},
         "abcdef",
         0,
         0},
        {"Right collapses a selection to its right end",
         L"abcdef",
         {shiftKey(VK_LEFT), shiftKey(VK_LEFT), key(VK_RIGHT)},
         "abcdef",
         6,
         6},
        {"Delete removes the character at the cursor",
         L"abc",
         {key(VK_HOME), key(VK_DELETE)},
         "bc",
         0,
         0},
        {"Delete at the end changes nothing", L"abc", {key(VK_DELETE)}, "abc", 3, 3},
        {"Delete removes a selection",
         L"abcdef",
         {shiftKey(VK_LEFT), shiftKey(VK_LEFT), key(VK_DELETE)},
         "abcd",
         4,
         4},
        {"Ctrl+A selects all, typing replaces it", L"abc", {ctrlKey('A'), chars(L"Z")}, "Z", 1, 1},
        {"Ctrl+Left and Ctrl+Right go by words",
         L"ab cd ef",
         {ctrlKey(VK_LEFT), ctrlKey(VK_LEFT), ctrlKey(VK_RIGHT)},
         "ab cd ef",
         6,
         6},
        {"End and Home", L"abc", {key(VK_HOME), key(VK_END)}, "abc", 3, 3},
        {"Ctrl with a letter types nothing", L"abc", {ctrlKey('B')}, "abc", 3, 3},
    };
    for (const Case &c : cases) {
        edit.setText(MoString(c.initial));
        s_chars.clear();
        run(c.steps);
        EXPECT_EQ(narrow(edit.text()), c.expected) << c.name;
        EXPECT_EQ(cursor(), c.cursor) << c.name;
        EXPECT_EQ(anchor(), c.anchor) << c.name;
    }
    // The keys that type nothing did make their characters, and the edit refused them.
    edit.setText(MoString(L"abc"));
    s_chars.clear();
    run({key(VK_TAB), key(VK_RETURN), key(VK_ESCAPE), ctrlKey('B')});
    EXPECT_EQ(s_chars, (std::vector<int> {9, 13, 27, 2}));
    EXPECT_EQ(narrow(edit.text()), "abc");
    EXPECT_TRUE(edit.hasFocus()) << "Tab leaves the focus in the edit";
}

TEST_F(EditWindowTest, DeleteAtTheCursorRepaintsAtOnceAndBackspaceAtZeroDoesNot)
{
    edit.setText(MoString(L"abc"));
    run(key(VK_HOME));
    int before = scene.updates;
    send(WM_KEYDOWN, VK_BACK, keyData(VK_BACK, false));
    send(WM_CHAR, VK_BACK, keyData(VK_BACK, false));
    EXPECT_EQ(scene.updates, before) << "Backspace at 0";
    EXPECT_EQ(narrow(edit.text()), "abc");

    send(WM_KEYDOWN, VK_DELETE, keyData(VK_DELETE, false));
    EXPECT_EQ(narrow(edit.text()), "bc");
    EXPECT_EQ(cursor(), 0);
    EXPECT_GT(scene.updates, before) << "Delete with no selection";
}

TEST_F(EditWindowTest, MousePressesPlaceTheCursorAndSelect)
{
    edit.setText(MoString(L"abcdef"));
    const MoTextDocument *document = edit.document();
    const MoCharFormat *format = document->charRunFormat(0);
    // Window x of the boundary after the first n characters.
    const auto boundary = [&](int n) {
        return kEditX + 2 + static_cast<int>(format->measure(document->textRange(0, n)).width());
    };
    const int y = kEditY + 10;
    click(boundary(2) - 1, y);
    EXPECT_EQ(cursor(), 2);
    EXPECT_EQ(anchor(), 2);

    // A drag selects.
    post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(boundary(1) - 1, y));
    post(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(boundary(4) - 1, y));
    post(WM_LBUTTONUP, 0, MAKELPARAM(boundary(4) - 1, y));
    EXPECT_EQ(cursor(), 4);
    EXPECT_EQ(anchor(), 1);

    // A press at the cursor's own position keeps the selection.
    click(boundary(4) - 1, y);
    EXPECT_EQ(cursor(), 4);
    EXPECT_EQ(anchor(), 1);

    // A double click selects all.
    post(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(boundary(3) - 1, y));
    post(WM_LBUTTONUP, 0, MAKELPARAM(boundary(3) - 1, y));
    EXPECT_EQ(cursor(), 6);
    EXPECT_EQ(anchor(), 0);
}

TEST_F(EditWindowTest, TypingPastTheRightEdgeKeepsTheCaretOnePixelInsideAndHomeScrollsBack)
{
    const MoGraphicsEditText *text = edit.textItem();
    const int right = static_cast<int>(text->pos().x() + text->size().width()); // 100
    int typed = 0;
    while (caretInEdit().x() - text->scrollOffset().x() < right + 20 && typed < 200) {
        run(chars(L"W"));
        ++typed;
    }
    ASSERT_LT(typed, 200) << "the text never reached the right edge";
    EXPECT_LT(text->scrollOffset().x(), 0);
    EXPECT_EQ(caretInEdit().x(), right - 1);

    // The screen shows it there (at the first caret paint that draws it and is not overtaken
    // by the next tick).
    const MoInputFocusPainter *caret = MoInputFocusPainter::instance();
    bool seen = false;
    for (int i = 0; i < 40 && !seen; ++i) {
        if (waitForCaretPaint() && caret->isHiddenPhase())
            seen = screenShowsCaret(true, "edit_caret_right.png");
        if (!seen)
            waitForTickAfter(watcher.ticks);
    }
    EXPECT_TRUE(seen) << "the caret at the right edge was never seen on the screen";

    run(key(VK_HOME));
    EXPECT_EQ(cursor(), 0);
    EXPECT_EQ(text->scrollOffset().x(), 0);
    EXPECT_EQ(caretInEdit().x(), static_cast<int>(text->pos().x()) + 1);

    // End: the caret goes back one pixel inside the right edge.
    run(key(VK_END));
    EXPECT_EQ(caretInEdit().x(), right - 1);
}

TEST_F(EditWindowTest, TheCaretBlinksEvery600MsOfTheToolkitsTimerWhileTheEditHasFocus)
{
    run(chars(L"abc"));
    const MoInputFocusPainter *caret = MoInputFocusPainter::instance();
    EXPECT_EQ(caret->focusedItem(), &edit);
    ASSERT_TRUE(caret->blinkTimer().isActive());
    EXPECT_EQ(caret->blinkTimer().interval(), 600);

    // The change shows the caret at the next paint.
    if (waitForCaretPaint()) {
        EXPECT_TRUE(caret->isHiddenPhase()) << "the caret paint after the change drew no caret";
        screenShowsCaret(true, "edit_caret.png");
    }

    // Then every tick of the timer repaints the edit, and each caret paint flips the caret:
    // shown in one period, hidden in the next. At a tick the watcher notes the phase the
    // coming paint takes; when the paint after the previous tick was seen, it flipped.
    int flips = 0;
    int shownSeen = 0;
    int hiddenSeen = 0;
    int previousTick = watcher.ticks;
    bool previousHidden = false;
    bool previousPainted = false;
    for (int round = 0; round < 60 && (flips < 3 || !shownSeen || !hiddenSeen); ++round) {
        waitForTickAfter(previousTick);
        const int tick = watcher.ticks;
        const bool hidden = watcher.nextHidden;
        if (previousPainted && tick == previousTick + 1) {
            EXPECT_NE(hidden, previousHidden) << "two periods in a row with the same caret";
            ++flips;
        }
        const bool painted = waitForCaretPaint();
        if (painted && (hidden ? !hiddenSeen : !shownSeen) && screenShowsCaret(!hidden))
            ++(hidden ? hiddenSeen : shownSeen);
        previousTick = tick;
        previousHidden = hidden;
        previousPainted = painted;
    }
    EXPECT_GE(flips, 3);
    EXPECT_GT(shownSeen, 0) << "the caret was never seen shown after a tick";
    EXPECT_GT(hiddenSeen, 0) << "the caret was never seen hidden after a tick";

    // Losing the focus stops the blinking and leaves the edit without a caret.
    click(kEditX + 120, 5);
    EXPECT_FALSE(edit.hasFocus());
    EXPECT_FALSE(caret->blinkTimer().isActive());
    EXPECT_EQ(caret->focusedItem(), nullptr);
    const int x = caretInEdit().x();
    EXPECT_TRUE(pumpUntil([&] { return !caretColumnIsDark(captureEdit(), x); }));
}

TEST_F(EditWindowTest, CopyCutAndPasteGoThroughTheClipboardOfEveryProcess)
{
    // Ctrl+C without a selection copies the whole text, with one only the selection.
    edit.setText(MoString(L"安装 C:\\Kelo"));
    run(ctrlKey('C'));
    EXPECT_EQ(clipboardSeenByAnotherProcess(), L"安装 C:\\Kelo");
    EXPECT_EQ(edit.text(), MoString(L"安装 C:\\Kelo"));
    run({shiftKey(VK_LEFT), shiftKey(VK_LEFT), ctrlKey('C')});
    EXPECT_EQ(clipboardSeenByAnotherProcess(), L"lo");

    // Ctrl+X without a selection cuts the whole text, with one only the selection.
    run({key(VK_HOME), shiftKey(VK_RIGHT), shiftKey(VK_RIGHT), ctrlKey('X')});
    EXPECT_EQ(clipboardSeenByAnotherProcess(), L"安装");
    EXPECT_EQ(edit.text(), MoString(L" C:\\Kelo"));
    EXPECT_EQ(cursor(), 0);
    run({key(VK_END), ctrlKey('X')});
    EXPECT_EQ(clipboardSeenByAnotherProcess(), L" C:\\Kelo");
    EXPECT_EQ(edit.text(), MoString());
    EXPECT_EQ(cursor(), 0);

    // Text another process put there, as UTF-16 and as ANSI (code page 936) only.
    ASSERT_EQ(runHelper(L"put \"路径ab\""), 0u);
    edit.setText(MoString(L"xy"));
    run({key(VK_LEFT), ctrlKey('V')});
    EXPECT_EQ(edit.text(), MoString(L"x路径aby"));
    EXPECT_EQ(cursor(), 5);
    ASSERT_EQ(runHelper(L"putansi \"中文q\""), 0u);
    run({key(VK_HOME), shiftKey(VK_RIGHT), ctrlKey('V')}); // replaces the selection
    EXPECT_EQ(edit.text(), MoString(L"中文q路径aby"));
    EXPECT_EQ(cursor(), 3);
    EXPECT_EQ(anchor(), 3);
}

TEST_F(EditWindowTest, APastePartlyRefusedByTheWidthValidatorPutsTheCursorAfterWhatWasAccepted)
{
    MoTextDocument *document = edit.document();
    document->addListener(new MoNumWidthDocValidater(document, 6));
    run(chars(L"ab"));
    ASSERT_EQ(MoClipboard::instance()->setText(MoString(L"宽x宽yz")), 0);
    run({key(VK_LEFT), ctrlKey('V')});
    // 2 + 2 + 1 fits, the second wide character would make 7, "y" fills the limit, "z" is over.
    EXPECT_EQ(edit.text(), MoString(L"a宽xyb"));
    EXPECT_EQ(cursor(), 4);
    EXPECT_EQ(anchor(), 4);
    run(chars(L"q"));
    EXPECT_EQ(edit.text(), MoString(L"a宽xyb"));
}

TEST_F(EditWindowTest, ACutWhoseCopyFailsLeavesTheText)
{
    ASSERT_EQ(runHelper(L"put before"), 0u);
    edit.setText(MoString(L"keep me"));
    run({shiftKey(VK_LEFT), shiftKey(VK_LEFT)});

    // Another process holds the clipboard open.
    const std::wstring ready = L"kt_edit_clipboard_ready_" + std::to_wstring(GetCurrentProcessId());
    const std::wstring release
        = L"kt_edit_clipboard_release_" + std::to_wstring(GetCurrentProcessId());
    const CHandle readyEvent(CreateEventW(nullptr, TRUE, FALSE, ready.c_str()));
    const CHandle releaseEvent(CreateEventW(nullptr, TRUE, FALSE, release.c_str()));
    const CProcess holder = startClipboardHelper(L"hold " + ready + L" " + release);
    ASSERT_TRUE(holder.isValid());
    EXPECT_TRUE(
        pumpUntil([&] { return WaitForSingleObject(readyEvent.get(), 0) == WAIT_OBJECT_0; }));

    run(ctrlKey('X'));
    EXPECT_EQ(edit.text(), MoString(L"keep me"));
    EXPECT_EQ(cursor(), 5);
    EXPECT_EQ(anchor(), 7);
    run({key(VK_END), ctrlKey('X')});
    EXPECT_EQ(edit.text(), MoString(L"keep me"));
    run(ctrlKey('C'));

    SetEvent(releaseEvent.get());
    EXPECT_EQ(finishHelper(holder), 0u);
    EXPECT_EQ(clipboardSeenByAnotherProcess(), L"before");
}
