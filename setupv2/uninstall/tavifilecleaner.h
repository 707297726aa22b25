#pragma once

#include "base/cthreadbase.h"

#include <string>

class ITaviUninstallListener;

// The deleting step of the uninstaller's copy: runs the statistics tool, ends the
// programs started from the install folder and deletes the folder, reporting each file.
class TaviFileCleaner : public CThreadBase
{
public:
    TaviFileCleaner();
    ~TaviFileCleaner() override;

    // The folder must already have passed checkInstallFolder.
    void setPath(const std::wstring &folder);
    void setListener(ITaviUninstallListener *listener) { m_listener = listener; }
    void start(bool async);

    void execute() override;

    // Files reported so far in this process; each report carries this total.
    static constexpr int kProgressTotal = 200;

private:
    void _notifyProgress(const std::wstring &path);
    void _setCurrentDirectory();
    void _startInstallstat();
    int _readProductInfo();
    void _killProcesses(const std::wstring &folder);
    void _deleteDirectory(const std::wstring &folder);

    std::wstring m_path;
    ITaviUninstallListener *m_listener = nullptr;
};
