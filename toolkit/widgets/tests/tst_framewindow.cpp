// The frame window: its item tree and stored values, then real layered windows on the X
// display answering WM_NCHITTEST, dragged and resized by real mouse input, maximised,
// closed and opened again, of the tool window kinds, and clicking shortcut items on key
// releases.
#include "toolkit/core/moclassregistration.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/moitemeventhandler.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/mopushbutton.h"

#include "toolkit/widgets/tests/realinput.h"
#include "toolkit/widgets/tests/widgettest.h"

namespace {

const MoClassRegistrar kClasses[] = {&MoWidgetItem::registerClass, &MoFrameWindow::registerClass,
                                     &MoPushButton::registerClass, &MoLabel::registerClass};
const MoClassRegistration s_registration(kClasses);

MoRect windowRect(HWND hwnd)
{
    RECT r = {};
    GetWindowRect(hwnd, &r);
    return MoRect(MoPoint(r.left, r.top), MoPoint(r.right - 1, r.bottom - 1));
}

LRESULT hitTestAt(HWND hwnd, int x, int y)
{
    const MoRect r = windowRect(hwnd);
    return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(r.left() + x, r.top() + y));
}

class FrameWindowTest : public WidgetTest
{
protected:
    void TearDown() override
    {
        delete window;
    }

    // A shown 640 x 480 window; a null handle without an X display.
    HWND showWindow()
    {
        window = new MoFrameWindow;
        window->show(SW_SHOWNOACTIVATE);
        return window->winId();
    }

    MoFrameWindow *window = nullptr;
};

int s_clicks = 0;

void countClick(MoGraphicsItem *, MoEvent *event)
{
    ++s_clicks;
    event->setAccepted(true);
}

} // namespace

TEST_F(FrameWindowTest, ItemTreeAndStoredValues)
{
    window = new MoFrameWindow;
    MoGraphicsItem *full = window->fullContentLayer();
    MoGraphicsItem *container = window->contentContainer();
    MoGraphicsScene *scene = window->graphicsScene();
    ASSERT_EQ(scene->topLevelItems().size(), 1);
    EXPECT_EQ(scene->topLevelItems().first(), full);
    EXPECT_EQ(scene->roleItem(MoGraphicsSceneInterface::FrameWindowRole), window);

    const struct
    {
        MoGraphicsItem *item;
        const wchar_t *name;
        MoGraphicsItem *parent;
        double z;
    } tree[] = {
        {full, L"_fullcontentlayer", nullptr, 0},
        {window->shadowItem(), L"border", full, 1},
        {container, L"contentcontainerlayer", full, 0},
        {window->background(), L"background", container, 1},
        {window, L"window", container, 2},
        {window->popupLayer(), L"popupLayer", container, 3},
    };
    for (const auto &t : tree) {
        SCOPED_TRACE(testing::Message() << t.z);
        EXPECT_EQ(t.item->name(), MoString(t.name));
        EXPECT_EQ(t.item->parentItem(), t.parent);
        EXPECT_EQ(t.item->zValue(), t.z);
    }
    const MoGraphicsMarginsPixmapItem *shadow = window->shadowItem();
    EXPECT_FALSE(shadow->image().isNull()) << "mogui:shadow.png";
    EXPECT_FALSE(shadow->drawsCenter());
    EXPECT_EQ(shadow->margins().left(), 12);
    EXPECT_EQ(window->background()->margins().bottom(), 12);
    EXPECT_EQ(window->background()->backgroundColor().toArgb(), MoColor(143, 201, 151, 245).toArgb());

    EXPECT_EQ(window->windowTitle(), MoString(L"Vortan Engine"));
    EXPECT_EQ(window->windowIcon(), 101);
    EXPECT_EQ(window->windowKind(), 0);
    EXPECT_EQ(window->dragMode(), MoWidgetItem::CaptionArea);
    EXPECT_EQ(window->winId(), nullptr);
    EXPECT_EQ(rectText(window->geometry()), "0,0-639,479");

    // Geometry before the first show: inclusive edges; the layers follow the size.
    window->setGeometry(0, 0, 351, 192);
    EXPECT_EQ(rectText(window->geometry()), "0,0-350,191");
    EXPECT_EQ(rectText(full->geometry()), "0,0 351x192");
    EXPECT_EQ(rectText(container->sceneBoundingRect()), "5,5 341x182");
    EXPECT_EQ(rectText(window->sceneBoundingRect()), "5,5 341x182");
    EXPECT_EQ(rectText(window->popupLayer()->sceneBoundingRect()), "5,5 341x182");
    EXPECT_EQ(rectText(window->background()->sceneBoundingRect()), "5,5 341x182");
    EXPECT_EQ(rectText(shadow->sceneBoundingRect()), "0,0 351x192");
    window->setGeometry(MoRect(30, 40, 200, 100));
    window->resize(MoSize(400, 300));
    EXPECT_EQ(rectText(window->geometry()), "30,40-429,339");

    // Attributes: 160 bits, only 133 (resizable) set at first; other numbers are refused.
    using Attr = MoFrameWindow::Attribute;
    EXPECT_TRUE(window->testAttribute(MoFrameWindow::Resizable));
    for (int n : {0, 31, 32, 55, 159})
        EXPECT_FALSE(window->testAttribute(Attr(n))) << n;
    window->setAttribute(Attr(159));
    window->setAttribute(Attr(32));
    EXPECT_TRUE(window->testAttribute(Attr(159)));
    EXPECT_TRUE(window->testAttribute(Attr(32)));
    EXPECT_FALSE(window->testAttribute(Attr(31)));
    window->setAttribute(Attr(32), false);
    EXPECT_FALSE(window->testAttribute(Attr(32)));
    for (int n : {-1, 160, 1000}) {
        window->setAttribute(Attr(n));
        EXPECT_FALSE(window->testAttribute(Attr(n))) << n;
    }

    MoFrameWindow other;
    const std::wstring path = window->pathName().toStdWString();
    EXPECT_EQ(path[0], L'w');
    EXPECT_NE(path, other.pathName().toStdWString());

    // Shortcuts name items by id: a deleted item is no longer found.
    auto *button = new MoPushButton(window);
    window->setShortcut(VK_F5, button);
    EXPECT_EQ(window->shortcutItem(VK_F5), button);
    EXPECT_EQ(window->shortcutItem(VK_F6), nullptr);
    delete button;
    EXPECT_EQ(window->shortcutItem(VK_F5), nullptr);
}

