#include "toolkit/atl/cwindowimpl.h"

#include "base/cfilelogger.h"

namespace {

// The object whose window is being created on this thread: messages sent before
// CreateWindowExW returns (WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE) find it here.
thread_local CWindowImpl *t_creating = nullptr;

} // namespace

CWindowImpl::~CWindowImpl()
{
    // A window that outlives its object must not reach it any more.
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
}

bool CWindowImpl::registerClass(const wchar_t *className)
{
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof(existing);
    if (::GetClassInfoExW(instance, className, &existing))
        return true;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = &CWindowImpl::windowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = className;
    if (::RegisterClassExW(&wc))
        return true;
    writeLog(L"CWindowImpl::registerClass, RegisterClassExW of %s failed, error %u.", className,
             ::GetLastError());
    return false;
}

HWND CWindowImpl::Create(const wchar_t *className, HWND parent, const RECT *rect, const wchar_t *title,
                         DWORD style, DWORD exStyle, UINT id, void *createParam)
{
    if (m_hWnd) {
        writeLog(L"CWindowImpl::Create, the object already has a window of class %s.", className);
        return nullptr;
    }
    if (!registerClass(className))
        return nullptr;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    if (rect) {
        x = rect->left;
        y = rect->top;
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    }
    CWindowImpl *const outer = t_creating;
    t_creating = this;
    const HWND hwnd = ::CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent,
                                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                        ::GetModuleHandleW(nullptr), createParam);
    t_creating = outer;
    if (!hwnd)
        writeLog(L"CWindowImpl::Create, CreateWindowExW of %s failed, error %u.", className, ::GetLastError());
    return hwnd;
}

void CWindowImpl::onFinalMessage(HWND)
{
}

CWindowImpl *CWindowImpl::fromHandle(HWND hwnd)
{
    return reinterpret_cast<CWindowImpl *>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK CWindowImpl::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindowImpl *self = fromHandle(hwnd);
    if (!self && t_creating && !t_creating->m_hWnd) {
        self = t_creating;
        self->m_hWnd = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);

    LRESULT result = 0;
    ++self->m_messageDepth;
    if (!self->processWindowMessage(hwnd, message, wParam, lParam, result, 0))
        result = ::DefWindowProcW(hwnd, message, wParam, lParam);
    --self->m_messageDepth;
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
        self->m_finalPending = true;
    }
    // A receiver may destroy the window inside one of its messages: the object, which may
    // delete itself in onFinalMessage, stays until every such message has returned.
    if (self->m_finalPending && self->m_messageDepth == 0) {
        self->m_finalPending = false;
        self->onFinalMessage(hwnd);
    }
    return result;
}
