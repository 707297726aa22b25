#pragma once

#include "base/cthreadbase.h"
#include "setupv2/setup/itavisetupchecker.h"
#include "toolkit/core/motimer.h"
#include "toolkit/core/motrackable.h"

#include <windows.h>

#include <string>

class TaviSetupDecompressor;

// Decides whether the setup may go on: another setup running (the single-instance
// mutex), and in interactive mode a copy of the payload's filter extracted into "Check"
// followed by a 1000 ms step before the result is reported. Reports one check result per
// run through ITaviSetupListener::onCheckResult.
//
// The worker arms the 1000 ms step; the toolkit's timer hands that start to the GUI
// thread, so the step and its report run there, inside the message loop.
class TaviSetupChecker : public CThreadBase, public ITaviSetupChecker, public MoTrackable
{
public:
    TaviSetupChecker();
    ~TaviSetupChecker() override;

    bool start(bool async, bool skipMutex) override;
    void stopTaskThread() override;
    void setListener(ITaviSetupListener *listener) override;
    // The install folder, with a trailing backslash.
    void setSetupPath(const std::wstring &path);

protected:
    void execute() override;

private:
    bool _isSetupExist();
    void _extractCheckFiles(const std::wstring &folder);
    void _onCheckTimer();
    static bool _getFileVersion(const std::wstring &path, WORD parts[4]);

    TaviSetupDecompressor *checkDecompressor = nullptr;
    ITaviSetupListener *listener = nullptr;
    std::wstring setupPath;
    std::wstring checkFilePath;
    MoTimer checkTimer;
    bool skipMutex = false;
};
