// Test helper: loads a module, makes a top-level window (and a child) of a given class,
// sets "<name>-ready" and waits for "<name>-quit" (at most 30 s).
//   helper_process <name> <module path or -> <window class>
#include "base/chandle.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 4)
        return 2;
    const std::wstring name = argv[1];
    if (wcscmp(argv[2], L"-") != 0 && !LoadLibraryW(argv[2]))
        return 3;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = argv[3];
    RegisterClassW(&wc);
    wc.lpszClassName = L"KtHelperChild";
    RegisterClassW(&wc);
    HWND top = CreateWindowExW(0, argv[3], L"helper", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                               nullptr, wc.hInstance, nullptr);
    if (!top)
        return 4;
    CreateWindowExW(0, L"KtHelperChild", L"child", WS_CHILD, 0, 0, 5, 5, top, nullptr,
                    wc.hInstance, nullptr);
    const CHandle quit(CreateEventW(nullptr, TRUE, FALSE, (name + L"-quit").c_str()));
    const CHandle ready(CreateEventW(nullptr, TRUE, FALSE, (name + L"-ready").c_str()));
    SetEvent(ready.get());
    const HANDLE quitHandle = quit.get();
    const DWORD deadline = GetTickCount() + 30000;
    for (;;) {
        const DWORD now = GetTickCount();
        if (static_cast<LONG>(deadline - now) <= 0)
            break;
        const DWORD r = MsgWaitForMultipleObjects(1, &quitHandle, FALSE, deadline - now, QS_ALLINPUT);
        if (r != WAIT_OBJECT_0 + 1)
            break;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    DestroyWindow(top);
    return 0;
}
