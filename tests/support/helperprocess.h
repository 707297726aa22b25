#pragma once

#include "base/processutils.h"

#include <windows.h>

#include <string>

// Starting the programs the tests drive: their helpers, the setup program, the uninstaller.

// Starts program with commandLine as its whole command line (see startProcess), trying
// again when Wine reports its rare start failure under load (ERROR_INTERNAL_ERROR: the
// child never ran). standardHandles, when given, must be inheritable.
CProcess startProgram(const std::wstring &program, const std::wstring &commandLine,
                      HANDLE standardHandles = nullptr, DWORD creationFlags = 0,
                      const std::wstring &workingFolder = std::wstring());
// The same with "\"program\" arguments" as the command line.
CProcess startHelper(const std::wstring &program, const std::wstring &arguments,
                     HANDLE standardHandles = nullptr, DWORD creationFlags = 0,
                     const std::wstring &workingFolder = std::wstring());

// A started helper whose standard output and error go to a pipe read on this side.
struct PipedHelper
{
    CProcess process;
    CHandle output;
};
PipedHelper startPipedHelper(const std::wstring &program, const std::wstring &arguments,
                             DWORD creationFlags = 0);

struct HelperResult
{
    bool started = false;
    // Still running after the bound: terminated.
    bool timedOut = false;
    DWORD exitCode = 0;
    // Standard output and error, without carriage returns.
    std::string output;
};

// Starts program with its standard output and error on a pipe and waits for its end, at
// most timeoutMs (a generous bound, never a measure of speed).
HelperResult runHelper(const std::wstring &program, const std::wstring &arguments,
                       DWORD timeoutMs = 60000);
// The same while this thread's messages are dispatched, so that the helper can call into
// this thread's windows (window messages, COM calls into them from another process).
HelperResult runHelperServingWindows(const std::wstring &program, const std::wstring &arguments,
                                     DWORD timeoutMs = 60000);
// Waits for the process's end, at most timeoutMs; its exit code, or STILL_ACTIVE after
// terminating it when it outlived the bound.
DWORD waitForExitCode(const CProcess &process, DWORD timeoutMs = 60000);
// Waits until no other process runs a program or holds a module from below folder (also
// what the code under test started on its own, such as regsvr32 with a filter of the
// folder), at most timeoutMs; true when none does.
bool waitForProgramsBelow(const std::wstring &folder, DWORD timeoutMs = 60000);
// Reads what the pipe holds now, without waiting.
void drainPipe(HANDLE pipe, std::string &out);
// A child's C runtime writes text mode: its lines without their carriage returns.
std::string withoutCarriageReturns(const std::string &text);
