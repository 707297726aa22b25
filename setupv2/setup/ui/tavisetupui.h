#pragma once

#include "setupv2/setup/itavisetupui.h"
#include "setupv2/common/tavimessagetarget.h"

class TaviCheckWindow;
class TaviMainWindow;

// The engine's way to the windows: creates the check and main windows on the GUI thread and
// turns every other notification into a message posted to one of them. Owns both windows.
class TaviSetupUI : public ITaviSetupUI
{
public:
    // The process-wide bridge, made on first use (GUI thread).
    static ITaviSetupUI *instance();
    // Deletes the bridge and its windows (GUI thread, after the engine's workers ended).
    static void destroyInstance();

    void showCheckWindow() override;
    void showSetupMainUI(const std::wstring &path) override;
    void setControl(ITaviSetupControl *control) override;
    void onShowRetryUI() override;
    void onShowKeloRunning() override;
    void onShowAxUsing() override;
    void showAxUsingBox() override;
    void onShowSetupExist() override;
    void onShowSetupInvalid() override;
    void onShowProgress(double fraction, const std::wstring &text) override;
    void onPrepareShowMainUI(const std::wstring &path) override;
    void onDecompressFinish() override;
    void onQuitSetup(TaviDecompressResult result) override;

private:
    friend class TaviSetupUITest;

    TaviSetupUI();
    ~TaviSetupUI() override;

    TaviCheckWindow *checkWindow = nullptr;
    TaviMainWindow *mainWindow = nullptr;
    ITaviSetupControl *control = nullptr;
    TaviMessageTarget checkTarget;
    TaviMessageTarget mainTarget;
};
