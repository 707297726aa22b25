#include "setupv2/uninstall/ui/taviuninstallmessages.h"

#include "setupv2/common/tavimessagetarget.h"

#include <utility>

void releaseUninstallMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MSG_CLEAN_PROGRESS)
        TaviCleanProgress::take(wParam, lParam);
}

bool TaviCleanProgress::post(TaviMessageTarget &target, const std::wstring &path, double fraction)
{
    std::unique_ptr<std::wstring> pathCopy = newPayload<std::wstring>(path);
    std::unique_ptr<double> fractionCopy = newPayload<double>(fraction);
    // Out of memory: the report is skipped, and the receiver always finds both.
    if (!pathCopy || !fractionCopy)
        return false;
    return target.post(MSG_CLEAN_PROGRESS, std::move(pathCopy), std::move(fractionCopy));
}

TaviCleanProgress TaviCleanProgress::take(WPARAM wParam, LPARAM lParam)
{
    TaviCleanProgress data;
    data.path = takePayload<std::wstring>(wParam);
    data.fraction = takePayload<double>(static_cast<UINT_PTR>(lParam));
    return data;
}
