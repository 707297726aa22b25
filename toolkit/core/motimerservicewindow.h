#pragma once

#include "base/ccriticalsection.h"
#include "base/momap.h"
#include "base/movector.h"
#include "toolkit/atl/cwindowimpl.h"

class MoTimer;

// The hidden window that owns every MoTimer's Win32 timer and turns WM_TIMER into the
// timer's timeout. It exists while at least one timer runs. Timer ids count up and are
// not reused.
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

    // The thread that owns the window and runs the timeouts.
    DWORD guiThreadId() const { return m_guiThread; }
    bool isGuiThread() const { return ::GetCurrentThreadId() == m_guiThread; }
    // From any other thread: start (msec >= 0) or stop (msec < 0) on the GUI thread.
    void postRequest(MoTimer *timer, int msec);
    // From any other thread: the Win32 timer of a timer destroyed there is removed.
    void postRemoval(int id);
    // Forgets a destroyed timer's pending requests (any thread).
    void cancelRequests(const MoTimer *timer);

    HWND hwnd() const { return m_hWnd; }
    // The Win32 SetTimer, replaceable for tests (null restores it).
    using SetTimerFunction = UINT_PTR(WINAPI *)(HWND, UINT_PTR, UINT, TIMERPROC);
    static void setSetTimerFunction(SetTimerFunction function);
    int timerCount() const { return m_timers.size(); }

    bool processWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result,
                              DWORD mapId) override;

private:
    struct Request
    {
        MoTimer *timer; // null: remove the id
        int msec;
        int id;
    };

    bool ensureWindow();
    void queueRequest(const Request &request);
    bool isRemovalPending(int id);
    void runRequests();

    MoMap<int, MoTimer *> m_timers;
    int m_nextId = 1;
    DWORD m_guiThread;
    CCriticalSection m_requestLock;
    MoVector<Request> m_requests;
};
