#pragma once

#include "base/morect.h"
#include "base/mosize.h"
#include "base/mostring.h"
#include "toolkit/core/moobject.h"
#include "toolkit/core/morttiobject.h"
#include "toolkit/core/mosignal.h"
#include "toolkit/core/motrackable.h"

#include <windows.h>

class MoGraphicsView;
class MoHostWindow;

// Frees what the sender of a window message allocated for it (the message as posted). It must
// not throw: a window's deleters run inside its destruction, and one that throws leaves the
// data of the messages after it unfreed.
using MoMessageDataDeleter = void (*)(UINT message, WPARAM wParam, LPARAM lParam);

// A top-level native window: a borderless layered window of the class "TSL_HOST_WINDOW",
// made by the first show. It joins the application's top-level set while the native
// window lives; its messages become events for the attached view.
class MoWindow : public MoRttiObject, public MoObject, public MoTrackable
{
    MO_DECLARE_CLASS(MoWindow)

public:
    MoWindow();
    ~MoWindow() override;

    // Creates the native window on first use (then placed at the geometry), sends the
    // show event to the view and shows the window; ShowWindow's result.
    int show(int showCommand, const MoRect &geometry);
    // Refused while the native window is being destroyed (from WM_DESTROY on).
    bool destroy();
    // Null before the first show and once the native window is gone.
    HWND hwnd() const;

    MoGraphicsView *view() const;
    void setView(MoGraphicsView *view);
    // Repaints the area (inclusive edges); an invalid area means the whole window.
    void update(const MoRect &area);

    MoSize clientSize() const;
    int clientWidth() const { return clientSize().width(); }
    int clientHeight() const { return clientSize().height(); }
    MoString title() const;
    void setTitle(const MoString &title);
    // The icon of that resource id in the program's module.
    void setIcon(int resourceId);
    // Inclusive right and bottom edges: (100, 50, 499, 349) is 400 x 300 at (100, 50).
    void setGeometry(const MoRect &rect);
    // Over the window (default: the owner), kept inside the monitor's work area.
    void centerWindow(HWND center = nullptr);

    // Messages from WM_USER up may carry objects their sender allocated. A receiver that
    // accepts such a message takes them over; otherwise the deleter frees them: without a
    // view, when no receiver accepts, and when the window is destroyed with the message
    // still queued.
    void setMessageDataDeleter(UINT message, MoMessageDataDeleter deleter);
    // Posts a message whose data the receiving window frees; when the post fails (the
    // window is gone), frees it at once. PostMessageW's result.
    static bool postMessageData(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                MoMessageDataDeleter deleter);
    // Removes the messages firstMessage to lastMessage still queued for the window and frees
    // their data with the deleter; a pending quit request stays the message loop's. On the
    // window's thread. The number removed.
    static int dropQueuedMessageData(HWND hwnd, UINT firstMessage, UINT lastMessage,
                                     MoMessageDataDeleter deleter);

    // After the window joined the application's top-level set.
    MoSignal<> created;
    // Before it leaves the set.
    MoSignal<> destroyed;
    // The native window is gone; the window does nothing from now on.
    MoSignal<> ncDestroyed;

private:
    void onHostCreated();
    void onHostDestroyed();
    void onHostNcDestroyed();
    // The host stops calling this window; the window stops using the host.
    void forgetHost();

    MoHostWindow *m_host;
};
