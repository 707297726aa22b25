#include "toolkit/atl/cmessageloop.h"

int CMessageLoop::Run()
{
    MSG msg;
    for (;;) {
        const BOOL result = ::GetMessageW(&msg, nullptr, 0, 0);
        if (result == -1)
            continue;
        if (!result)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
