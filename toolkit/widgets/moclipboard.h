#pragma once

#include "base/mostring.h"

#include <windows.h>

#include <cstddef>

// The process's access to the Windows clipboard, through a hidden window that sits in
// the clipboard viewer chain for as long as the process runs. Made on first use,
// destroyed at exit.
class MoClipboard
{
public:
    MoClipboard();
    ~MoClipboard();
    MoClipboard(const MoClipboard &) = delete;
    MoClipboard &operator=(const MoClipboard &) = delete;

    // Null after exit-time destruction.
    static MoClipboard *instance();

    // The clipboard's text, as UTF-16 or as the ANSI code page's text; 0 on success,
    // 1 when there is none or it cannot be read (out unchanged).
    int text(MoString *out) const;
    // Replaces the clipboard's content by the text (an empty text only empties it);
    // 0 on success, 1 on failure.
    int setText(const MoString &text) const;

    // The text of clipboard data of CF_UNICODETEXT or CF_TEXT: up to its first NUL, never
    // past its size, since any program may have put the data there.
    static MoString textFromData(UINT format, const void *data, size_t size);

    HWND window() const { return m_window; }
    HWND nextViewer() const { return m_nextViewer; }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    HWND m_nextViewer = nullptr;
};

// Mode 0 is the clipboard; other modes have no text.
MoString clipboardText(int mode);
// Mode 0 is the clipboard; other modes take nothing. Whether the text is there now.
bool setClipboardText(const MoString &text, int mode);
