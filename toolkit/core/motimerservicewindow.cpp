#include "toolkit/core/motimerservicewindow.h"

#include "base/modebug.h"
#include "base/moglobalstatic.h"
#include "toolkit/atl/cappmodule.h"
#include "toolkit/core/motimer.h"

namespace {

MoGlobalStatic<MoTimerServiceWindow> s_service;

const wchar_t kClassName[] = L"MoTimerServiceWindow";
// Posted by other threads: run the queued start and stop requests.
const UINT kRunRequestsMessage = WM_USER + 1;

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

// Releases the id map only: timers and a remaining window are the system's to reclaim.
MoTimerServiceWindow::~MoTimerServiceWindow() = default;

bool MoTimerServiceWindow::ensureWindow()
{
    if (m_hWnd)
        return true;
    if (!Create(kClassName, nullptr, nullptr, nullptr, WS_POPUP, 0))
        return false;
    CCriticalSectionLocker locker(m_requestLock);
    if (!m_requests.isEmpty()) // those that found no window to post to
        ::PostMessageW(m_hWnd, kRunRequestsMessage, 0, 0);
    return true;
}

int MoTimerServiceWindow::addTimer(MoTimer *timer, int msec)
{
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
    if (isRemovalPending(id))
        return; // its timer was destroyed on another thread
    if (MoTimer *timer = m_timers.value(id, nullptr))
        timer->timeout.emit();
}

bool MoTimerServiceWindow::isRemovalPending(int id)
{
    CCriticalSectionLocker locker(m_requestLock);
    for (const Request &request : static_cast<const MoVector<Request> &>(m_requests)) {
        if (!request.timer && request.id == id)
            return true;
    }
    return false;
}

void MoTimerServiceWindow::postRequest(MoTimer *timer, int msec)
{
    queueRequest(Request{timer, msec, -1});
}

void MoTimerServiceWindow::postRemoval(int id)
{
    queueRequest(Request{nullptr, -1, id});
}

void MoTimerServiceWindow::queueRequest(const Request &request)
{
    {
        CCriticalSectionLocker locker(m_requestLock);
        m_requests.append(request);
    }
    const HWND window = m_hWnd;
    if (!window || !::PostMessageW(window, kRunRequestsMessage, 0, 0))
        MoDebug() << "MoTimerServiceWindow::queueRequest, no timer window to post to; the request waits for the next one";
}

void MoTimerServiceWindow::cancelRequests(const MoTimer *timer)
{
    CCriticalSectionLocker locker(m_requestLock);
    for (int i = m_requests.size() - 1; i >= 0; --i) {
        if (timer && m_requests.at(i).timer == timer)
            m_requests.remove(i);
    }
}

void MoTimerServiceWindow::runRequests()
{
    MoVector<Request> taken;
    {
        CCriticalSectionLocker locker(m_requestLock);
        if (m_requests.isEmpty())
            return;
        taken = m_requests;
        m_requests = MoVector<Request>();
    }
    for (const Request &request : taken) {
        if (!request.timer)
            removeTimer(request.id);
        else if (request.msec >= 0)
            request.timer->startOnGuiThread(request.msec);
        else
            request.timer->stopOnGuiThread();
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
    case kRunRequestsMessage:
        runRequests();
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
