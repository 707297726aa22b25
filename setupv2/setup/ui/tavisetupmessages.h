#pragma once

#include "setupv2/common/tavimessagetarget.h"

#include <windows.h>

#include <string>

// Messages the UI bridge posts to the setup windows. Payloads travel as newly allocated
// objects that the receiver takes over (takePayload); see TaviMessageTarget for the paths
// on which nobody receives them.
enum TaviSetupMessage : UINT {
    MSG_SETUP_INVALID = WM_USER + 101,
    MSG_SETUP_EXIST = WM_USER + 102,
    // wParam: std::wstring *, the install path.
    MSG_SHOW_MAIN_UI = WM_USER + 104,
    MSG_KELO_RUNNING = WM_USER + 105,
    MSG_RETRY_DECOMPRESS = WM_USER + 106,
    // wParam: double *, the fraction 0 to 1; lParam: std::wstring *, the progress text.
    MSG_DECOMPRESS_PROGRESS = WM_USER + 107,
    MSG_DECOMPRESS_FINISH = WM_USER + 108,
    // wParam: the extraction result.
    MSG_QUIT_SETUP = WM_USER + 111,
    MSG_AX_USIMG = WM_USER + 112,
};
const UINT kFirstSetupMessage = MSG_SETUP_INVALID;
const UINT kLastSetupMessage = MSG_AX_USIMG;

// Frees the payloads that a message of its kind carries.
void releaseSetupMessage(UINT message, WPARAM wParam, LPARAM lParam);
