// Another process at the clipboard, for the edit's clipboard tests:
//   helper_clipboard put TEXT             - the text as CF_UNICODETEXT
//   helper_clipboard putansi TEXT         - the text in the ANSI code page, as CF_TEXT only
//   helper_clipboard get FILE             - writes the clipboard's CF_UNICODETEXT (UTF-16) to FILE
//   helper_clipboard hold READY RELEASE   - opens the clipboard, sets the event READY and keeps
//                                           the clipboard open until the event RELEASE is set
// Exit code 0 on success, 1 on failure, 2 for bad arguments.
#include "base/chandle.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool openClipboard()
{
    // Another process may hold it for a moment.
    for (int i = 0; i < 200; ++i) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(50);
    }
    return false;
}

bool putData(UINT format, const void *data, size_t size)
{
    if (!openClipboard())
        return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    bool done = false;
    if (memory) {
        memcpy(GlobalLock(memory), data, size);
        GlobalUnlock(memory);
        done = SetClipboardData(format, memory) != nullptr;
        if (!done)
            GlobalFree(memory);
    }
    CloseClipboard();
    return done;
}

bool put(const std::wstring &text)
{
    return putData(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

bool putAnsi(const std::wstring &text)
{
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &bytes[0], size, nullptr, nullptr);
    return putData(CF_TEXT, bytes.data(), bytes.size());
}

bool get(const wchar_t *path)
{
    if (!openClipboard())
        return false;
    std::wstring text;
    bool found = false;
    if (HGLOBAL memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t *units = static_cast<const wchar_t *>(GlobalLock(memory))) {
            text.assign(units, wcsnlen(units, GlobalSize(memory) / sizeof(wchar_t)));
            GlobalUnlock(memory);
            found = true;
        }
    }
    CloseClipboard();
    FILE *file = _wfopen(path, L"wb");
    if (!file)
        return false;
    fwrite(text.data(), sizeof(wchar_t), text.size(), file);
    fclose(file);
    return found;
}

bool hold(const wchar_t *ready, const wchar_t *release)
{
    const CHandle readyEvent(OpenEventW(EVENT_MODIFY_STATE, FALSE, ready));
    const CHandle releaseEvent(OpenEventW(SYNCHRONIZE, FALSE, release));
    bool done = false;
    if (readyEvent && releaseEvent && openClipboard()) {
        SetEvent(readyEvent.get());
        done = WaitForSingleObject(releaseEvent.get(), 120000) == WAIT_OBJECT_0;
        CloseClipboard();
    }
    return done;
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3)
        return 2;
    const std::wstring mode = argv[1];
    bool done = false;
    if (mode == L"put")
        done = put(argv[2]);
    else if (mode == L"putansi")
        done = putAnsi(argv[2]);
    else if (mode == L"get")
        done = get(argv[2]);
    else if (mode == L"hold" && argc >= 4)
        done = hold(argv[2], argv[3]);
    else
        return 2;
    LocalFree(argv);
    return done ? 0 : 1;
}
