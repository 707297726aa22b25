#pragma once

// Real mouse input for window tests. The system's move and size loops run inside a
// dispatched message, so the input comes from a second thread while this one pumps.
#include "base/chandle.h"
#include "tests/support/polling.h"

#include <windows.h>

#include <functional>

namespace realinput {

inline void moveTo(const POINT &p)
{
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = (p.x * 65536 + w - 1) / w;
    in.mi.dy = (p.y * 65536 + h - 1) / h;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

inline void button(DWORD flags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof in);
}

inline bool inMoveSizeLoop(DWORD thread)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMOVESIZE);
}

struct Drag
{
    POINT from;
    POINT to;
    DWORD guiThread;
    std::function<bool()> arrived; // read on the input thread
    bool looped = false;
    bool reached = false;
    volatile LONG finished = 0;
};

inline DWORD WINAPI runDrag(void *data)
{
    Drag &d = *static_cast<Drag *>(data);
    moveTo(d.from);
    waitUntil([&] {
        POINT p = {};
        return GetCursorPos(&p) && p.x == d.from.x && p.y == d.from.y;
    });
    button(MOUSEEVENTF_LEFTDOWN);
    d.looped = waitUntil([&] { return inMoveSizeLoop(d.guiThread); });
    const int steps = 4;
    for (int i = 1; i <= steps; ++i)
        moveTo({d.from.x + (d.to.x - d.from.x) * i / steps, d.from.y + (d.to.y - d.from.y) * i / steps});
    // A move the loop has not seen yet is sent again, by way of a neighbouring point: the
    // system may fold queued moves together and drop one that changes nothing.
    const DWORD start = GetTickCount();
    while (!(d.reached = waitUntil(d.arrived, 250)) && GetTickCount() - start < kOutcomeTimeoutMs) {
        moveTo({d.to.x - 1, d.to.y});
        moveTo(d.to);
    }
    button(MOUSEEVENTF_LEFTUP);
    waitUntil([&] { return !inMoveSizeLoop(d.guiThread); });
    InterlockedExchange(&d.finished, 1);
    return 0;
}

// Presses the left button at from (screen), waits for the system's move or size loop,
// moves to to, waits until arrived says the window followed, and releases. This thread
// dispatches its messages meanwhile. Whether the loop started and the window arrived.
inline bool drag(const POINT &from, const POINT &to, const std::function<bool()> &arrived)
{
    // The press goes to the foreground window's thread: another program's window that
    // holds the mouse capture must not take it.
    const HWND target = WindowFromPoint(from);
    SetForegroundWindow(GetAncestor(target, GA_ROOT));
    Drag d{from, to, GetCurrentThreadId(), arrived};
    const CHandle thread(CreateThread(nullptr, 0, &runDrag, &d, 0, nullptr));
    if (!thread)
        return false;
    const HANDLE handle = thread.get();
    while (!d.finished) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        MsgWaitForMultipleObjects(1, &handle, FALSE, 10, QS_ALLINPUT);
    }
    WaitForSingleObject(handle, INFINITE);
    return d.looped && d.reached;
}

} // namespace realinput
