#include "toolkit/core/mowindow.h"

#include "toolkit/core/moapplication.h"
#include "toolkit/core/mocursor.h"
#include "toolkit/core/mohostwindow.h"
#include "toolkit/core/moweakpointer.h"

#include <shellapi.h>

MO_IMPLEMENT_CLASS(MoWindow, MoRttiObject, moClassId("WINW"))

MoWindow::MoWindow() : m_host(new MoHostWindow(this))
{
    m_host->createdSignal.connect(this, &MoWindow::onHostCreated);
    m_host->destroyedSignal.connect(this, &MoWindow::onHostDestroyed);
    m_host->ncDestroyedSignal.connect(this, &MoWindow::onHostNcDestroyed);
}

MoWindow::~MoWindow()
{
    if (MoHostWindow *host = m_host) {
        if (!host->m_hWnd) {
            // Never shown: no final message will delete the host.
            forgetHost();
            delete host;
        } else if (host->isBeingDestroyed()) {
            // A destroy handler deletes its window: the host finishes on its own.
            forgetHost();
        } else {
            // The host's destroy messages still reach this window, which leaves the
            // application's set; the host deletes itself after the final one.
            ::DestroyWindow(host->m_hWnd);
            if (m_host)
                forgetHost();
        }
    }
    // Destroyed while the native window was going away: the set must not keep it.
    if (MoApplication *app = MoApplication::instance())
        if (app->topLevelWindows().contains(this))
            app->removeTopLevelWindow(this);
}

void MoWindow::forgetHost()
{
    m_host->createdSignal.disconnect(this);
    m_host->destroyedSignal.disconnect(this);
    m_host->ncDestroyedSignal.disconnect(this);
    m_host->setView(nullptr);
    m_host->clearOwner();
    m_host = nullptr;
}

void MoWindow::onHostCreated()
{
    if (MoApplication *app = MoApplication::instance())
        app->addTopLevelWindow(this);
    created.emit();
}

void MoWindow::onHostDestroyed()
{
    const MoWeakPointer alive(this);
    destroyed.emit();
    if (!alive.isValid())
        return;
    if (MoApplication *app = MoApplication::instance())
        app->removeTopLevelWindow(this);
}

void MoWindow::onHostNcDestroyed()
{
    // Forgotten first: a receiver may delete this window.
    if (m_host)
        forgetHost();
    ncDestroyed.emit();
}

int MoWindow::show(int showCommand, const MoRect &geometry)
{
    if (!m_host)
        return 0;
    const MoWeakPointer alive(this);
    if (!::IsWindow(m_host->m_hWnd)) {
        const HWND hwnd = m_host->create();
        if (!hwnd || !m_host)
            return 0;
        // Only the toolkit sets the cursor from now on.
        ::SetClassLongPtrW(hwnd, GCLP_HCURSOR, 0);
        setCursorShape(MoCursorShape(0));
        ::DragAcceptFiles(hwnd, TRUE);
        m_host->adapter().attach(this, m_host->view());
        setGeometry(geometry);
        // A size or move receiver may have ended the window.
        if (!alive.isValid() || !m_host)
            return 0;
    }
    m_host->adapter().show(showCommand);
    if (!alive.isValid() || !m_host)
        return 0;
    return ::ShowWindow(m_host->m_hWnd, showCommand);
}

bool MoWindow::destroy()
{
    // Inside WM_DESTROY the destruction is under way: a second one would run it again, nested.
    return m_host && !m_host->isBeingDestroyed() && ::DestroyWindow(m_host->m_hWnd);
}

HWND MoWindow::hwnd() const
{
    return m_host ? m_host->m_hWnd : nullptr;
}

MoGraphicsView *MoWindow::view() const
{
    return m_host ? m_host->view() : nullptr;
}

void MoWindow::setView(MoGraphicsView *view)
{
    if (m_host)
        m_host->setView(view);
}

void MoWindow::update(const MoRect &area)
{
    if (m_host)
        m_host->adapter().update(area);
}

MoSize MoWindow::clientSize() const
{
    RECT r = {};
    if (!m_host || !::GetClientRect(m_host->m_hWnd, &r))
        return MoSize(0, 0);
    return MoSize(r.right - r.left, r.bottom - r.top);
}

MoString MoWindow::title() const
{
    return m_host ? m_host->title() : MoString();
}

void MoWindow::setTitle(const MoString &title)
{
    if (!m_host)
        return;
    m_host->setTitle(title);
    ::SetWindowTextW(m_host->m_hWnd, title.utf16());
}

void MoWindow::setIcon(int resourceId)
{
    if (!m_host)
        return;
    const HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
    ::SendMessageW(m_host->m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

void MoWindow::setGeometry(const MoRect &rect)
{
    if (!m_host || !m_host->m_hWnd)
        return;
    RECT current = {};
    ::GetWindowRect(m_host->m_hWnd, &current);
    const LONG right = rect.right() + 1;
    const LONG bottom = rect.bottom() + 1;
    if (current.left == rect.left() && current.top == rect.top() && current.right == right &&
        current.bottom == bottom)
        return;
    ::SetWindowPos(m_host->m_hWnd, nullptr, rect.left(), rect.top(), right - rect.left(), bottom - rect.top(), 0);
}

void MoWindow::centerWindow(HWND center)
{
    if (!m_host || !::IsWindow(m_host->m_hWnd))
        return;
    m_host->CenterWindow(center);
}

void MoWindow::setMessageDataDeleter(UINT message, MoMessageDataDeleter deleter)
{
    if (m_host)
        m_host->adapter().setMessageDataDeleter(message, deleter);
}

bool MoWindow::postMessageData(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, MoMessageDataDeleter deleter)
{
    if (::PostMessageW(hwnd, message, wParam, lParam))
        return true;
    if (deleter)
        deleter(message, wParam, lParam);
    return false;
}

int MoWindow::dropQueuedMessageData(HWND hwnd, UINT firstMessage, UINT lastMessage,
                                    MoMessageDataDeleter deleter)
{
    if (!hwnd)
        return 0;
    int removed = 0;
    MSG msg;
    while (::PeekMessageW(&msg, hwnd, firstMessage, lastMessage, PM_REMOVE | PM_NOYIELD)) {
        // Wine hands out a pending quit request whatever the filter: it must stay.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (deleter)
            deleter(msg.message, msg.wParam, msg.lParam);
        ++removed;
    }
    return removed;
}
