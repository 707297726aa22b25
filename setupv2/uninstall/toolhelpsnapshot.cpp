#include "setupv2/uninstall/toolhelpsnapshot.h"

ToolhelpSnapshot::ToolhelpSnapshot(DWORD flags, DWORD processId)
    : m_handle(CreateToolhelp32Snapshot(flags, processId))
{
}

ToolhelpSnapshot::~ToolhelpSnapshot()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
}

bool ToolhelpSnapshot::firstProcess(PROCESSENTRY32W &entry) const
{
    return m_handle != INVALID_HANDLE_VALUE && Process32FirstW(m_handle, &entry);
}

bool ToolhelpSnapshot::nextProcess(PROCESSENTRY32W &entry) const
{
    return m_handle != INVALID_HANDLE_VALUE && Process32NextW(m_handle, &entry);
}

bool ToolhelpSnapshot::firstModule(MODULEENTRY32W &entry) const
{
    return m_handle != INVALID_HANDLE_VALUE && Module32FirstW(m_handle, &entry);
}

std::wstring mainModulePath(DWORD processId)
{
    ToolhelpSnapshot modules(TH32CS_SNAPMODULE, processId);
    MODULEENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    if (!modules.firstModule(entry))
        return std::wstring();
    return entry.szExePath;
}
