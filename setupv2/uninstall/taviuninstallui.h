#pragma once

#include "setupv2/uninstall/itaviuninstallui.h"

#include <windows.h>

#include <atomic>

class TaviMainWindow;
class TaviPromptWindow;

// The only way from the engine to the windows. The show operations build the windows on
// the GUI thread; the others run on the worker threads and only post to a window's native
// handle, so every window change happens on the GUI thread when the message arrives.
class TaviUninstallUI : public ITaviUninstallUI
{
public:
    TaviUninstallUI() = default;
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
    // What the workers post to: set once each window has its native window.
    std::atomic<HWND> m_promptHandle {nullptr};
    std::atomic<HWND> m_mainHandle {nullptr};
};
