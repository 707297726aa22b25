#pragma once

#include "setupv2/setup/tavisetupresult.h"

#include <string>

class ITaviSetupControl;

// The setup windows as the engine sees them. Every notification except the two "show"
// calls and showAxUsingBox is posted to a window, so it may come from any thread.
class ITaviSetupUI
{
public:
    virtual ~ITaviSetupUI() = default;

    virtual void showCheckWindow() = 0;
    virtual void showSetupMainUI(const std::wstring &path) = 0;
    virtual void setControl(ITaviSetupControl *control) = 0;
    virtual void onShowRetryUI() = 0;
    virtual void onShowKeloRunning() = 0;
    virtual void onShowAxUsing() = 0;
    // Modal, on the calling thread.
    virtual void showAxUsingBox() = 0;
    virtual void onShowSetupExist() = 0;
    virtual void onShowSetupInvalid() = 0;
    virtual void onShowProgress(double fraction, const std::wstring &text) = 0;
    virtual void onPrepareShowMainUI(const std::wstring &path) = 0;
    virtual void onDecompressFinish() = 0;
    virtual void onQuitSetup(TaviDecompressResult result) = 0;
};
