#pragma once

#include <string>

class ITaviUninstallControl;

// The engine's view of the uninstaller's windows. The show operations run on the GUI
// thread; the others may be called from the worker threads and only post to the windows.
class ITaviUninstallUI
{
public:
    virtual ~ITaviUninstallUI() = default;
    // Returns the result of showing the prompt (0 when shown).
    virtual int showPromptWindow() = 0;
    virtual void showRunningPage(const std::wstring &text) = 0;
    virtual void closePromptWindow() = 0;
    virtual int showMainWindow() = 0;
    virtual void onDeleteProgress(const std::wstring &path, int count, int total) = 0;
    virtual void onCleanFinish() = 0;
    virtual void setControl(ITaviUninstallControl *control) = 0;
};
