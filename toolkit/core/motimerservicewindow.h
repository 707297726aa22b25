#pragma once

#include "base/ccriticalsection.h"
#include "base/momap.h"
#include "base/movector.h"
#include "toolkit/atl/cwindowimpl.h"
#include "toolkit/core/motimerrequestwindow.h"

#include <condition_variable>

class MoTimer;

// The hidden window that owns every MoTimer's Win32 timer and turns WM_TIMER into the
// timer's timeout. It exists while at least one timer runs. Timer ids count up and are
// not reused.
//
// Other threads never touch the window or the id map: their requests are queued and run
// on the GUI thread, reached through the life-long request window. A timer destroyed on
// another thread waits while its request or its timeout is running on the GUI thread, so
// a timeout handler must not wait for the thread that destroys its timer.
class MoTimerServiceWindow : public CWindowImpl
{
public:
    // Made on first use; null after exit-time teardown.
    static MoTimerServiceWindow *instance();

    MoTimerServiceWindow();
    ~MoTimerServiceWindow() override;

    // GUI thread only. The timer's id, or -1 when no Win32 timer could be set.
    int addTimer(MoTimer *timer, int msec);
    void removeTimer(int id);
    int nextTimerId();
    void onTimer(int id);

    // GUI thread only: opens the route by which other threads' requests reach this
    // thread (a no-op while it is open), and closes it again at the application's end.
    void openRequestRoute();
    void closeRequestRoute();
    bool isRequestRouteOpen() const { return m_requestWindow.m_hWnd != nullptr; }

    // The thread that owns the window and runs the timeouts.
    DWORD guiThreadId() const { return m_guiThread; }
    bool isGuiThread() const { return ::GetCurrentThreadId() == m_guiThread; }
    // From any other thread: start (msec >= 0) or stop (msec < 0) on the GUI thread.
    void postRequest(MoTimer *timer, int msec);
    // From any other thread, for a timer being destroyed there: drops its requests, waits
    // while the GUI thread runs one of them or its timeout, then has its Win32 timer
    // removed on the GUI thread.
    void forgetTimer(MoTimer *timer);
    // GUI thread: drops a destroyed timer's pending requests.
    void cancelRequests(const MoTimer *timer);

    HWND hwnd() const { return m_hWnd; }
    // The Win32 SetTimer, replaceable for tests (null restores it).
    using SetTimerFunction = UINT_PTR(WINAPI *)(HWND, UINT_PTR, UINT, TIMERPROC);
    static void setSetTimerFunction(SetTimerFunction function);
    int timerCount() const { return m_timers.size(); }

    bool processWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result,
                              DWORD mapId) override;

private:
    friend class MoTimerRequestWindow;

    struct Request
    {
        MoTimer *timer; // null: remove the id
        int msec;
        int id;
    };

    bool ensureWindow();
    // Callers hold m_requestLock.
    void queueRequestLocked(const Request &request);
    void dropRequestsLocked(const MoTimer *timer);
    bool isRemovalPendingLocked(int id) const;
    void runRequests();
    void endRun(const MoTimer *timer);

    MoMap<int, MoTimer *> m_timers;
    int m_nextId = 1;
    DWORD m_guiThread;
    MoTimerRequestWindow m_requestWindow{*this};

    // Guards the members below, which other threads reach.
    CCriticalSection m_requestLock;
    MoVector<Request> m_requests;
    HWND m_requestHwnd = nullptr;
    // Timers whose request or timeout runs on the GUI thread now (nested runs repeat).
    MoVector<const MoTimer *> m_running;
    std::condition_variable_any m_runEnded;
};
