#include "setupv2/setup/ui/tavisetupmessages.h"

void releaseSetupMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MSG_SHOW_MAIN_UI:
        takePayload<std::wstring>(wParam);
        break;
    case MSG_DECOMPRESS_PROGRESS:
        takePayload<double>(wParam);
        takePayload<std::wstring>(static_cast<UINT_PTR>(lParam));
        break;
    default:
        break;
    }
}
