#pragma once

#include <windows.h>

#include <memory>
#include <string>

class TaviMessageTarget;

// What the bridge posts from the worker threads to the uninstaller's windows.
enum TaviUninstallMessage : UINT {
    MSG_PROMPT_RUNNING = WM_USER + 200, // prompt: show the program-running page
    MSG_CLEAN_PROGRESS = WM_USER + 201, // progress window: one file done (TaviCleanProgress)
    MSG_PROMPT_CLOSE = WM_USER + 202, // prompt: the check passed, close
    MSG_CLEAN_FINISH = WM_USER + 203, // progress window: everything done
};
const UINT kFirstUninstallMessage = MSG_PROMPT_RUNNING;
const UINT kLastUninstallMessage = MSG_CLEAN_FINISH;

// Frees the payloads that a message of its kind carries (a TaviMessageTarget's release).
void releaseUninstallMessage(UINT message, WPARAM wParam, LPARAM lParam);

// The data of MSG_CLEAN_PROGRESS: the path (wParam) and the share of the work done, count
// over total (lParam), each allocated by the sender. From the post on they belong to the
// receiving window, which takes them with take(); the target frees them when nobody
// receives them.
struct TaviCleanProgress
{
    std::unique_ptr<std::wstring> path;
    std::unique_ptr<double> fraction;

    // False when the post fails (no window, the window is gone, or no memory); nothing is
    // kept then.
    static bool post(TaviMessageTarget &target, const std::wstring &path, double fraction);
    static TaviCleanProgress take(WPARAM wParam, LPARAM lParam);
};
