// Runs one re-entrancy case, named on the command line, in a process of its own: a receiver
// destroys the native window inside one of its messages, a view or scene hook deletes its
// owner, or a hovered item is deleted. Ends with 0 when nothing touched freed memory and the
// case's checks hold; otherwise prints what failed and ends with 1, or with the fault's code.
//
// Use after free is made visible the way a debug heap makes it: while a window case runs,
// memory freed through the global operator delete (the native window's host object) is
// filled with 0xDD and kept, and the handlers and items a case deletes are poisoned on
// delete the same way (Poisoned), so a later access through them faults every time.
#include "tests/support/ui/windowtesting.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/modefaultvieweventhandler.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/moitemeventhandler.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mosceneeventhandler.h"
#include "toolkit/core/movieweventhandler.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/core/tests/poisoned.h"

#include "tests/support/faultreport.h"

#include <windows.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// --- a debug heap's freed-memory pattern for the global allocator, while armed ----------------

namespace {

constexpr unsigned char kFreedPattern = 0xDD;

volatile bool g_poisonFrees = false;
// The blocks poisoned meanwhile: a write into one shows as a byte that no longer holds the
// pattern.
struct PoisonedBlock
{
    unsigned char *start;
    size_t size;
};
PoisonedBlock g_poisoned[4096];
int g_poisonedCount = 0;

// The first byte written after its block was freed, as "offset N of a block of M bytes".
std::string writeAfterFree()
{
    for (int i = 0; i < g_poisonedCount; ++i)
        for (size_t k = 0; k < g_poisoned[i].size; ++k)
            if (g_poisoned[i].start[k] != kFreedPattern)
                return "offset " + std::to_string(k) + " of a freed block of "
                    + std::to_string(g_poisoned[i].size) + " bytes now holds "
                    + std::to_string(g_poisoned[i].start[k]);
    return std::string();
}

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
void operator delete(void *p) noexcept
{
    if (!p)
        return;
    if (g_poisonFrees) {
        const size_t size = _msize(p);
        std::memset(p, kFreedPattern, size);
        if (g_poisonedCount < 4096)
            g_poisoned[g_poisonedCount++] = {static_cast<unsigned char *>(p), size};
        return; // kept: never handed out again
    }
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    operator delete(p);
}
void operator delete(void *p, size_t) noexcept
{
    operator delete(p);
}
void operator delete[](void *p, size_t) noexcept
{
    operator delete(p);
}

namespace {

int g_failures = 0;

void check(bool holds, const char *what)
{
    if (holds)
        return;
    std::printf("FAILED: %s\n", what);
    std::fflush(stdout);
    ++g_failures;
}

// --- the native window destroyed by a receiver of one of its own messages ---------------------

const MoClassInfo *s_destroyOn = nullptr;

void destroyWindowHook(MoGraphicsView *view, MoEvent *event)
{
    if (event->type() != s_destroyOn || !view->window())
        return;
    g_poisonFrees = true; // the host window object is freed from here on
    view->window()->destroy();
}

struct WindowCase
{
    const char *name;
    const MoClassInfo *(*destroyOn)();
    // Sends the message(s) to the window.
    void (*drive)(HWND hwnd);
};

const WindowCase kWindowCases[] = {
    {"LeftDoubleClick", &MoMouseDbClickEvent::staticClassInfo,
     [](HWND hwnd) { SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10)); }},
    {"NonClientDoubleClick", &MoMouseDbClickEvent::staticClassInfo,
     [](HWND hwnd) {
         RECT r;
         GetWindowRect(hwnd, &r);
         SendMessageW(hwnd, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(r.left + 5, r.top + 5));
     }},
    {"Resize", &MoResizeEvent::staticClassInfo,
     [](HWND hwnd) {
         SetWindowPos(hwnd, nullptr, 0, 0, 170, 130, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
     }},
    {"UserMessageNotAccepted", &MoWindowEvent::staticClassInfo,
     [](HWND hwnd) { SendMessageW(hwnd, WM_USER + 7, 0, reinterpret_cast<LPARAM>(new Payload)); }},
    {"BackInTheClientArea", &MoMouseNcToClientEvent::staticClassInfo,
     [](HWND hwnd) {
         RECT r;
         GetWindowRect(hwnd, &r);
         SendMessageW(hwnd, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(r.left + 5, r.top + 5));
         SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
     }},
    {"Paint", &MoPaintEvent::staticClassInfo,
     [](HWND hwnd) { SendMessageW(hwnd, WM_PAINT, 0, 0); }},
    // Paths that touch nothing of the adapter after the event.
    {"LeftRelease", &MoMouseUpEvent::staticClassInfo,
     [](HWND hwnd) { SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 10)); }},
    {"KeyUp", &MoKeyUpEvent::staticClassInfo,
     [](HWND hwnd) { SendMessageW(hwnd, WM_KEYUP, VK_ESCAPE, 0); }},
    {"Character", &MoCharEvent::staticClassInfo,
     [](HWND hwnd) { SendMessageW(hwnd, WM_CHAR, 'a', 0); }},
};

