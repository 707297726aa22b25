#include "setupv2/common/tavimessagetarget.h"

void TaviMessageTarget::attach(HWND window)
{
    detachToolkitWindow();
    CCriticalSectionLocker locker(m_lock);
    m_window = window;
}

void TaviMessageTarget::attach(MoWindow *window)
{
    if (!window || !window->hwnd())
        return;
    for (UINT message = m_firstMessage; message <= m_lastMessage; ++message)
        window->setMessageDataDeleter(message, m_release);
    attach(window->hwnd());
    window->destroyed.connect(this, &TaviMessageTarget::windowDestroyed);
    m_toolkitWindow = window;
}

void TaviMessageTarget::detachToolkitWindow()
{
    // What is still queued for the old window stays its own to free (its deleters are set).
    if (MoWindow *old = moCast<MoWindow>(m_toolkitWindow.data()))
        old->destroyed.disconnect(this);
    m_toolkitWindow.reset();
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
    // Nothing is posted to the window any more: what is queued is all there is.
    return MoWindow::dropQueuedMessageData(window, m_firstMessage, m_lastMessage, m_release);
}

bool TaviMessageTarget::post(UINT message, WPARAM wParam)
{
    CCriticalSectionLocker locker(m_lock);
    return m_window && PostMessageW(m_window, message, wParam, 0);
}
