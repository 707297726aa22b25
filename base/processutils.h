#pragma once

#include "base/chandle.h"

#include <windows.h>

#include <string>
#include <vector>

// Process, window and privilege helpers.

// A started process: owns its process and thread handles.
struct CProcess
{
    CHandle process;
    CHandle thread;
    DWORD id = 0;

    bool isValid() const noexcept { return process.isValid(); }
};

// The show flag that leaves the first window's state to the started program.
constexpr int kDefaultShow = -1;

// Starts program (its full path: it is never searched for) with commandLine as the child's
// whole command line; quotedCommandLine() gives the usual one, the quoted program first.
// workingFolder empty: the caller's. show: an SW_* value for the program's first window.
// standardHandles, when given, must be inheritable: it becomes the child's standard input,
// output and error. A failure is logged once, here, and gives an invalid CProcess with the
// system's error code left for GetLastError.
CProcess startProcess(const std::wstring &program, const std::wstring &commandLine,
                      const std::wstring &workingFolder = std::wstring(), int show = kDefaultShow,
                      HANDLE standardHandles = nullptr, DWORD creationFlags = 0);
// "\"program\" arguments" (no blank after the program without arguments): quoted, a blank in
// the path cannot make the system try "C:\Program.exe" and its like first.
std::wstring quotedCommandLine(const std::wstring &program, const std::wstring &arguments);

// Diagnostics of the helpers below go to standard output only.

// Enables one privilege in a token; previous receives the state before the change.
bool enable_token_privilege(HANDLE token, const wchar_t *privilege, TOKEN_PRIVILEGES *previous);
// The same on the current process's token; the privilege stays enabled.
bool enable_privilege(const wchar_t *privilege);

// True when the process has loaded a module of that file name (case ignored).
// executableName only labels the diagnostics.
bool isModuleInProcess(DWORD processId, const std::wstring &executableName,
                       const std::wstring &moduleName);
// Executable names (one entry per process, in snapshot order) of every running process
// that has loaded the module; false when the process snapshot fails.
bool listProcessesUsingModule(const std::wstring &moduleName, std::vector<std::wstring> &list);
// Full path of the process's main module (the first module of its module snapshot);
// empty when its modules cannot be read.
std::wstring mainModulePath(DWORD processId);
// The first top-level window of the process whose class name matches (case ignored).
HWND findProcessWindow(DWORD processId, const std::wstring &className);
// Full path of the program the process runs, read through the handle (which needs
// PROCESS_QUERY_LIMITED_INFORMATION); empty when it cannot be read.
std::wstring processImagePath(HANDLE process);
