#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Process, window and privilege helpers. Diagnostics go to standard output only.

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