TEST_F(FrameWindowTest, HitTestOfAResizableWindow)
{
    const HWND hwnd = showWindow();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_THICKFRAME);
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED, WS_EX_LAYERED);
    // WM_GETTEXT answers the accessible name: read the stored text.
    wchar_t title[64] = {};
    InternalGetWindowText(hwnd, title, 64);
    EXPECT_STREQ(title, L"Vortan Engine");

    // Shown centred in the work area, and the stored geometry follows the native window.
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const MoRect r = windowRect(hwnd);
    EXPECT_EQ(r.width(), 640);
    EXPECT_EQ(r.height(), 480);
    EXPECT_EQ(r.left(), (work.left + work.right) / 2 - 320);
    EXPECT_EQ(r.top(), (work.top + work.bottom) / 2 - 240);
    EXPECT_EQ(rectText(window->geometry()), rectText(r));

    // Client widgets (window item coordinates = window coordinates - 5).
    auto *button = new MoPushButton(window);
    button->setGeometry(195, 195, 80, 30);
    auto *label = new MoLabel(window);
    label->setGeometry(295, 95, 60, 20);
    auto *caption = new MoWidgetItem(window);
    caption->setDragMode(MoWidgetItem::CaptionArea);
    caption->setGeometry(395, 95, 100, 100);
    auto *inner = new MoWidgetItem(caption);
    inner->setDragMode(MoWidgetItem::Transparent);
    inner->setGeometry(10, 10, 40, 40);
    auto *client = new MoWidgetItem(caption);
    client->setGeometry(60, 10, 30, 30);

    const struct
    {
        int x, y;
        LRESULT code;
    } cases[] = {
        {2, 2, HTTOPLEFT},       {2, 100, HTLEFT},        {637, 2, HTTOPRIGHT},     {637, 100, HTRIGHT},
        {100, 2, HTTOP},         {2, 477, HTBOTTOMLEFT},  {630, 470, HTBOTTOMRIGHT}, {637, 470, HTRIGHT},
        {100, 477, HTBOTTOM},    {100, 100, HTCAPTION},   {210, 210, HTCLIENT},      {310, 105, HTCLIENT},
        {420, 120, HTCAPTION},   {460, 110, HTCLIENT},    {490, 180, HTCAPTION},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hitTestAt(hwnd, c.x, c.y), c.code) << c.x << "," << c.y;
}

