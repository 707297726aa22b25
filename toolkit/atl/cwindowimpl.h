#pragma once

#include "toolkit/atl/cwindow.h"

// A window object behind a native window. The object's address lives in the
// window's user data; every message goes to processWindowMessage, and what it
// leaves unhandled to DefWindowProcW. After WM_NCDESTROY the handle is cleared and,
// once the outermost message of the window still being handled has returned,
// onFinalMessage runs, where an object that owns itself may delete itself.
class CWindowImpl : public CWindow
{
public:
    CWindowImpl() = default;
    virtual ~CWindowImpl();
    CWindowImpl(const CWindowImpl &) = delete;
    CWindowImpl &operator=(const CWindowImpl &) = delete;

    // Registers the class on first use (redraw on resize, double clicks, window
    // background, arrow cursor) and creates the window; null on failure.
    HWND Create(const wchar_t *className, HWND parent, const RECT *rect, const wchar_t *title,
                DWORD style, DWORD exStyle, UINT id = 0, void *createParam = nullptr);

    // The message map: true when handled, with the result in `result`.
    virtual bool processWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT &result, DWORD mapId) = 0;
    virtual void onFinalMessage(HWND hwnd);

    // The object behind a window made by Create, or null.
    static CWindowImpl *fromHandle(HWND hwnd);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static bool registerClass(const wchar_t *className);

    // Messages of this object's window being handled, nested ones included.
    int m_messageDepth = 0;
    bool m_finalPending = false;
};
