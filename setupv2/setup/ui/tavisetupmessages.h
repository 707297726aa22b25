#pragma once

#include "setupv2/common/tavimessagetarget.h"

#include <windows.h>

#include <memory>
#include <string>

// Messages the UI bridge posts to the setup windows. Payloads travel as newly allocated
// objects that the receiver takes over (the message's struct below); see TaviMessageTarget
// for the paths on which nobody receives them.
enum TaviSetupMessage : UINT {
    MSG_SETUP_INVALID = WM_USER + 101,
    MSG_SETUP_EXIST = WM_USER + 102,
    // TaviShowMainUI.
    MSG_SHOW_MAIN_UI = WM_USER + 104,
    MSG_KELO_RUNNING = WM_USER + 105,
    MSG_RETRY_DECOMPRESS = WM_USER + 106,
    // TaviDecompressProgress.
    MSG_DECOMPRESS_PROGRESS = WM_USER + 107,
    MSG_DECOMPRESS_FINISH = WM_USER + 108,
    // wParam: the extraction result.
    MSG_QUIT_SETUP = WM_USER + 111,
    MSG_AX_USIMG = WM_USER + 112,
};
const UINT kFirstSetupMessage = MSG_SETUP_INVALID;
const UINT kLastSetupMessage = MSG_AX_USIMG;

// Frees the payloads that a message of its kind carries (a TaviMessageTarget's release).
void releaseSetupMessage(UINT message, WPARAM wParam, LPARAM lParam);

// The data of MSG_SHOW_MAIN_UI: the install path (wParam), allocated by the sender. From the
// post on it belongs to the receiving window, which takes it with take(); the target frees
// it when nobody receives it. Null when memory ran out.
struct TaviShowMainUI
{
    std::unique_ptr<std::wstring> path;

    // False when the post fails (no window, or the window is gone); nothing is kept then.
    static bool post(TaviMessageTarget &target, const std::wstring &path);
    static TaviShowMainUI take(WPARAM wParam, LPARAM lParam);
};

// The data of MSG_DECOMPRESS_PROGRESS: the fraction done, 0 to 1 (wParam), and the progress
// text (lParam), each allocated by the sender and owned as TaviShowMainUI's path is. Either
// is null when memory ran out.
struct TaviDecompressProgress
{
    std::unique_ptr<double> fraction;
    std::unique_ptr<std::wstring> text;

    static bool post(TaviMessageTarget &target, double fraction, const std::wstring &text);
    static TaviDecompressProgress take(WPARAM wParam, LPARAM lParam);
};
