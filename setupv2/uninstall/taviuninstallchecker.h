#pragma once

#include "base/cthreadbase.h"

#include <atomic>
#include <string>

class ITaviUninstallListener;

// Makes sure the companion program is not running and nobody holds the filter before
// the installation is deleted. Runs once per start; a start while a pass waits for the
// user's retry makes that pass check again instead of starting a second thread.
class TaviUninstallChecker : public CThreadBase
{
public:
    TaviUninstallChecker();
    ~TaviUninstallChecker() override;

    void setListener(ITaviUninstallListener *listener) { m_listener = listener; }
    void setPath(const std::wstring &folder) { m_path = folder; }
    void start(bool async);

    void execute() override;

protected:
    // The filter-users question; returns IDYES or IDNO.
    virtual int askUser(const std::wstring &text);
    // A refused check ends the whole uninstaller.
    virtual void endProcess();

private:
    bool _check();
    bool _isKeloTaviRunning();
    bool _getAxUsingText(std::wstring &text);
    void _waitAnswer();

    std::atomic<bool> m_answered{false};
    std::wstring m_path;
    ITaviUninstallListener *m_listener = nullptr;
};
