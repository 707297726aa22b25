#include "toolkit/core/mocolor.h"
#include "toolkit/core/mogdiplus.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/core/tests/paintsurface.h"

#include "tests/support/ui/windowtesting.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

// What the toolkit writes as debug output while the object lives.
class DebugCapture
{
public:
    DebugCapture() : m_old(std::wcout.rdbuf(m_text.rdbuf())) {}
    ~DebugCapture() { std::wcout.rdbuf(m_old); }
    std::wstring text() const { return m_text.str(); }

private:
    std::wstringstream m_text;
    std::wstreambuf *m_old;
};

MoVector<MoRectF> rects(std::initializer_list<MoRectF> list)
{
    MoVector<MoRectF> result;
    for (const MoRectF &rect : list)
        result.append(rect);
    return result;
}

class GraphicsViewTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(moGdiplusStartup()); }
    void TearDown() override { moGdiplusShutdown(); }
};

} // namespace

TEST(GraphicsViewMapping, AspectModesScaleTheSceneRectIntoTheViewport)
{
    struct Case {
        MoGraphicsView::AspectMode mode;
        double sx;
        double sy;
    };
    // Scene 200 x 100 into a 400 x 400 viewport: 2 by 4.
    for (const Case &c : {Case{MoGraphicsView::KeepAspect, 2, 2}, Case{MoGraphicsView::KeepAspectByExpanding, 4, 4},
                          Case{MoGraphicsView::Stretch, 2, 4}}) {
        MoGraphicsView view;
        view.setAspectMode(c.mode);
        view.setSceneRect(MoRectF(0, 0, 200, 100));
        view.setViewportRect(MoRectF(10, 20, 400, 400));
        EXPECT_EQ(view.viewFlags() & 0x3, 0u) << c.mode;

        const auto toWindow = [&](double x, double y) {
            const MoPointF local = view.mapFromScene(MoPointF(x, y));
            return view.sceneToView(MoPoint(static_cast<int>(local.x()), static_cast<int>(local.y())));
        };
        EXPECT_EQ(toWindow(0, 0), MoPoint(10, 20)) << c.mode;
        EXPECT_EQ(toWindow(50, 25), MoPoint(10 + static_cast<int>(50 * c.sx), 20 + static_cast<int>(25 * c.sy)))
            << c.mode;
        // And back from the window.
        EXPECT_EQ(view.mapToScene(view.viewToScene(MoPoint(10 + static_cast<int>(100 * c.sx), 20))), MoPoint(100, 0))
            << c.mode;
        const MoRectF shown = view.sceneRectToView(view.mapRectFromScene(MoRectF(0, 0, 200, 100)));
        EXPECT_DOUBLE_EQ(shown.width(), 200 * c.sx) << c.mode;
        EXPECT_DOUBLE_EQ(shown.height(), 100 * c.sy) << c.mode;
    }
}

TEST(GraphicsViewMapping, IdentityUntilBothRectsAreSet)
{
    MoGraphicsView view;
    EXPECT_EQ(view.viewFlags(), 0x3u);
    view.setViewportRect(MoRectF(10, 20, 400, 400));
    EXPECT_EQ(view.viewFlags(), 0x3u) << "a null scene rect leaves the transforms";
    EXPECT_EQ(view.viewToScene(MoPoint(15, 25)), MoPoint(15, 25));
    EXPECT_EQ(view.mapToScene(MoPoint(15, 25)), MoPoint(15, 25));
    EXPECT_EQ(MoGraphicsView::mapToGlobal(&view, MoPoint(3, 4)), MoPoint(3, 4)) << "no window";
    EXPECT_EQ(MoGraphicsView::mapToGlobal(nullptr, MoPoint(3, 4)), MoPoint(3, 4));
}

TEST(GraphicsViewUpdates, FlushedRectsInsideTheViewportAreUnitedUntilThePaint)
{
    MoGraphicsScene scene;
    MoWindow window; // never shown: no native window, so only the view's bookkeeping shows
    MoGraphicsView view(&scene, nullptr, &window);
    view.setSceneRect(MoRectF(0, 0, 200, 100));
    view.setViewportRect(MoRectF(10, 20, 400, 200)); // scale 2

    view.updateScene(rects({MoRectF(500, 500, 10, 10)}));
    EXPECT_TRUE(view.pendingUpdateRect().isNull()) << "outside the viewport";

    view.updateScene(rects({MoRectF(0, 0, 10, 5)}));
    EXPECT_EQ(view.pendingUpdateRect(), MoRect(10, 20, 20, 10));
    view.updateScene(rects({MoRectF(50, 10, 10, 10), MoRectF(300, 300, 5, 5)}));
    EXPECT_EQ(view.pendingUpdateRect(), MoRect(MoPoint(10, 20), MoPoint(129, 59)));

    // Fractions round outwards: no stale pixel column is left behind.
    view.updateScene(rects({MoRectF(0.25, 0.25, 0.5, 0.5)}));
    EXPECT_EQ(view.pendingUpdateRect(), MoRect(MoPoint(10, 20), MoPoint(129, 59)));

    view.setUpdateMode(MoGraphicsView::NoViewportUpdate);
    view.updateScene(rects({MoRectF(150, 80, 10, 10)}));
    EXPECT_EQ(view.pendingUpdateRect(), MoRect(MoPoint(10, 20), MoPoint(129, 59)));
}

