#pragma once

#include <windows.h>

// A window handle with the few operations the toolkit needs.
class CWindow
{
public:
    explicit CWindow(HWND hwnd = nullptr) : m_hWnd(hwnd) {}

    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    BOOL DestroyWindow();
    // Centres over hWndCenter (default: the parent of a child, else the owner), kept
    // inside the monitor's work area (top-level) or the parent's client area (child).
    BOOL CenterWindow(HWND hWndCenter = nullptr);

    HWND m_hWnd;
};
