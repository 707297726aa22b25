#include "base/processutils.h"

#include "base/cfilelogger.h"
#include "base/fileutils.h"

#include <tlhelp32.h>

#include <cstdio>

namespace {

// A module snapshot can fail with ERROR_BAD_LENGTH while the process is loading or
// unloading modules; a few retries get a consistent list.
CHandle moduleSnapshot(DWORD processId)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Both flags: a 64-bit caller then also sees the modules of a 32-bit process.
        CHandle snapshot(
            CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId));
        if (snapshot.isValid() || GetLastError() != ERROR_BAD_LENGTH)
            return snapshot;
    }
    return CHandle();
}

struct WindowSearch
{
    DWORD processId;
    HWND found;
    const std::wstring *className;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM param)
{
    auto *search = reinterpret_cast<WindowSearch *>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId)
        return TRUE;
    wchar_t name[MAX_PATH] = {};
    GetClassNameW(window, name, MAX_PATH);
    if (compareNoCase(name, *search->className) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

CProcess startProcess(const std::wstring &program, const std::wstring &commandLine,
                      const std::wstring &workingFolder, int show, HANDLE standardHandles,
                      DWORD creationFlags)
{
    // CreateProcessW may write into the command line.
    std::wstring buffer = commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (show != kDefaultShow) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(show);
    }
    if (standardHandles) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = startup.hStdOutput = startup.hStdError = standardHandles;
    }
    PROCESS_INFORMATION info = {};
    CProcess started;
    if (!CreateProcessW(program.c_str(), &buffer[0], nullptr, nullptr,
                        standardHandles ? TRUE : FALSE, creationFlags, nullptr,
                        workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup,
                        &info)) {
        const DWORD error = GetLastError();
        writeLog(L"startProcess, CreateProcess fail for %s, last error is %d.", program.c_str(),
                 static_cast<int>(error));
        SetLastError(error);
        return started;
    }
    started.process.reset(info.hProcess);
    started.thread.reset(info.hThread);
    started.id = info.dwProcessId;
    return started;
}

std::wstring quotedCommandLine(const std::wstring &program, const std::wstring &arguments)
{
    std::wstring line = L"\"" + program + L"\"";
    if (!arguments.empty())
        line += L" " + arguments;
    return line;
}

bool enable_token_privilege(HANDLE token, const wchar_t *privilege, TOKEN_PRIVILEGES *previous)
{
    TOKEN_PRIVILEGES wanted = {};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, privilege, &wanted.Privileges[0].Luid)) {
        std::puts("enable_token_privilege");
        return false;
    }
    DWORD size = sizeof(TOKEN_PRIVILEGES);
    if (!AdjustTokenPrivileges(token, FALSE, &wanted, sizeof(wanted), previous,
                               previous ? &size : nullptr)) {
        std::puts("enable_token_privilege");
        return false;
    }
    return GetLastError() != ERROR_NOT_ALL_ASSIGNED;
}

bool enable_privilege(const wchar_t *privilege)
{
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &opened)) {
        std::puts("enable_privilege");
        return false;
    }
    const CHandle token(opened);
    TOKEN_PRIVILEGES previous = {};
    return enable_token_privilege(token.get(), privilege, &previous);
}

bool isModuleInProcess(DWORD processId, const std::wstring &executableName,
                       const std::wstring &moduleName)
{
    // A snapshot of process 0 would describe the calling process; 0 loads no modules.
    if (processId == 0)
        return false;
    // Without the debug privilege only the user's own processes can be inspected.
    enable_privilege(L"SeDebugPrivilege");
    const CHandle snapshot(moduleSnapshot(processId));
    if (!snapshot.isValid()) {
        std::printf("CreateToolhelp32Snapshot() failed! %s\n",
                    toMultiByte(executableName.c_str(), -1, CP_ACP).c_str());
        return false;
    }
    MODULEENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    if (!Module32FirstW(snapshot.get(), &entry)) {
        std::puts("Module32First");
        return false;
    }
    do {
        if (lstrcmpiW(entry.szModule, moduleName.c_str()) == 0)
            return true;
    } while (Module32NextW(snapshot.get(), &entry));
    return false;
}

bool listProcessesUsingModule(const std::wstring &moduleName, std::vector<std::wstring> &list)
{
    list.clear();
    const CHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.isValid()) {
        std::puts("CreateToolhelp32Snapshot (of processes)");
        return false;
    }
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    if (!Process32FirstW(snapshot.get(), &entry)) {
        std::puts("Process32First");
        return false;
    }
    do {
        if (isModuleInProcess(entry.th32ProcessID, entry.szExeFile, moduleName))
            list.push_back(entry.szExeFile);
    } while (Process32NextW(snapshot.get(), &entry));
    return true;
}

std::wstring mainModulePath(DWORD processId)
{
    const CHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId));
    MODULEENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    if (!snapshot || !Module32FirstW(snapshot.get(), &entry))
        return std::wstring();
    return entry.szExePath;
}

HWND findProcessWindow(DWORD processId, const std::wstring &className)
{
    WindowSearch search = {processId, nullptr, &className};
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring processImagePath(HANDLE process)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = static_cast<DWORD>(buffer.size());
        if (QueryFullProcessImageNameW(process, 0, buffer.data(), &length))
            return std::wstring(buffer.data(), length);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || buffer.size() >= 32768)
            return std::wstring();
        buffer.resize(buffer.size() * 4);
    }
}
