// Hover fade: one button of a 610 x 460 frame window holding 30 widgets fades its hover
// image in and out. One animation frame (opacity step, scene flush, paint through view,
// scene and paint engine, UpdateLayeredWindow) against a full repaint of the window,
// measured side by side in one run, then split: the toolkit's own drawing into an
// off-screen surface (the button's area against the whole window), and
// UpdateLayeredWindow of a bare window of the same size, whole and with only the button's
// area marked dirty. Last real fades, their frames counted at WM_PAINT against the
// animation timer's rate, with the changes that no paint showed before the next one: as
// built, and again with the scene flushed at the end of every timer event.
// With the argument "trace" the timer events and paints of each fade are listed.
#include "bench/barelayeredwindow.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/moclassregistration.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/mopaintengine.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/widgets/mocheckbox.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/mopushbutton.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <tuple>
#include <vector>

namespace {

const MoClassRegistrar kClasses[] = {&MoWidgetItem::registerClass, &MoFrameWindow::registerClass,
                                     &MoPushButton::registerClass, &MoLabel::registerClass,
                                     &MoCheckBox::registerClass, &MoProgressBar::registerClass};
const MoClassRegistration s_registration(kClasses);

constexpr int kWidth = 610;
constexpr int kHeight = 460;
constexpr int kFullRounds = 60;
constexpr int kFrameRounds = 300;
constexpr double kTimerInterval = 16; // the animation timer's interval in ms

double now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * double(counter.QuadPart) / double(frequency.QuadPart);
}

// WM_PAINT of the window, timed and recorded with the hover image's opacity.
struct PaintLog
{
    WNDPROC original = nullptr;
    MoGraphicsItem *hover = nullptr;
    bool recording = false;
    std::vector<double> times;
    std::vector<double> opacities;
    double paintMs = 0;
    int paints = 0;
};
PaintLog s_log;

// Timeline of a fade: each timer event (its id, the hover image's opacity before and after,
// with the argument "trace" whether it left the window to repaint) and each paint, from
// its start to its end.
struct TraceEvent
{
    double start;
    double end;
    UINT_PTR timer; // 0 for a paint
    double opacityBefore;
    double opacityAfter;
    bool invalidated;
};
struct Trace
{
    bool on = false;
    HWND window = nullptr;
    std::vector<TraceEvent> events;
};
Trace s_trace;

// The timer service window's procedure, wrapped: after every timer event the scene's queued
// repaints may be flushed at once instead of by the scene's own timer.
struct TimerHook
{
    WNDPROC original = nullptr;
    MoGraphicsScene *scene = nullptr;
    bool flushAtTick = false;
};
TimerHook s_timerHook;

LRESULT CALLBACK timerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER)
        return CallWindowProcW(s_timerHook.original, hwnd, message, wParam, lParam);
    const bool wasValid = s_trace.on && !GetUpdateRect(s_trace.window, nullptr, FALSE);
    const TraceEvent before = {now(), 0, wParam, s_log.hover->opacity(), 0, false};
    const LRESULT result = CallWindowProcW(s_timerHook.original, hwnd, message, wParam, lParam);
    if (s_timerHook.flushAtTick && s_timerHook.scene->isFlushPending())
        s_timerHook.scene->flushUpdates();
    if (s_log.recording)
        s_trace.events.push_back({before.start, now(), wParam, before.opacityBefore, s_log.hover->opacity(),
                                  wasValid && GetUpdateRect(s_trace.window, nullptr, FALSE)});
    return result;
}

LRESULT CALLBACK loggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return CallWindowProcW(s_log.original, hwnd, message, wParam, lParam);
    const double start = now();
    const LRESULT result = CallWindowProcW(s_log.original, hwnd, message, wParam, lParam);
    s_log.paintMs += now() - start;
    ++s_log.paints;
    if (s_log.recording) {
        s_log.times.push_back(start);
        s_log.opacities.push_back(s_log.hover->opacity());
        s_trace.events.push_back({start, now(), 0, s_log.hover->opacity(), s_log.hover->opacity(), false});
    }
    return result;
}

