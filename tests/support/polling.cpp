#include "tests/support/polling.h"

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
