#pragma once

#include "setupv2/setup/itavisetupcontrol.h"
#include "setupv2/setup/itavisetuplistener.h"
#include "setupv2/setup/tavisetupresult.h"

#include <memory>
#include <string>

class ITaviSetupUI;
class TaviSetupCore;

// The setup's controller: picks the install model and folder from the command line,
// starts the environment check and turns every result of the checker and the extractor
// into the next step: a window of the UI bridge, or in silent mode the process's exit
// code (a quit request posted to the main thread).
class TaviSetupControl : public ITaviSetupControl, public ITaviSetupListener
{
public:
    // ui: the windows' bridge, not owned; null runs without windows.
    explicit TaviSetupControl(ITaviSetupUI *ui);
    ~TaviSetupControl() override;

    // Always 0. In silent mode the whole install, and its quit request, happen in here.
    int startSetup();

    // ITaviSetupControl
    void retryCheck(bool skipMutex) override;
    void stopCheck() override;
    void setSetupPath(const std::wstring &path) override;
    void forceQuit() override;
    void startDecompress(bool async) override;
    void stopDecompress() override;
    void runKeloRun() override;
    void setAutoRun() override;
    void viewReleaseNote() override;
    void collectMarlo() override;
    void reservedCommand() override;
    void downloadFullSetup() override;
    void setStartPage() override;
    void sendInstallStastics() override;

    // ITaviSetupListener
    void onCheckResult(TaviCheckResult result) override;
    void onKeloRunning() override;
    void onDecompressProgress(double fraction, const std::wstring &text) override;
    void onDecompressFail(const std::wstring &file) override;
    void onDecompressFinish(TaviDecompressResult result) override;
    bool isSilent() override;

private:
    friend class TaviSetupControlTest;

    TaviInstallModel _analyzeInstallModel(const std::wstring &commandLine);
    void _initSetupPath();
    void _startAsyncCheck();
    void _silentDecompress();
    void _quitApplication(int exitCode);

    ITaviSetupUI *ui;
    std::wstring setupPath;
    bool silent = false;
    unsigned long mainThreadId;
    // Declared last so it goes first: it writes the registry and registers the filter as it
    // goes, after the loop, and its workers may still report to this control meanwhile.
    std::unique_ptr<TaviSetupCore> core;
};
