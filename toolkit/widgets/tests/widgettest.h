#pragma once

#include "base/mobytearray.h"
#include "tests/support/polling.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/modefaultsceneeventhandler.h"
#include "toolkit/core/modefaultvieweventhandler.h"
#include "toolkit/core/moevent.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/mofont.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/moimage.h"
#include "toolkit/core/mopaintengine.h"
#include "toolkit/core/motrackable.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/widgets/mowidgetitem.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Every widget test runs with an application object (GDI+, timers, path aliases).
class WidgetTest : public ::testing::Test
{
protected:
    MoApplication m_application;
};

// A real host window on the X display whose scene and view have the default handlers;
// the widgets added to it are driven by real mouse messages sent to the window.
class WidgetWindowTest : public WidgetTest
{
protected:
    static constexpr int kLeft = 40;
    static constexpr int kTop = 40;

    void SetUp() override
    {
        scene.setEventHandler(new MoDefaultSceneEventHandler(&scene));
        view.setEventHandler(new MoDefaultViewEventHandler(&view));
        view.show(SW_SHOWNOACTIVATE, MoRect(kLeft, kTop, 400, 300));
        hwnd = view.window() ? view.window()->hwnd() : nullptr;
        ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    }
    // Widgets that deleted themselves meanwhile are gone from the list.
    void TearDown() override
    {
        for (const MoWeakPointer &item : m_roots)
            delete item.data();
    }

    // Puts the top-level widget into the scene at pos; the fixture deletes it unless it is
    // gone by then.
    template <typename Widget> Widget *add(Widget *widget, const MoPointF &pos)
    {
        scene.addItem(widget);
        widget->setPos(pos);
        m_roots.push_back(widget);
        return widget;
    }

    // Client coordinates, which are the scene's here.
    void move(int x, int y) { SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    void press(int x, int y) { SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void release(int x, int y) { SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    void click(int x, int y)
    {
        move(x, y);
        press(x, y);
        release(x, y);
    }
    void click(const MoGraphicsItem *item)
    {
        const MoPointF centre = item->mapToScene(MoPointF(item->width() / 2, item->height() / 2));
        click(static_cast<int>(centre.x()), static_cast<int>(centre.y()));
    }
    // A wheel turn of delta (120 a notch, positive away from the user) over a client point.
    void wheel(int x, int y, int delta)
    {
        POINT screen = {x, y};
        ClientToScreen(hwnd, &screen);
        SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                     MAKELPARAM(screen.x, screen.y));
    }

    MoGraphicsScene scene;
    MoGraphicsView view {&scene, nullptr, nullptr};
    HWND hwnd = nullptr;

private:
    std::vector<MoWeakPointer> m_roots;
};

// Connected to widgets' signal tables: writes down "widget name:event class" for each
// event heard, and can accept what it hears.
class SignalLog : public MoTrackable
{
public:
    void listen(MoWidgetItem *widget, const MoClassInfo *eventClass)
    {
        widget->eventSignalDispatch()->connect(eventClass, this, &SignalLog::heard);
    }
    void heard(MoGraphicsItem *widget, MoEvent *event)
    {
        const std::wstring name
            = widget->name().toStdWString() + L":" + event->classInfo()->name().toStdWString();
        lines.push_back(std::string(name.begin(), name.end())); // names are ASCII
        if (then)
            then(widget, event);
    }

    std::vector<std::string> lines;
    std::function<void(MoGraphicsItem *, MoEvent *)> then;
};

inline MoByteArray bytesOf(const std::string &data)
{
    MoByteArray bytes;
    bytes.append(data.data(), static_cast<int>(data.size()));
    return bytes;
}

inline std::string rectText(const MoRectF &r)
{
    char text[96];
    snprintf(text, sizeof text, "%g,%g %gx%g", r.x(), r.y(), r.width(), r.height());
    return text;
}

inline std::string rectText(const MoRect &r)
{
    char text[96];
    snprintf(text, sizeof text, "%d,%d-%d,%d", r.left(), r.top(), r.right(), r.bottom());
    return text;
}

// Writes down every drawing call instead of drawing.
class RecordingEngine : public MoPaintEngine
{
public:
    std::vector<std::string> calls;

    void fillRect(const MoRectF &rect, const MoColor &color) override
    {
        char text[32];
        snprintf(text, sizeof text, " #%08x", static_cast<unsigned>(color.toArgb()));
        calls.push_back("fill " + rectText(rect) + text);
    }
    void drawRect(const MoRectF &rect, const MoColor &) override
    {
        calls.push_back("rect " + rectText(rect));
    }
    void drawLine(const MoPoint &, const MoPoint &, const MoColor &) override
    {
        calls.push_back("line");
    }
    void drawImage(int x, int y, int width, int height, const MoImage &) override
    {
        calls.push_back("image " + rectText(MoRectF(x, y, width, height)));
    }
    void drawImage(const MoRectF &target, const MoImage &, const MoRectF &source) override
    {
        calls.push_back("part " + rectText(target) + " from " + rectText(source));
    }
    void drawBorderImage(const MoRect &target, const MoImage &, const MoMargins &margins) override
    {
        char text[64];
        snprintf(text, sizeof text, " margins %d,%d,%d,%d", margins.left(), margins.top(),
                 margins.right(), margins.bottom());
        calls.push_back("border " + rectText(target) + text);
    }
    void drawText(const MoRectF &rect, const MoString &, const MoFont &) override
    {
        calls.push_back("text " + rectText(rect));
    }
};
