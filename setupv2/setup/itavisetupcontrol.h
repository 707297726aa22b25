#pragma once

#include <string>

// What the setup windows may ask of the engine. Each command forwards to the install
// core or to a worker behind it.
class ITaviSetupControl
{
public:
    virtual ~ITaviSetupControl() = default;

    // Stops the environment check and runs it again on its worker thread.
    virtual void retryCheck(bool skipMutex) = 0;
    virtual void stopCheck() = 0;
    virtual void setSetupPath(const std::wstring &path) = 0;
    // The user agreed to close the running companion program.
    virtual void forceQuit() = 0;
    virtual void startDecompress(bool async) = 0;
    virtual void stopDecompress() = 0;
    // Starts the installed program with "-reg".
    virtual void runKeloRun() = 0;
    virtual void setAutoRun() = 0;
    virtual void viewReleaseNote() = 0;
    virtual void collectMarlo() = 0;
    virtual void reservedCommand() = 0;
    virtual void downloadFullSetup() = 0;
    virtual void setStartPage() = 0;
    virtual void sendInstallStastics() = 0;
};