TEST(GraphicsViewUpdates, TheScenesFlushReachesEveryViewAndADeadSceneLetsGo)
{
    MoGraphicsView *first = new MoGraphicsView;
    MoWindow window;
    MoGraphicsView second(nullptr, nullptr, &window);
    second.setSceneRect(MoRectF(0, 0, 100, 100));
    second.setViewportRect(MoRectF(0, 0, 100, 100));
    {
        MoGraphicsScene scene;
        FillItem item(MoRectF(5, 5, 10, 10), MoColor(255, 0, 0));
        scene.addItem(&item);
        scene.flushUpdates();
        first->setScene(&scene);
        second.setScene(&scene);
        second.setScene(&scene);
        ASSERT_EQ(scene.views().size(), 2);
        scene.update(MoRectF(1, 2, 3, 4));
        scene.flushUpdates();
        EXPECT_EQ(second.pendingUpdateRect(), MoRect(1, 2, 3, 4));
        delete first;
        EXPECT_EQ(scene.views().size(), 1);
        scene.removeItem(&item);
    }
    EXPECT_EQ(second.scene(), nullptr);
}

TEST_F(GraphicsViewTest, APaintInsideThePendingAreaPaintsAllOfIt)
{
    struct Case {
        const char *name;
        MoRectF exposed;
        bool hijacked;
    };
    const Case cases[] = {
        {"part of the pending rect", MoRectF(20, 20, 10, 10), true},
        {"exactly the pending rect", MoRectF(10, 10, 40, 30), false},
        {"the whole viewport", MoRectF(), false},
        {"reaching outside the pending rect", MoRectF(0, 0, 30, 30), false},
    };
    for (const Case &c : cases) {
        MoGraphicsScene scene;
        MoWindow window;
        MoGraphicsView view(&scene, nullptr, &window);
        view.setSceneRect(MoRectF(0, 0, 100, 100));
        view.setViewportRect(MoRectF(0, 0, 100, 100));
        FillItem item(MoRectF(0, 0, 100, 100), MoColor(0, 0, 255));
        scene.addItem(&item);
        view.updateScene(rects({MoRectF(10, 10, 40, 30)}));

        PaintSurface surface(100, 100);
        std::wstring log;
        {
            DebugCapture capture;
            view.drawViewPort(&surface.painter, c.exposed);
            log = capture.text();
        }
        EXPECT_TRUE(view.pendingUpdateRect().isNull()) << c.name;
        if (c.hijacked) {
            EXPECT_EQ(log, L"Debug: MoGraphicsView::drawViewPort hi jack upateRect:  \n"
                           L"Debug: ( 20, 20, 29, 29) to ( 10, 10, 49, 39)\n \n")
                << c.name;
            EXPECT_EQ(surface.pixel(45, 35), 0xFF0000FFu) << c.name << ": the whole pending rect";
            EXPECT_EQ(surface.pixel(55, 35), 0u) << c.name << ": nothing outside it";
        } else {
            EXPECT_EQ(log, L"") << c.name;
            EXPECT_EQ(surface.pixel(25, 25), 0xFF0000FFu) << c.name;
        }
        scene.removeItem(&item);
    }
}

TEST_F(GraphicsViewTest, TheBackgroundAndTheTransformAreApplied)
{
    MoGraphicsScene scene;
    MoGraphicsView view(&scene, nullptr, nullptr);
    view.setBackgroundColor(MoColor(0, 255, 0));
    view.setSceneRect(MoRectF(0, 0, 50, 50));
    view.setViewportRect(MoRectF(10, 10, 100, 100)); // scale 2
    FillItem item(MoRectF(0, 0, 10, 10), MoColor(255, 0, 0));
    scene.addItem(&item);
    PaintSurface surface(120, 120);
    view.drawViewPort(&surface.painter, MoRectF(0, 0, 120, 120));
    EXPECT_EQ(surface.pixel(12, 12), 0xFFFF0000u);
    EXPECT_EQ(surface.pixel(28, 28), 0xFFFF0000u) << "10 scene pixels are 20 window pixels";
    EXPECT_EQ(surface.pixel(32, 32), 0xFF00FF00u) << "background";
    scene.removeItem(&item);
}

TEST(GraphicsViewWindow, AViewDeletesOnlyTheWindowItMade)
{
    MoWindow *outside = new MoWindow;
    const MoWeakPointer outsideAlive(outside);
    {
        MoGraphicsView view(nullptr, nullptr, outside);
        EXPECT_EQ(outside->view(), &view);
        EXPECT_EQ(view.viewFlags() & MoGraphicsView::OwnsWindow, 0u);
    }
    EXPECT_TRUE(outsideAlive.isValid());
    EXPECT_EQ(outside->view(), nullptr) << "the window forgot the view";
    delete outside;

    MoWeakPointer made;
    {
        MoGraphicsView view;
        view.show(SW_HIDE, MoRect(0, 0, 40, 30));
        ASSERT_NE(view.window(), nullptr);
        ASSERT_NE(view.window()->hwnd(), nullptr) << "an X display is needed";
        EXPECT_NE(view.viewFlags() & MoGraphicsView::OwnsWindow, 0u);
        EXPECT_EQ(view.viewportRect(), MoRectF(0, 0, 40, 30)) << "from the client size";
        EXPECT_EQ(view.sceneRect(), MoRectF(0, 0, 40, 30));
        made = MoWeakPointer(view.window());
    }
    EXPECT_FALSE(made.isValid());
}
