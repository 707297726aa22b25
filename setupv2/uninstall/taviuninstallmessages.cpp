#include "setupv2/uninstall/taviuninstallmessages.h"

#include "toolkit/core/mowindow.h"

bool TaviCleanProgress::post(HWND window, const std::wstring &path, double fraction)
{
    // PostMessageW would hand a message without window to the posting worker thread,
    // which never reads it.
    if (!window)
        return false;
    return MoWindow::postMessageData(window, MSG_CLEAN_PROGRESS,
                                     reinterpret_cast<WPARAM>(new std::wstring(path)),
                                     reinterpret_cast<LPARAM>(new double(fraction)), &release);
}

TaviCleanProgress TaviCleanProgress::take(WPARAM wParam, LPARAM lParam)
{
    TaviCleanProgress data;
    data.path.reset(reinterpret_cast<std::wstring *>(wParam));
    data.fraction.reset(reinterpret_cast<double *>(lParam));
    return data;
}

void TaviCleanProgress::release(WPARAM wParam, LPARAM lParam)
{
    delete reinterpret_cast<std::wstring *>(wParam);
    delete reinterpret_cast<double *>(lParam);
}
