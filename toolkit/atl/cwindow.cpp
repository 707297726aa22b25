#include "toolkit/atl/cwindow.h"

namespace {

// Moves [pos, pos + size) inside [low, high): first off the far edge, then off the near one.
int clampIntoArea(int pos, int size, int low, int high)
{
    if (pos + size > high)
        pos = high - size;
    if (pos < low)
        pos = low;
    return pos;
}

} // namespace

BOOL CWindow::DestroyWindow()
{
    if (!::DestroyWindow(m_hWnd))
        return FALSE;
    m_hWnd = nullptr;
    return TRUE;
}

BOOL CWindow::CenterWindow(HWND hWndCenter)
{
    const LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
    const bool child = (style & WS_CHILD) != 0;
    if (!hWndCenter)
        hWndCenter = child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);

    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    RECT area;
    RECT center;
    if (!child) {
        if (hWndCenter && (!::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter)))
            hWndCenter = nullptr;
        HMONITOR monitor = ::MonitorFromWindow(hWndCenter ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
        if (!monitor)
            return FALSE;
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        if (!::GetMonitorInfoW(monitor, &info))
            return FALSE;
        area = info.rcWork;
        if (hWndCenter)
            ::GetWindowRect(hWndCenter, &center);
        else
            center = area;
    } else {
        const HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        ::GetClientRect(hWndCenter, &center);
        ::MapWindowPoints(hWndCenter, parent, reinterpret_cast<POINT *>(&center), 2);
    }

    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int x = (center.left + center.right) / 2 - width / 2;
    int y = (center.top + center.bottom) / 2 - height / 2;
    x = clampIntoArea(x, width, area.left, area.right);
    y = clampIntoArea(y, height, area.top, area.bottom);
    return ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