TEST_F(FrameWindowTest, WithoutTheResizableAttributeOnlyCaptionAndClient)
{
    window = new MoFrameWindow;
    window->setAttribute(MoFrameWindow::Resizable, false);
    window->show(SW_SHOWNOACTIVATE);
    const HWND hwnd = window->winId();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
    auto *button = new MoPushButton(window);
    button->setGeometry(0, 0, 100, 100);
    // The outer 5 pixels are the shadow's: no widget there, so client.
    EXPECT_EQ(hitTestAt(hwnd, 2, 2), HTCLIENT);
    EXPECT_EQ(hitTestAt(hwnd, 637, 100), HTCLIENT);
    EXPECT_EQ(hitTestAt(hwnd, 630, 470), HTCAPTION);
    EXPECT_EQ(hitTestAt(hwnd, 50, 50), HTCLIENT);
}

TEST_F(FrameWindowTest, MaximisingDropsMarginClipAndShadowRestoringBringsThemBack)
{
    const HWND hwnd = showWindow();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    MoGraphicsItem *container = window->contentContainer();
    EXPECT_TRUE(container->testFlag(MoGraphicsItem::ItemClipsChildrenToShape));
    EXPECT_NE(container->clipRegion(), nullptr) << "rounded corners";
    EXPECT_TRUE(window->shadowItem()->isVisible());

    window->show(SW_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(hwnd));
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const MoRect maximised = windowRect(hwnd);
    EXPECT_EQ(maximised.width(), work.right - work.left + 4);
    EXPECT_EQ(rectText(window->geometry()), rectText(maximised));
    EXPECT_FALSE(window->shadowItem()->isVisible());
    EXPECT_FALSE(container->testFlag(MoGraphicsItem::ItemClipsChildrenToShape));
    EXPECT_EQ(container->clipRegion(), nullptr);
    EXPECT_EQ(rectText(window->sceneBoundingRect()),
              rectText(MoRectF(0, 0, maximised.width(), maximised.height())));
    // No resize border: the corners drag like the rest of the empty window.
    EXPECT_EQ(hitTestAt(hwnd, 2, 2), HTCAPTION);
    EXPECT_EQ(hitTestAt(hwnd, maximised.width() - 3, maximised.height() - 3), HTCAPTION);

    window->show(SW_RESTORE);
    ASSERT_FALSE(IsZoomed(hwnd));
    EXPECT_TRUE(window->shadowItem()->isVisible());
    EXPECT_TRUE(container->testFlag(MoGraphicsItem::ItemClipsChildrenToShape));
    EXPECT_NE(container->clipRegion(), nullptr);
    EXPECT_EQ(rectText(window->sceneBoundingRect()), "5,5 630x470");
    EXPECT_EQ(hitTestAt(hwnd, 2, 2), HTTOPLEFT);
}

TEST_F(FrameWindowTest, RealMouseDragsAndResizesTheWindow)
{
    const HWND hwnd = showWindow();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    // Other test programs share the display: keep the pointer in the bottom-right quarter,
    // away from their windows, and this window above them.
    window->setGeometry(700, 560, 400, 300);
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const MoRect start = windowRect(hwnd);
    ASSERT_EQ(rectText(start), "700,560-1099,859");

    // A press on the empty window drags it.
    const POINT from = {start.left() + 100, start.top() + 100};
    const MoPoint moved = start.topLeft() + MoPoint(60, 40);
    EXPECT_TRUE(realinput::drag(from, {from.x + 60, from.y + 40},
                                [&] { return windowRect(hwnd).topLeft() == moved; }))
        << rectText(windowRect(hwnd));
    EXPECT_EQ(rectText(window->geometry()), rectText(MoRect(moved, MoSize(400, 300))));

    // The bottom-right corner (reaching 10 pixels into the content) resizes it.
    const MoRect before = windowRect(hwnd);
    const POINT corner = {before.right() - 8, before.bottom() - 8};
    EXPECT_TRUE(realinput::drag(corner, {corner.x + 50, corner.y + 30},
                                [&] { return windowRect(hwnd).size() == MoSize(450, 330); }))
        << rectText(windowRect(hwnd));
    EXPECT_EQ(rectText(window->geometry()), rectText(MoRect(moved, MoSize(450, 330))));
    EXPECT_EQ(rectText(window->fullContentLayer()->geometry()), "0,0 450x330");
    EXPECT_EQ(rectText(window->sceneBoundingRect()), "5,5 440x320");
}

