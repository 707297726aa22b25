#include "setupv2/setup/ui/tavisetupmessages.h"

void releaseSetupMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MSG_SHOW_MAIN_UI: TaviShowMainUI::take(wParam, lParam); break;
    case MSG_DECOMPRESS_PROGRESS: TaviDecompressProgress::take(wParam, lParam); break;
    default:
        break;
    }
}

bool TaviShowMainUI::post(TaviMessageTarget &target, const std::wstring &path)
{
    return target.post(MSG_SHOW_MAIN_UI, newPayload<std::wstring>(path));
}

TaviShowMainUI TaviShowMainUI::take(WPARAM wParam, LPARAM)
{
    TaviShowMainUI data;
    data.path = takePayload<std::wstring>(wParam);
    return data;
}

bool TaviDecompressProgress::post(TaviMessageTarget &target, double fraction,
                                  const std::wstring &text)
{
    return target.post(MSG_DECOMPRESS_PROGRESS, newPayload<double>(fraction),
                       newPayload<std::wstring>(text));
}

TaviDecompressProgress TaviDecompressProgress::take(WPARAM wParam, LPARAM lParam)
{
    TaviDecompressProgress data;
    data.fraction = takePayload<double>(wParam);
    data.text = takePayload<std::wstring>(static_cast<UINT_PTR>(lParam));
    return data;
}
