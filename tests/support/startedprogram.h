#pragma once

#include "base/processutils.h"

#include <windows.h>

#include <string>

// A program started without waiting for it; terminated, when still running, with its owner.
class StartedProgram
{
public:
    // A program that cannot be started fails the running test.
    StartedProgram(const std::wstring &program, const std::wstring &arguments);
    ~StartedProgram();
    StartedProgram(const StartedProgram &) = delete;
    StartedProgram &operator=(const StartedProgram &) = delete;

    bool started() const { return m_process.isValid(); }
    DWORD id() const { return m_process.id; }
    HANDLE handle() const { return m_process.process.get(); }
    bool isRunning() const;
    // Waits for its end, at most ms (a generous bound); true when it has ended.
    bool waitEnd(DWORD ms = 60000) const;
    // Its exit code; STILL_ACTIVE while it runs.
    DWORD exitCode() const;

private:
    CProcess m_process;
};
