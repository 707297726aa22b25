#include "setupv2/common/tavimessagetarget.h"

#include "toolkit/core/mowindow.h"

void TaviMessageTarget::attach(HWND window)
{
    CCriticalSectionLocker locker(m_lock);
    m_window = window;
}

void TaviMessageTarget::attach(MoWindow *window)
{
    if (!window || !window->hwnd())
        return;
    window->destroyed.disconnect(this);
    window->destroyed.connect(this, &TaviMessageTarget::windowDestroyed);
    attach(window->hwnd());
}

void TaviMessageTarget::windowDestroyed()
{
    retire();
}

int TaviMessageTarget::retire()
{
    HWND window;
    {
        CCriticalSectionLocker locker(m_lock);
        window = m_window;
        m_window = nullptr;
    }
    if (!window)
        return 0;
    // Nothing is posted to the window any more: what is queued is all there is.
    int removed = 0;
    MSG msg;
    while (PeekMessageW(&msg, window, m_firstMessage, m_lastMessage, PM_REMOVE | PM_NOYIELD)) {
        // A pending quit request comes back whatever the filter: it stays the loop's.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        m_release(msg.message, msg.wParam, msg.lParam);
        ++removed;
    }
    return removed;
}

bool TaviMessageTarget::post(UINT message, WPARAM wParam)
{
    CCriticalSectionLocker locker(m_lock);
    return m_window && PostMessageW(m_window, message, wParam, 0);
}