void runWindowCase(const WindowCase &chosen)
{
    MoApplication application;
    MoGraphicsScene scene;
    MoGraphicsView view(&scene, nullptr, nullptr);
    auto *handler = new MoViewEventHandler(&view);
    s_destroyOn = nullptr; // armed only once the window is up
    handler->setEventHook(chosen.destroyOn(), &destroyWindowHook);
    view.setEventHandler(handler);
    view.show(SW_SHOWNOACTIVATE, MoRect(200, 150, 160, 120));
    if (!view.window() || !view.window()->hwnd()) {
        check(false, "a window (an X display is needed)");
        return;
    }
    const HWND hwnd = view.window()->hwnd();
    view.window()->setMessageDataDeleter(WM_USER + 7, &Payload::release);
    s_destroyOn = chosen.destroyOn();
    chosen.drive(hwnd);
    g_poisonFrees = false;
    const std::string written = writeAfterFree();
    std::printf("poisoned blocks %d%s%s\n", g_poisonedCount,
                written.empty() ? "" : ", WRITE AFTER FREE: ", written.c_str());
    std::printf("after: window %s, payloads alive %d\n", IsWindow(hwnd) ? "open" : "gone",
                Payload::alive());
    check(freedMemoryFaults() == 0, "faults inside the window procedure (caught by the system)");
    check(written.empty(), "the adapter wrote into its freed host");
    check(!IsWindow(hwnd), "the window is gone");
    check(Payload::alive() == 0, "the message's payload is freed exactly once");
}

// --- a hook of the view's, the scene's or an item's handler deletes its owner -----------------

MoGraphicsView *s_doomedView = nullptr;
MoGraphicsScene *s_doomedScene = nullptr;
MoGraphicsItem *s_doomedItem = nullptr;

void deleteViewHook(MoGraphicsView *, MoEvent *)
{
    MoGraphicsView *view = s_doomedView;
    s_doomedView = nullptr;
    delete view; // and its handler with it; the event is left unaccepted
}

void deleteSceneHook(MoGraphicsScene *, MoEvent *)
{
    MoGraphicsScene *scene = s_doomedScene;
    s_doomedScene = nullptr;
    delete scene;
}

void deleteItemHook(MoGraphicsItem *, MoEvent *)
{
    MoGraphicsItem *item = s_doomedItem;
    s_doomedItem = nullptr;
    delete item;
}

