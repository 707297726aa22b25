#include "toolkit/widgets/moframehittest.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/mowidgetitem.h"

#include "toolkit/widgets/tests/widgettest.h"

namespace {

const MoSize kWindow(640, 480);
const MoMargins kBorder(4, 4, 4, 4);

class FrameHitTest : public WidgetTest
{
};

} // namespace

TEST_F(FrameHitTest, ResizableWindowOf640By480)
{
    const struct
    {
        int x, y, code;
    } cases[] = {
        {2, 2, HTTOPLEFT},         {2, 100, HTLEFT},          {637, 2, HTTOPRIGHT},
        {637, 100, HTRIGHT},       {100, 2, HTTOP},           {2, 477, HTBOTTOMLEFT},
        {630, 470, HTBOTTOMRIGHT}, {626, 466, HTBOTTOMRIGHT}, {625, 470, HTCLIENT},
        {637, 470, HTRIGHT},       {637, 477, HTBOTTOMRIGHT}, {100, 477, HTBOTTOM},
        {100, 100, HTCLIENT},      {4, 4, HTCLIENT},          {3, 4, HTLEFT},
        {639, 479, HTBOTTOMRIGHT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(frameHitTest(nullptr, kWindow, MoPoint(c.x, c.y), kBorder, 0), c.code);
        // Without the resizable attribute there is no border.
        EXPECT_EQ(frameHitTest(nullptr, kWindow, MoPoint(c.x, c.y), MoMargins(), 0), HTCLIENT);
    }
    EXPECT_EQ(frameHitTest(nullptr, kWindow, MoPoint(100, 10), kBorder, 30), HTCAPTION);
    EXPECT_EQ(frameHitTest(nullptr, kWindow, MoPoint(100, 34), kBorder, 30), HTCLIENT);
}

TEST_F(FrameHitTest, MaximisedWindowIsClientEverywhere)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"hit test", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr) << "no X display?";
    ShowWindow(window, SW_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(window));
    for (const MoPoint &p :
         {MoPoint(2, 2), MoPoint(637, 100), MoPoint(630, 470), MoPoint(100, 477)})
        EXPECT_EQ(frameHitTest(window, kWindow, p, kBorder, 0), HTCLIENT);
    ShowWindow(window, SW_RESTORE);
    EXPECT_EQ(frameHitTest(window, kWindow, MoPoint(2, 2), kBorder, 0), HTTOPLEFT);
    DestroyWindow(window);
}

TEST_F(FrameHitTest, DragAreaOfTheNearestDecidingWidget)
{
    MoWidgetItem window;
    window.setDragMode(MoWidgetItem::CaptionArea);
    auto *panel = new MoWidgetItem(&window);
    panel->setDragMode(MoWidgetItem::Transparent);
    auto *plain = new MoGraphicsItem(panel);
    auto *label = new MoLabel(&window);
    EXPECT_EQ(dragAreaAt(&window), MoWidgetItem::CaptionArea);
    EXPECT_EQ(dragAreaAt(panel), MoWidgetItem::CaptionArea);
    EXPECT_EQ(dragAreaAt(plain), MoWidgetItem::CaptionArea);
    EXPECT_EQ(dragAreaAt(label), MoWidgetItem::ClientArea);
    EXPECT_EQ(dragAreaAt(nullptr), MoWidgetItem::ClientArea);
    MoGraphicsItem loose;
    EXPECT_EQ(dragAreaAt(&loose), MoWidgetItem::ClientArea);
}
