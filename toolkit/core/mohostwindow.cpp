#include "toolkit/core/mohostwindow.h"

namespace {

constexpr wchar_t kClassName[] = L"TSL_HOST_WINDOW";
constexpr DWORD kDefaultStyle = WS_POPUP | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD kDefaultExStyle = WS_EX_LAYERED | WS_EX_APPWINDOW;

} // namespace

MoHostWindow::MoHostWindow(MoWindow *owner) : m_owner(owner)
{
}

MoHostWindow::~MoHostWindow() = default;

HWND MoHostWindow::create(DWORD style, DWORD exStyle)
{
    return Create(kClassName, nullptr, nullptr, nullptr, style ? style : kDefaultStyle,
                  exStyle ? exStyle : kDefaultExStyle);
}

void MoHostWindow::clearOwner()
{
    m_owner = nullptr;
    m_adapter.clearOwner();
}

void MoHostWindow::setView(MoGraphicsView *view)
{
    m_view = view;
    m_adapter.setView(view);
}

bool MoHostWindow::processWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result,
                                        DWORD mapId)
{
    if (mapId != 0)
        return false;
    switch (message) {
    case WM_CREATE:
        createdSignal.emit();
        result = 0;
        return true;
    case WM_DESTROY:
        m_beingDestroyed = true;
        destroyedSignal.emit();
        m_adapter.dropQueuedMessageData();
        result = 1;
        return true;
    case WM_NCDESTROY:
        ncDestroyedSignal.emit();
        // Whatever was posted while the window was going away.
        m_adapter.dropQueuedMessageData();
        break;
    default:
        break;
    }
    return m_adapter.processWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void MoHostWindow::onFinalMessage(HWND)
{
    delete this;
}
