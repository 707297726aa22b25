// The title bar on real frame windows: its parts and buttons per window kind, the caption
// and drag areas of the hit test, and the buttons' clicks acting on the native window.
#include "toolkit/core/moclassregistration.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/morowpositioner.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moimagewidget.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/mopushbutton.h"
#include "toolkit/widgets/motitlebar.h"

#include "toolkit/widgets/tests/widgettest.h"

namespace {

const MoClassRegistrar kClasses[] = {&MoWidgetItem::registerClass, &MoFrameWindow::registerClass,
                                     &MoPushButton::registerClass, &MoLabel::registerClass,
                                     &MoImageWidget::registerClass, &MoTitleBar::registerClass};
const MoClassRegistration s_registration(kClasses);

std::string namesOf(const MoGraphicsItem *list)
{
    std::string names;
    for (const MoGraphicsItem *child : list->childItems()) {
        const std::wstring name = child->name().toStdWString();
        names += std::string(name.begin(), name.end()) + (child->isVisible() ? " " : "(hidden) ");
    }
    return names;
}

// The window coordinates of the item's centre.
POINT centreOf(const MoGraphicsItem *item)
{
    const MoRectF r = item->sceneBoundingRect();
    return {static_cast<LONG>(r.x() + r.width() / 2), static_cast<LONG>(r.y() + r.height() / 2)};
}

void click(HWND hwnd, const POINT &p)
{
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

class TitleBarTest : public WidgetTest
{
protected:
    void TearDown() override { delete window; }

    MoFrameWindow *window = nullptr;
};

} // namespace

TEST_F(TitleBarTest, PartsFollowTheWindow)
{
    window = new MoFrameWindow;
    window->setWindowTitle(MoString(L"安装向导"));
    auto *bar = new MoTitleBar(window);
    EXPECT_EQ(bar->window(), window);
    EXPECT_EQ(bar->name(), MoString(L"titlebar"));
    EXPECT_EQ(bar->dragMode(), MoWidgetItem::CaptionArea);
    EXPECT_EQ(bar->caption()->textItem()->text(), MoString(L"安装向导"));
    EXPECT_FALSE(bar->icon()->imageItem() == nullptr) << "mogui:head.png";
    EXPECT_EQ(namesOf(bar->buttonList()), "minimum restore(hidden) maximum closed ");
    // Along the window's top, as wide as the window item; the buttons at its right end.
    EXPECT_EQ(rectText(bar->sceneBoundingRect()), "5,5 630x50");
    const MoRectF close = bar->closeButton()->sceneBoundingRect();
    EXPECT_EQ(close.x() + close.width(), 635);
    EXPECT_EQ(close.y(), 6);
    window->setGeometry(0, 0, 400, 300);
    EXPECT_EQ(rectText(bar->sceneBoundingRect()), "5,5 390x50");

    // A window that cannot be resized gets only the close button; a window set to null
    // is only forgotten.
    MoFrameWindow fixed;
    fixed.setAttribute(MoFrameWindow::Resizable, false);
    auto *fixedBar = new MoTitleBar(&fixed);
    EXPECT_EQ(namesOf(fixedBar->buttonList()), "closed ");
    EXPECT_EQ(fixedBar->minimumButton(), nullptr);
    fixedBar->setWindow(nullptr);
    EXPECT_EQ(fixedBar->window(), nullptr);
    EXPECT_EQ(namesOf(fixedBar->buttonList()), "closed ");
    bar->setWindow(window);
    EXPECT_EQ(namesOf(bar->buttonList()), "minimum restore(hidden) maximum closed ");

    // Put on a window later, the bar takes it.
    auto *late = new MoTitleBar;
    EXPECT_EQ(late->window(), nullptr);
    late->setParentItem(window);
    EXPECT_EQ(late->window(), window);
}

TEST_F(TitleBarTest, ButtonsActOnTheNativeWindow)
{
    window = new MoFrameWindow;
    auto *bar = new MoTitleBar(window);
    window->show(SW_SHOWNOACTIVATE);
    const HWND hwnd = window->winId();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    RECT r = {};
    GetWindowRect(hwnd, &r);
    const auto hitTest = [&](const POINT &p) {
        return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + p.x, r.top + p.y));
    };
    // The bar and its caption drag the window; its buttons are client area.
    EXPECT_EQ(hitTest(centreOf(bar->caption())), HTCAPTION);
    EXPECT_EQ(hitTest({300, 30}), HTCAPTION);
    EXPECT_EQ(hitTest(centreOf(bar->closeButton())), HTCLIENT);
    EXPECT_EQ(hitTest(centreOf(bar->maximumButton())), HTCLIENT);

    click(hwnd, centreOf(bar->maximumButton()));
    EXPECT_TRUE(IsZoomed(hwnd)) << "maximum shows with 3";
    // Nothing swaps maximum for restore: restore is clicked as a shortcut would.
    MoMouseClickedEvent restore(bar->restoreButton());
    window->graphicsView()->sendEventTo(bar->restoreButton(), &restore);
    EXPECT_FALSE(IsZoomed(hwnd)) << "restore shows with 9";
    click(hwnd, centreOf(bar->minimumButton()));
    EXPECT_TRUE(IsIconic(hwnd)) << "minimum shows with 2";
    window->show(SW_RESTORE);
    ASSERT_FALSE(IsIconic(hwnd));
    click(hwnd, centreOf(bar->closeButton()));
    EXPECT_FALSE(IsWindow(hwnd)) << "closed closes";
    EXPECT_EQ(window->winId(), nullptr);
}
