#pragma once

#include "base/momap.h"
#include "base/mopoint.h"
#include "base/morect.h"
#include "toolkit/core/mopaintengine.h"
#include "toolkit/core/morttiobject.h"
#include "toolkit/core/mowindow.h"

#include <windows.h>

class MoGraphicsItem;
class MoGraphicsView;
class MoMouseEvent;
class MoSceneEvent;
struct IUnknown;

// What the accessibility layer, which sits above this library, offers the window adapter
// for the scene's frame-window item.
struct MoAccessibleHooks
{
    // A new reference to the item's accessible COM object (IAccessible), or null.
    IUnknown *(*comObject)(MoGraphicsItem *item) = nullptr;
    // False when the item has no accessible interface; else true with its name.
    bool (*name)(MoGraphicsItem *item, MoString *name) = nullptr;
};

// The one place where window messages become toolkit events: each message is turned into
// an event for the attached view, and the scene is painted into the adapter's surface,
// which goes to the screen with UpdateLayeredWindowIndirect, only the area just painted once
// the window's whole picture is there (or BitBlt for a window that is not layered). The whole window is a caption unless an item claims the point.
class MoWindowAdapter : public MoRttiObject
{
    MO_DECLARE_CLASS(MoWindowAdapter)

public:
    MoWindowAdapter();
    ~MoWindowAdapter() override;

    // Right after the native window was made.
    void attach(MoWindow *owner, MoGraphicsView *view);
    // Before ShowWindow: the view hears of the show.
    void show(int showCommand);
    void setView(MoGraphicsView *view) { m_view = view; }
    // The owner is going away.
    void clearOwner() { m_owner = nullptr; }
    // Clears the area (inclusive edges) to transparent and invalidates it; an invalid
    // area means the whole window.
    void update(const MoRect &area);
    // Paints the scene (the paint rectangle, else everything) and puts it on the screen.
    void paint(HDC dc, const PAINTSTRUCT *paintStruct);

    bool processWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result,
                              DWORD mapId);

    void setMessageDataDeleter(UINT message, MoMessageDataDeleter deleter);
    // Frees the data of the window's messages still queued: it is being destroyed.
    void dropQueuedMessageData();

    const MoPaintEngine &paintEngine() const { return m_paintEngine; }

    // Installed once by the accessibility layer; without them the system answers
    // WM_GETOBJECT, and WM_GETTEXT gets no text.
    static void setAccessibleHooks(const MoAccessibleHooks &hooks);

private:
    // Through the view to its handler, the scene and the items; whether it was accepted.
    bool send(MoSceneEvent &event);
    void releaseMessageData(UINT message, WPARAM wParam, LPARAM lParam) const;
    void readLayered();
    // The surface to the screen: the painted area (window coordinates) or, with none, all.
    void pushLayered(HDC dc, const RECT *painted);

    bool userMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result);
    void resized(WPARAM wParam, LPARAM lParam);
    void moved(LPARAM lParam);
    LRESULT hitTest(LPARAM lParam);
    void minMaxInfo(LPARAM lParam) const;
    void paintMessage();

    // Mouse: the positions of a client message (or of the wheel's screen point), then the event.
    void fillClient(MoMouseEvent &event, LPARAM lParam) const;
    void fillNonClient(MoMouseEvent &event, WPARAM hitTest, LPARAM lParam) const;
    void sendMouse(MoMouseEvent &event);
    template <typename Event>
    void clientButton(int buttons, LPARAM lParam);
    template <typename Event>
    void nonClientButton(int buttons, WPARAM wParam, LPARAM lParam);
    void mouseMove(LPARAM lParam);
    void nonClientMouseMove(WPARAM wParam, LPARAM lParam);
    void wheel(WPARAM wParam, LPARAM lParam);
    // Whether a receiver accepted the key.
    template <typename Event>
    bool key(WPARAM wParam, LPARAM lParam);
    template <typename Event>
    bool command(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result);
    bool getObject(WPARAM wParam, LPARAM lParam, LRESULT &result);
    bool getText(WPARAM wParam, LPARAM lParam, LRESULT &result);
    MoGraphicsItem *frameWindowItem() const;

    HWND m_hwnd = nullptr;
    MoPaintEngine m_paintEngine;
    MoWindow *m_owner = nullptr;
    MoGraphicsView *m_view = nullptr;
    // The view position of the last mouse event sent: moves carry their distance from it.
    MoPoint m_lastViewPos;
    bool m_hasLastMouseEvent = false;
    // The window size last put on the screen whole; invalid when the next push must be whole.
    MoSize m_pushedSize = MoSize(-1, -1);
    bool m_layered = false;
    bool m_ncLeftPressPending = false;
    bool m_ncRightPressPending = false;
    bool m_ncMoveSeen = false;
    MoMap<UINT, MoMessageDataDeleter> m_dataDeleters;
};