TEST_F(FrameWindowTest, ClosingDeletesTheWindowOnlyWithAttribute55)
{
    auto *kept = new MoFrameWindow;
    kept->show(SW_SHOWNOACTIVATE);
    const HWND keptHwnd = kept->winId();
    ASSERT_NE(keptHwnd, nullptr) << "an X display is needed";
    auto *deleted = new MoFrameWindow;
    deleted->setAttribute(MoFrameWindow::DeleteOnNativeDestroy);
    deleted->show(SW_SHOWNOACTIVATE);
    const HWND deletedHwnd = deleted->winId();
    auto *never = new MoFrameWindow;
    never->setAttribute(MoFrameWindow::DeleteOnNativeDestroy);
    const MoWeakPointer keptAlive(kept), deletedAlive(deleted), neverAlive(never);

    kept->close();
    deleted->close();
    never->close(); // without a native window: at once
    EXPECT_FALSE(IsWindow(keptHwnd));
    EXPECT_FALSE(IsWindow(deletedHwnd));
    EXPECT_EQ(kept->winId(), nullptr);
    EXPECT_FALSE(kept->isVisible());
    EXPECT_TRUE(pumpUntil([&] { return !deletedAlive.isValid() && !neverAlive.isValid(); }));
    EXPECT_TRUE(keptAlive.isValid());
    window = kept;
}

TEST_F(FrameWindowTest, AClosedWindowOpensAgainOnTheNextShow)
{
    const HWND first = showWindow();
    ASSERT_NE(first, nullptr) << "an X display is needed";
    auto *button = new MoPushButton(window);
    button->setPos(100, 100);
    window->setWindowTitle(MoString(L"再次打开"));
    window->close();
    ASSERT_FALSE(IsWindow(first));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window->show(SW_SHOWNOACTIVATE);
        const HWND hwnd = window->winId();
        ASSERT_NE(hwnd, nullptr);
        EXPECT_TRUE(IsWindowVisible(hwnd));
        EXPECT_TRUE(window->isVisible()) << "the close hid the content; the show brings it back";
        wchar_t title[32] = {};
        InternalGetWindowText(hwnd, title, 32);
        EXPECT_STREQ(title, L"再次打开");
        // The new native window answers for the same items: border, empty area, widget.
        EXPECT_EQ(hitTestAt(hwnd, 2, 2), HTTOPLEFT);
        EXPECT_EQ(hitTestAt(hwnd, 300, 300), HTCAPTION);
        EXPECT_EQ(hitTestAt(hwnd, 5 + 110, 5 + 110), HTCLIENT);
        window->close();
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(window->winId(), nullptr);
    }
}

TEST_F(FrameWindowTest, KindsOneAndTwoAreTopmostToolWindows)
{
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        MoFrameWindow shown;
        shown.setWindowKind(kind);
        EXPECT_EQ(shown.windowKind(), kind);
        shown.show(SW_SHOWNOACTIVATE);
        const HWND hwnd = shown.winId();
        ASSERT_NE(hwnd, nullptr) << "an X display is needed";
        const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
        const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        const bool tool = kind != 0;
        EXPECT_EQ((exStyle & WS_EX_TOPMOST) != 0, tool);
        EXPECT_EQ((exStyle & WS_EX_TOOLWINDOW) != 0, tool);
        EXPECT_EQ((exStyle & WS_EX_NOACTIVATE) != 0, tool);
        EXPECT_TRUE(exStyle & WS_EX_LAYERED);
        if (tool) {
            EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
            EXPECT_TRUE(style & WS_POPUP);
        }
    }
}

TEST_F(FrameWindowTest, KeyReleaseClicksTheShortcutItem)
{
    const HWND hwnd = showWindow();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    auto *button = new MoPushButton(window);
    button->eventHandler()->addEventHook(MoMouseClickedEvent::staticClassInfo(), &countClick);
    window->setShortcut('R', button);
    s_clicks = 0;

    BYTE keys[256] = {};
    SetKeyboardState(keys);
    SendMessageW(hwnd, WM_KEYUP, 'R', 0xC0000001);
    EXPECT_EQ(s_clicks, 1);
    SendMessageW(hwnd, WM_KEYUP, 'Q', 0xC0000001);
    EXPECT_EQ(s_clicks, 1) << "no item under that key";
    for (int modifier : {VK_SHIFT, VK_CONTROL}) {
        keys[modifier] = 0x80;
        SetKeyboardState(keys);
        SendMessageW(hwnd, WM_KEYUP, 'R', 0xC0000001);
        keys[modifier] = 0;
        SetKeyboardState(keys);
        EXPECT_EQ(s_clicks, 1) << "with modifier " << modifier;
    }
    button->setEnabled(false);
    SendMessageW(hwnd, WM_KEYUP, 'R', 0xC0000001);
    EXPECT_EQ(s_clicks, 1) << "a disabled item";
}