void pumpUntil(const std::function<bool()> &done, DWORD ms = 20000)
{
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

// 30 widgets: 12 buttons, 8 labels, 6 check boxes, 4 progress bars.
MoPushButton *fillWindow(MoFrameWindow *window)
{
    std::vector<MoPushButton *> buttons;
    for (int i = 0; i < 12; ++i) {
        auto *button = new MoPushButton(window);
        button->setText(MoString(L"立即安装"));
        button->setPos(20 + (i % 4) * 140, 300 + (i / 4) * 40);
        buttons.push_back(button);
    }
    for (int i = 0; i < 8; ++i) {
        auto *label = new MoLabel(window);
        label->setText(MoString(L"正在安装 KeloTavi，请稍候…"));
        label->setPos(20 + (i % 2) * 290, 20 + (i / 2) * 30);
    }
    for (int i = 0; i < 6; ++i) {
        auto *box = new MoCheckBox(window);
        box->setText(MoString(L"开机时自动运行"));
        box->adjustSize();
        box->setChecked(i % 2 == 0);
        box->setPos(20 + (i % 3) * 190, 150 + (i / 3) * 30);
    }
    for (int i = 0; i < 4; ++i) {
        auto *bar = new MoProgressBar(window);
        bar->setBarImage(MoString(L"mogui:slider_pressdown.png"));
        bar->setGeometry(20 + (i % 2) * 290, 220 + (i / 2) * 30, 260, 14);
        bar->setValue(0.25 * (i + 1));
    }
    return buttons.front();
}

struct Figures
{
    double full = 0;
    double frame = 0;
};

Figures measure(MoFrameWindow *window, MoGraphicsItem *hover)
{
    const HWND hwnd = window->winId();
    MoGraphicsScene *scene = window->graphicsScene();
    MoWindow *native = window->graphicsView()->window();
    Figures figures;
    double start = now();
    for (int i = 0; i < kFullRounds; ++i) {
        native->update(MoRect());
        UpdateWindow(hwnd);
    }
    figures.full = (now() - start) / kFullRounds;
    start = now();
    for (int i = 0; i < kFrameRounds; ++i) {
        hover->setOpacity(i % 2 ? 0.4 : 0.6);
        scene->flushUpdates();
        UpdateWindow(hwnd);
    }
    figures.frame = (now() - start) / kFrameRounds;
    return figures;
}

// The toolkit's drawing alone: view, scene and paint engine into a surface of the
// window's size, the exposed area cleared first as a window's paint does.
double drawOnly(MoFrameWindow *window, const MoRect &area, int rounds)
{
    MoPaintEngine engine;
    engine.resize(MoSize(kWidth, kHeight));
    MoGraphicsView *view = window->graphicsView();
    const double start = now();
    for (int i = 0; i < rounds; ++i) {
        engine.begin();
        engine.clearRect(area, true);
        {
            MoPainter painter(&engine);
            view->drawViewPort(&painter, area.isValid() ? MoRectF(area) : MoRectF());
        }
        engine.end();
    }
    return (now() - start) / rounds;
}

struct Push
{
    double whole = 0;
    double dirty = 0;
};

// UpdateLayeredWindow alone: a bare layered window of the same size pushed from a DIB,
// whole, then with only the area marked dirty (UpdateLayeredWindowIndirect).
Push pushAlone(const MoRect &area)
{
    const bench::BareLayeredWindow bare(L"BenchHoverFadeBare", 40, 40, kWidth, kHeight);
    bare.show();
    // Opaque content with a transparent 5-pixel border, as a frame window's.
    uint32_t *pixels = bare.pixels();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[y * kWidth + x] = (x < 5 || y < 5 || x >= kWidth - 5 || y >= kHeight - 5) ? 0 : 0xF0809080u;
    Push push;
    double start = now();
    for (int i = 0; i < kFrameRounds; ++i)
        bare.push();
    push.whole = (now() - start) / kFrameRounds;
    const RECT dirty = {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    start = now();
    for (int i = 0; i < kFrameRounds; ++i)
        bare.push(&dirty);
    push.dirty = (now() - start) / kFrameRounds;
    return push;
}

struct Fade
{
    int paints;
    double ms;
    double longestGap;
    int changedFrames;
    double paintMs; // inside WM_PAINT, summed
    int unpaintedTicks; // timer events that changed the opacity, overwritten or left unpainted
};

BOOL CALLBACK findTimerWindow(HWND candidate, LPARAM found)
{
    wchar_t name[64] = {};
    GetClassNameW(candidate, name, 64);
    if (wcscmp(name, L"MoTimerServiceWindow") != 0)
        return TRUE;
    *reinterpret_cast<HWND *>(found) = candidate;
    return FALSE;
}

void printTrace(const char *name, double start)
{
    std::printf("  trace of fade %s (ms from the hover change; timer events: id, opacity before -> after,"
                " * = left the window to repaint)\n",
                name);
    for (const TraceEvent &e : s_trace.events) {
        if (e.timer)
            std::printf("    %7.1f-%7.1f  timer %2u  %.3f -> %.3f%s\n", e.start - start, e.end - start,
                        static_cast<unsigned>(e.timer), e.opacityBefore, e.opacityAfter, e.invalidated ? " *" : "");
        else
            std::printf("    %7.1f-%7.1f  paint     %.3f\n", e.start - start, e.end - start, e.opacityAfter);
    }
}

Fade runFade(MoFrameWindow *window, MoPushButton *button, bool in, bool flushAtTick)
{
    s_timerHook.flushAtTick = flushAtTick;
    s_trace.events.clear();
    s_log.times.clear();
    s_log.opacities.clear();
    s_log.paintMs = 0;
    s_log.recording = true;
    const double start = now();
    button->background()->setHovered(in);
    MoGraphicsItem *hover = s_log.hover;
    const double end = in ? 1.0 : 0.0;
    MoGraphicsScene *scene = window->graphicsScene();
    pumpUntil([&] { return hover->animationCount() == 0 && !scene->isFlushPending() && hover->opacity() == end; });
    // The last frame's paint follows its flush.
    pumpUntil([&] { return !s_log.opacities.empty() && s_log.opacities.back() == end; }, 2000);
    s_log.recording = false;
    s_timerHook.flushAtTick = false;
    Fade fade = {static_cast<int>(s_log.times.size()), now() - start, 0, 0, s_log.paintMs, 0};
    bool unpainted = false;
    for (const TraceEvent &e : s_trace.events) {
        if (!e.timer) {
            unpainted = false;
        } else if (e.opacityAfter != e.opacityBefore) {
            fade.unpaintedTicks += unpainted;
            unpainted = true;
        }
    }
    fade.unpaintedTicks += unpainted;
    if (s_trace.on)
        printTrace(in ? (flushAtTick ? "in, flushed at each tick" : "in, as built")
                      : (flushAtTick ? "out, flushed at each tick" : "out, as built"),
                   start);
    double last = start;
    double lastOpacity = in ? 0.0 : 1.0;
    for (size_t i = 0; i < s_log.times.size(); ++i) {
        fade.longestGap = std::max(fade.longestGap, s_log.times[i] - last);
        last = s_log.times[i];
        fade.changedFrames += s_log.opacities[i] != lastOpacity;
        lastOpacity = s_log.opacities[i];
    }
    return fade;
}

} // namespace

int main(int argc, char **argv)
{
    s_trace.on = argc > 1 && std::strcmp(argv[1], "trace") == 0;
    MoApplication app;
    auto *window = new MoFrameWindow;
    window->setGeometry(0, 0, kWidth, kHeight);
    MoPushButton *button = fillWindow(window);
    window->show(SW_SHOWNOACTIVATE);
    const HWND hwnd = window->winId();
    if (!hwnd) {
        std::printf("no window: an X display is needed\n");
        return 1;
    }
    MoGraphicsItem *hover = button->background()->stateItem(MoGraphicsFrameItem::Hover);
    s_log.hover = hover;
    s_trace.window = hwnd;
    s_log.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&loggingProc)));
    hover->show();
    window->graphicsScene()->flushUpdates();
    UpdateWindow(hwnd);

    // Once to warm the caches, then measured.
    measure(window, hover);
    const Figures f = measure(window, hover);
    // The area one fade frame repaints: the hover image's, whole pixels outward.
    const MoRect area = hover->sceneBoundingRect().toAlignedRect();
    drawOnly(window, MoRect(), 5);
    const double drawFull = drawOnly(window, MoRect(), kFullRounds);
    const double drawArea = drawOnly(window, area, kFrameRounds);
    hover->setOpacity(0.0);
    const Push push = pushAlone(area);
    // The bare window's going leaves this one a full repaint: done before the fades.
    UpdateWindow(hwnd);
    pumpUntil([] { return false; }, 200);
    HWND timerWindow = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &findTimerWindow, reinterpret_cast<LPARAM>(&timerWindow));
    if (!timerWindow) {
        std::printf("no timer service window\n");
        return 1;
    }
    s_timerHook.scene = window->graphicsScene();
    s_timerHook.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(timerWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&timerProc)));
    const Fade in = runFade(window, button, true, false);
    const Fade out = runFade(window, button, false, false);
    const Fade inAtTick = runFade(window, button, true, true);
    const Fade outAtTick = runFade(window, button, false, true);

    std::printf("hover fade on one button of a %d x %d frame window with 30 widgets\n", kWidth, kHeight);
    std::printf("  full repaint (view, scene, engine, UpdateLayeredWindow)   %8.3f ms\n", f.full);
    std::printf("  one fade frame (opacity, flush, paint, ULW)               %8.3f ms\n", f.frame);
    std::printf("  fade frame / full repaint:   %.2fx   goal <= 0.2x\n", f.frame / f.full);
    std::printf("  drawing alone (view, scene, engine), whole window          %8.3f ms\n", drawFull);
    std::printf("  drawing alone, the button's %d x %d area                    %8.3f ms\n", area.width(),
                area.height(), drawArea);
    std::printf("  drawing: button's area / whole window:   %.2fx   goal <= 0.2x\n", drawArea / drawFull);
    std::printf("  UpdateLayeredWindow alone, %d x %d, whole                  %8.3f ms\n", kWidth, kHeight,
                push.whole);
    std::printf("  UpdateLayeredWindowIndirect, only the button's area dirty  %8.3f ms\n", push.dirty);
    std::printf("  push: button's area dirty / whole:       %.2fx\n", push.dirty / push.whole);
    for (const auto &[name, fade, duration] :
         {std::make_tuple("in,  as built", in, MoGraphicsFrameItem::kHoverFadeInMs),
          std::make_tuple("out, as built", out, MoGraphicsFrameItem::kHoverFadeOutMs),
          std::make_tuple("in,  flushed at each tick", inAtTick, MoGraphicsFrameItem::kHoverFadeInMs),
          std::make_tuple("out, flushed at each tick", outAtTick, MoGraphicsFrameItem::kHoverFadeOutMs)}) {
        const double ticks = duration / kTimerInterval;
        std::printf("  fade %-25s %3d ms: %2d paints (%2d with a new opacity) over %.0f ms, %.1f timer"
                    " ticks; longest gap %.1f ms; paints / ticks %.2f; %.1f ms a paint; %d changes not painted"
                    " before the next\n",
                    name, duration, fade.paints, fade.changedFrames, fade.ms, ticks, fade.longestGap,
                    fade.changedFrames / ticks, fade.paints ? fade.paintMs / fade.paints : 0.0, fade.unpaintedTicks);
    }
    delete window;
    return 0;
}
