#pragma once

#include <string>

// What the checker and the cleaner report; called on their threads.
class ITaviUninstallListener
{
public:
    virtual ~ITaviUninstallListener() = default;
    virtual void onKeloTaviRunning() = 0;
    virtual void onCheckPassed() = 0;
    virtual void onShowRunningPrompt() = 0;
    virtual void onDeleteProgress(const std::wstring &path, int count, int total) = 0;
    virtual void onCleanFinish() = 0;
};