void runHookCase(const std::string &name)
{
    auto *scene = new MoGraphicsScene;
    auto *view = new MoGraphicsView(scene, nullptr, nullptr);
    auto *item = new MoGraphicsItem;
    item->setGeometry(0, 0, 50, 50);
    scene->addItem(item);
    if (name == "ViewHookDeletesTheView") {
        auto *handler = new Poisoned<MoViewEventHandler>(view);
        handler->setEventHook(MoMouseDownEvent::staticClassInfo(), &deleteViewHook);
        view->setEventHandler(handler);
        s_doomedView = view;
    } else if (name == "SceneHookDeletesTheScene") {
        auto *handler = new Poisoned<MoSceneEventHandler>(scene);
        handler->setEventHook(MoMouseDownEvent::staticClassInfo(), &deleteSceneHook);
        scene->setEventHandler(handler);
        s_doomedScene = scene;
        view->setScene(nullptr);
    } else {
        item->setAcceptedMouseButtons(MoMouseEvent::LeftButton, true);
        auto *handler = new Poisoned<MoItemEventHandler>(item);
        handler->addEventHook(MoMouseDownEvent::staticClassInfo(), &deleteItemHook);
        item->setEventHandler(handler);
        s_doomedItem = item;
    }
    MoMouseDownEvent press;
    press.setButtons(MoMouseEvent::LeftButton);
    press.setViewPos(MoPoint(5, 5));
    press.setClientPos(MoPoint(5, 5));
    if (name == "SceneHookDeletesTheScene") {
        MoGraphicsView other(scene, nullptr, nullptr);
        other.sendEvent(&press);
        delete view;
    } else if (name == "ItemHookDeletesTheItem") {
        view->sendEvent(&press);
        delete view;
        delete scene;
    } else {
        view->sendEvent(&press);
        delete scene;
    }
    const bool ran = !s_doomedView && !s_doomedScene && !s_doomedItem;
    std::printf("done, hook ran: %s\n", ran ? "yes" : "no");
    check(ran, "the hook ran");
}

// --- a view handler made before its view had the scene ----------------------------------------

class HoverItem : public MoGraphicsItem
{
public:
    HoverItem() { setFlag(ItemAcceptsHover); }
};

void moveTo(MoGraphicsView &view, int x, int y)
{
    MoMouseMoveEvent move;
    move.setViewPos(MoPoint(x, y));
    move.setClientPos(MoPoint(x, y));
    view.sendEvent(&move);
}

void runHoverCase(const std::string &name)
{
    MoApplication application;
    MoGraphicsScene scene;
    MoGraphicsView view(nullptr);
    MoDefaultViewEventHandler *handler = nullptr;
    if (name == "HandlerBeforeScene") {
        view.setEventHandler(handler = new MoDefaultViewEventHandler(&view));
        view.setScene(&scene);
    } else {
        view.setScene(&scene);
        view.setEventHandler(handler = new MoDefaultViewEventHandler(&view));
    }
    auto *item = new Poisoned<HoverItem>;
    item->setGeometry(0, 0, 40, 40);
    scene.addItem(item);
    moveTo(view, 10, 10);
    check(handler->hoverStack().size() == 1, "the item is hovered");
    delete item; // leaves the scene
    check(handler->hoverStack().isEmpty(), "the deleted item left the hover stack");
    moveTo(view, 100, 100);
    moveTo(view, 10, 10);
    std::printf("done\n");
}

} // namespace

int main(int argc, char **argv)
{
    reportFaultsAndExit();
    countFreedMemoryFaults();
    if (argc < 2) {
        std::printf("usage: helper_windowreentrancy <case>\n");
        return 2;
    }
    const std::string name = argv[1];
    bool known = false;
    for (const WindowCase &c : kWindowCases)
        if (name == c.name) {
            runWindowCase(c);
            known = true;
        }
    for (const char *hookCase :
         {"ViewHookDeletesTheView", "SceneHookDeletesTheScene", "ItemHookDeletesTheItem"})
        if (name == hookCase) {
            runHookCase(name);
            known = true;
        }
    for (const char *hoverCase : {"SceneBeforeHandler", "HandlerBeforeScene"})
        if (name == hoverCase) {
            runHoverCase(name);
            known = true;
        }
    if (!known) {
        std::printf("no case run for \"%s\"\n", name.c_str());
        return 2;
    }
    std::fflush(stdout);
    return g_failures == 0 ? 0 : 1;
}
