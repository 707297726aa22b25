// Stand-in for the companion program: a hidden main frame under the program's window
// class that ends the program (exit code 601) on the quit request.
//   helper_kelotavi [-stubborn] [-ready <event name>]
// -stubborn ignores the quit request; -ready signals the named event once the window
// exists. Ends by itself after 60 s so a failed test never leaves it behind.
#include "base/chandle.h"
#include "setupv2/setup/tavisetupdecompressor.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

constexpr UINT_PTR kLifetimeTimer = 1;
constexpr UINT kLifetimeMs = 60000;
bool g_stubborn = false;

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kKeloQuitMessage && !g_stubborn) {
        PostQuitMessage(601);
        return 0;
    }
    if (message == WM_TIMER && wParam == kLifetimeTimer) {
        PostQuitMessage(3);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const wchar_t *readyEvent = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (wcscmp(argv[i], L"-stubborn") == 0)
            g_stubborn = true;
        else if (wcscmp(argv[i], L"-ready") == 0 && i + 1 < argc)
            readyEvent = argv[++i];
    }
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = frameProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kKeloMainFrameClass;
    if (!RegisterClassW(&windowClass))
        return 2;
    HWND frame = CreateWindowExW(0, kKeloMainFrameClass, L"KeloTavi", WS_OVERLAPPEDWINDOW, 0, 0,
                                 100, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!frame)
        return 2;
    SetTimer(frame, kLifetimeTimer, kLifetimeMs, nullptr);
    if (readyEvent) {
        const CHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, readyEvent));
        if (ready)
            SetEvent(ready.get());
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    DestroyWindow(frame);
    return static_cast<int>(message.wParam);
}
