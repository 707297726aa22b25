#include "tests/support/polling.h"

namespace {

// Dispatches what the queue holds now; whether it held the marker (never dispatched).
bool dispatchQueued(UINT marker)
{
    bool markerSeen = false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (marker && msg.message == marker && !msg.hwnd) {
            markerSeen = true;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return markerSeen;
}

// Until a message arrives or a few milliseconds pass, for outcomes that come without one.
void waitForMessages()
{
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
}

} // namespace

void dispatchQueuedMessages()
{
    dispatchQueued(0);
}

bool waitUntil(const std::function<bool()> &done, DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() > deadline)
            return done();
        Sleep(20);
    }
    return true;
}

bool pumpUntil(const std::function<bool()> &done, DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() > deadline)
            return done();
        dispatchQueuedMessages();
        if (!done())
            waitForMessages();
    }
    return true;
}

bool dispatchPostedMessages(DWORD timeoutMs)
{
    static const UINT marker = RegisterWindowMessageW(L"KtPostedMessagesDispatched");
    if (!PostThreadMessageW(GetCurrentThreadId(), marker, 0, 0))
        return false;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!dispatchQueued(marker)) {
        if (GetTickCount64() > deadline)
            return false;
        waitForMessages();
    }
    return true;
}
