#include "toolkit/core/motimerrequestwindow.h"

#include "toolkit/core/motimerservicewindow.h"

bool MoTimerRequestWindow::processWindowMessage(HWND, UINT message, WPARAM, LPARAM,
                                                LRESULT &result, DWORD mapId)
{
    if (mapId != 0 || message != kRunRequestsMessage)
        return false;
    m_service.runRequests();
    result = 0;
    return true;
}
