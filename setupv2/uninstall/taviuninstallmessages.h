#pragma once

#include <windows.h>

#include <memory>
#include <string>

// What the bridge posts from the worker threads to the uninstaller's windows.
enum TaviUninstallMessage : UINT {
    MSG_PROMPT_RUNNING = WM_USER + 200, // prompt: show the program-running page
    MSG_CLEAN_PROGRESS = WM_USER + 201, // progress window: one file done (TaviCleanProgress)
    MSG_PROMPT_CLOSE = WM_USER + 202, // prompt: the check passed, close
    MSG_CLEAN_FINISH = WM_USER + 203, // progress window: everything done
};

// The data of MSG_CLEAN_PROGRESS: the path (wParam) and the share of the work done, count
// over total (lParam), each allocated by the sender. From the post on they belong to the
// receiving window, which takes them with take() or frees them with release() when it
// drops the message (not handled, or still queued when the window is destroyed).
struct TaviCleanProgress
{
    std::unique_ptr<std::wstring> path;
    std::unique_ptr<double> fraction;

    // False when the post fails (no window, or the window is gone); nothing is allocated
    // then or kept.
    static bool post(HWND window, const std::wstring &path, double fraction);
    static TaviCleanProgress take(WPARAM wParam, LPARAM lParam);
    static void release(WPARAM wParam, LPARAM lParam);
};
