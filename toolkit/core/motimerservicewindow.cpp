#include "toolkit/core/motimerservicewindow.h"

#include "base/modebug.h"
#include "base/moglobalstatic.h"
#include "toolkit/atl/cappmodule.h"
#include "toolkit/core/motimer.h"

#include <mutex>

namespace {

MoGlobalStatic<MoTimerServiceWindow> s_service;

const wchar_t kClassName[] = L"MoTimerServiceWindow";
const wchar_t kRequestClassName[] = L"MoTimerRequestWindow";

MoTimerServiceWindow::SetTimerFunction s_setTimer = &::SetTimer;

} // namespace

MoTimerServiceWindow *MoTimerServiceWindow::instance()
{
    return s_service.instance();
}

MoTimerServiceWindow::MoTimerServiceWindow()
    : m_guiThread(appModule().mainThreadId() ? appModule().mainThreadId() : ::GetCurrentThreadId())
{
}

// Releases the id map only: timers and remaining windows are the system's to reclaim.
MoTimerServiceWindow::~MoTimerServiceWindow() = default;

bool MoTimerServiceWindow::ensureWindow()
{
    if (m_hWnd)
        return true;
    return Create(kClassName, nullptr, nullptr, nullptr, WS_POPUP, 0) != nullptr;
}

void MoTimerServiceWindow::openRequestRoute()
{
    if (!isGuiThread() || m_requestWindow.m_hWnd)
        return;
    const HWND window =
        m_requestWindow.Create(kRequestClassName, HWND_MESSAGE, nullptr, nullptr, 0, 0);
    if (!window)
        return;
    CCriticalSectionLocker locker(m_requestLock);
    m_requestHwnd = window;
    if (!m_requests.isEmpty()) // those that found no route open
        ::PostMessageW(window, MoTimerRequestWindow::kRunRequestsMessage, 0, 0);
}

void MoTimerServiceWindow::closeRequestRoute()
{
    if (!isGuiThread() || !m_requestWindow.m_hWnd)
        return;
    {
        CCriticalSectionLocker locker(m_requestLock);
        m_requestHwnd = nullptr;
    }
    m_requestWindow.DestroyWindow();
}

int MoTimerServiceWindow::addTimer(MoTimer *timer, int msec)
{
    // Timers started on this thread keep the route for the others' requests open, also
    // when no application object runs.
    openRequestRoute();
    if (!ensureWindow())
        return -1;
    const int id = nextTimerId();
    const UINT_PTR result = s_setTimer(m_hWnd, static_cast<UINT_PTR>(id), static_cast<UINT>(msec), nullptr);
    if (!result) {
        MoDebug() << "MoTimerServiceWindow::addTimer, SetTimer failed, interval" << msec << "error"
                  << static_cast<int>(::GetLastError());
        if (m_timers.isEmpty())
            DestroyWindow();
        return -1;
    }
    m_timers.insert(static_cast<int>(result), timer);
    return static_cast<int>(result);
}

void MoTimerServiceWindow::removeTimer(int id)
{
    m_timers.remove(id);
    if (m_hWnd)
        ::KillTimer(m_hWnd, static_cast<UINT_PTR>(id));
    if (m_timers.isEmpty() && m_hWnd)
        DestroyWindow();
}

void MoTimerServiceWindow::setSetTimerFunction(SetTimerFunction function)
{
    s_setTimer = function ? function : &::SetTimer;
}

int MoTimerServiceWindow::nextTimerId()
{
    while (m_timers.contains(m_nextId))
        ++m_nextId;
    return m_nextId++;
}

void MoTimerServiceWindow::onTimer(int id)
{
    MoTimer *timer = m_timers.value(id, nullptr);
    if (!timer)
        return;
    {
        CCriticalSectionLocker locker(m_requestLock);
        if (isRemovalPendingLocked(id))
            return; // its timer was destroyed on another thread
        m_running.append(timer);
    }
    timer->timeout.emit();
    endRun(timer);
}

void MoTimerServiceWindow::endRun(const MoTimer *timer)
{
    {
        CCriticalSectionLocker locker(m_requestLock);
        m_running.remove(m_running.indexOf(timer));
    }
    m_runEnded.notify_all();
}

bool MoTimerServiceWindow::isRemovalPendingLocked(int id) const
{
    for (const Request &request : m_requests) {
        if (!request.timer && request.id == id)
            return true;
    }
    return false;
}

void MoTimerServiceWindow::postRequest(MoTimer *timer, int msec)
{
    CCriticalSectionLocker locker(m_requestLock);
    queueRequestLocked(Request{timer, msec, -1});
}

void MoTimerServiceWindow::queueRequestLocked(const Request &request)
{
    m_requests.append(request);
    // Posted under the lock: the route's handle is never used once it is closed.
    if (!m_requestHwnd
        || !::PostMessageW(m_requestHwnd, MoTimerRequestWindow::kRunRequestsMessage, 0, 0))
        MoDebug() << "MoTimerServiceWindow::queueRequest, the GUI thread has no request route open; the request waits for it";
}

void MoTimerServiceWindow::forgetTimer(MoTimer *timer)
{
    std::unique_lock<CCriticalSection> locker(m_requestLock);
    dropRequestsLocked(timer);
    m_runEnded.wait(locker, [&] { return !m_running.contains(timer); });
    // No request of it runs any more: its id is final.
    if (timer->timerId() != -1)
        queueRequestLocked(Request{nullptr, -1, timer->timerId()});
}

void MoTimerServiceWindow::cancelRequests(const MoTimer *timer)
{
    CCriticalSectionLocker locker(m_requestLock);
    dropRequestsLocked(timer);
}

void MoTimerServiceWindow::dropRequestsLocked(const MoTimer *timer)
{
    for (int i = m_requests.size() - 1; i >= 0; --i) {
        if (m_requests.at(i).timer == timer)
            m_requests.remove(i);
    }
}

// One request at a time, each taken under the lock, so a timer destroyed on another
// thread meanwhile either loses its request or waits until it has run.
void MoTimerServiceWindow::runRequests()
{
    for (;;) {
        Request request;
        {
            CCriticalSectionLocker locker(m_requestLock);
            if (m_requests.isEmpty())
                return;
            request = m_requests.first();
            m_requests.remove(0);
            if (request.timer)
                m_running.append(request.timer);
        }
        if (!request.timer) {
            removeTimer(request.id);
            continue;
        }
        if (request.msec >= 0)
            request.timer->startOnGuiThread(request.msec);
        else
            request.timer->stopOnGuiThread();
        endRun(request.timer);
    }
}

bool MoTimerServiceWindow::processWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT &result,
                                                DWORD mapId)
{
    if (mapId != 0)
        return false;
    switch (message) {
    case WM_TIMER:
        onTimer(static_cast<int>(wParam));
        result = 0;
        return true;
    case WM_DESTROY:
        result = 1;
        return true;
    case WM_NCDESTROY:
        result = 0;
        return true;
    default:
        return false;
    }
}
