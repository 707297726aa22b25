#pragma once

#include "setupv2/setup/tavisetupresult.h"

#include <string>

// What the setup engine reports to its controller. The checker and the extractor call
// these from their worker threads (or the main thread in silent mode).
class ITaviSetupListener
{
public:
    virtual ~ITaviSetupListener() = default;

    virtual void onCheckResult(TaviCheckResult result) = 0;
    // The companion program runs from the install folder (interactive installs only).
    virtual void onKeloRunning() = 0;
    // Once per archive entry; fraction in [0, 0.9).
    virtual void onDecompressProgress(double fraction, const std::wstring &text) = 0;
    virtual void onDecompressFail(const std::wstring &file) = 0;
    // Once at the end of an extraction.
    virtual void onDecompressFinish(TaviDecompressResult result) = 0;
    virtual bool isSilent() = 0;
};
