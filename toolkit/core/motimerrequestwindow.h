#pragma once

#include "toolkit/atl/cwindowimpl.h"

class MoTimerServiceWindow;

// A message-only window of the GUI thread through which other threads' timer requests
// (start, stop, removal of a timer destroyed there) reach that thread. Unlike the timer
// service window, which exists only while a timer runs, it lives from the application's
// start (or the first timer started on the GUI thread) until the application ends.
class MoTimerRequestWindow : public CWindowImpl
{
public:
    explicit MoTimerRequestWindow(MoTimerServiceWindow &service) : m_service(service) {}

    // Posted by other threads: run the queued requests.
    static constexpr UINT kRunRequestsMessage = WM_USER + 1;

    bool processWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT &result, DWORD mapId) override;

private:
    MoTimerServiceWindow &m_service;
};
