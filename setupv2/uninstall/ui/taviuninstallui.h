#pragma once

#include "setupv2/common/tavimessagetarget.h"
#include "setupv2/uninstall/itaviuninstallui.h"

#include <windows.h>

class TaviMainWindow;
class TaviPromptWindow;

// The only way from the engine to the windows. The show operations build the windows on
// the GUI thread; the others run on the worker threads and only post to a window's native
// window through its message target, so every window change happens on the GUI thread
// when the message arrives. A window's target retires when its native window is
// destroyed: what is still queued for it, or posted later, is freed.
class TaviUninstallUI : public ITaviUninstallUI
{
public:
    TaviUninstallUI();
    // Deletes the progress window, then the prompt.
    ~TaviUninstallUI() override;
    TaviUninstallUI(const TaviUninstallUI &) = delete;
    TaviUninstallUI &operator=(const TaviUninstallUI &) = delete;

    int showPromptWindow() override;
    void showRunningPage(const std::wstring &text) override;
    void closePromptWindow() override;
    int showMainWindow() override;
    void onDeleteProgress(const std::wstring &path, int count, int total) override;
    void onCleanFinish() override;
    void setControl(ITaviUninstallControl *control) override;

    TaviPromptWindow *promptWindow() const { return m_prompt; }
    TaviMainWindow *mainWindow() const { return m_main; }

private:
    TaviPromptWindow *m_prompt = nullptr;
    TaviMainWindow *m_main = nullptr;
    ITaviUninstallControl *m_control = nullptr;
    TaviMessageTarget m_promptTarget;
    TaviMessageTarget m_mainTarget;
};
