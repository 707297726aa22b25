#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Which visible top-level window to look for; an empty field matches any window.
struct WindowQuery
{
    std::wstring className;
    std::wstring title;
    DWORD processId = 0;
    // A last say, for what the fields cannot tell (which of two windows of one title).
    std::function<bool(HWND)> accept;
};

// The first visible top-level window the query matches, in z-order; null when none.
HWND findTopLevelWindow(const WindowQuery &query);
// Waits for one (polling, at most timeoutMs); null when none came.
HWND waitForTopLevelWindow(const WindowQuery &query, DWORD timeoutMs = 60000);
// Top-level windows of this process, hidden ones too.
int processWindowCount();
