#pragma once

#include <windows.h>

#include <tlhelp32.h>

#include <string>

// Owns one Toolhelp snapshot; a failed snapshot walks as empty.
class ToolhelpSnapshot
{
public:
    ToolhelpSnapshot(DWORD flags, DWORD processId);
    ~ToolhelpSnapshot();
    ToolhelpSnapshot(const ToolhelpSnapshot &) = delete;
    ToolhelpSnapshot &operator=(const ToolhelpSnapshot &) = delete;

    bool firstProcess(PROCESSENTRY32W &entry) const;
    bool nextProcess(PROCESSENTRY32W &entry) const;
    bool firstModule(MODULEENTRY32W &entry) const;

private:
    HANDLE m_handle;
};

// Full path of the process's main module; empty when its modules cannot be read.
std::wstring mainModulePath(DWORD processId);
