#include "tests/support/helperprocess.h"

#include "tests/support/polling.h"

#include <tlhelp32.h>

#include <cwchar>

namespace {

// True when a process other than this one has a module (its program included) from below
// the folder; prefix ends with a backslash.
bool programBelowRuns(const std::wstring &prefix)
{
    const CHandle processes(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W process = {};
    process.dwSize = sizeof process;
    for (BOOL more = Process32FirstW(processes.get(), &process); more;
         more = Process32NextW(processes.get(), &process)) {
        if (process.th32ProcessID == 0 || process.th32ProcessID == GetCurrentProcessId())
            continue;
        const CHandle modules(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process.th32ProcessID));
        MODULEENTRY32W module = {};
        module.dwSize = sizeof module;
        for (BOOL found = Module32FirstW(modules.get(), &module); found;
             found = Module32NextW(modules.get(), &module)) {
            if (_wcsnicmp(module.szExePath, prefix.c_str(), prefix.size()) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

CProcess startProgram(const std::wstring &program, const std::wstring &commandLine,
                      HANDLE standardHandles, DWORD creationFlags,
                      const std::wstring &workingFolder)
{
    CProcess process;
    for (int attempt = 0; attempt < 5; ++attempt) {
        process = startProcess(program, commandLine, workingFolder, kDefaultShow,
                               standardHandles, creationFlags);
        if (process.isValid() || GetLastError() != ERROR_INTERNAL_ERROR)
            break;
        // Give the loaded machine a moment before the next try.
        Sleep(500);
    }
    return process;
}

CProcess startHelper(const std::wstring &program, const std::wstring &arguments,
                     HANDLE standardHandles, DWORD creationFlags, const std::wstring &workingFolder)
{
    return startProgram(program, quotedCommandLine(program, arguments), standardHandles,
                        creationFlags, workingFolder);
}

std::string withoutCarriageReturns(const std::string &text)
{
    std::string lines;
    for (char c : text) {
        if (c != '\r')
            lines += c;
    }
    return lines;
}

PipedHelper startPipedHelper(const std::wstring &program, const std::wstring &arguments,
                             DWORD creationFlags)
{
    PipedHelper helper;
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
        return helper;
    helper.output.reset(readEnd);
    const CHandle writer(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    helper.process = startHelper(program, arguments, writeEnd, creationFlags);
    if (!helper.process.isValid())
        helper.output.reset();
    return helper;
}

void drainPipe(HANDLE pipe, std::string &out)
{
    DWORD available = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available) {
        char buffer[4096];
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) || !got)
            return;
        out.append(buffer, got);
    }
}

DWORD waitForExitCode(const CProcess &process, DWORD timeoutMs)
{
    if (WaitForSingleObject(process.process.get(), timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.process.get(), STILL_ACTIVE);
        WaitForSingleObject(process.process.get(), INFINITE);
        return STILL_ACTIVE;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.process.get(), &code);
    return code;
}

namespace {

// Waits a moment for the process's end; with dispatch, this thread's messages are handled
// meanwhile. True once it has ended.
bool waitAMoment(HANDLE process, bool dispatch)
{
    if (!dispatch)
        return WaitForSingleObject(process, 10) != WAIT_TIMEOUT;
    const DWORD woke = MsgWaitForMultipleObjects(1, &process, FALSE, 10, QS_ALLINPUT);
    dispatchQueuedMessages();
    return woke == WAIT_OBJECT_0;
}

HelperResult runPipedHelper(const std::wstring &program, const std::wstring &arguments,
                            DWORD timeoutMs, bool dispatch)
{
    HelperResult result;
    const PipedHelper helper = startPipedHelper(program, arguments);
    result.started = helper.process.isValid();
    if (!result.started)
        return result;
    const HANDLE process = helper.process.process.get();
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!waitAMoment(process, dispatch)) {
        drainPipe(helper.output.get(), result.output);
        if (GetTickCount64() > deadline) {
            result.timedOut = true;
            TerminateProcess(process, 1);
            WaitForSingleObject(process, INFINITE);
            break;
        }
    }
    drainPipe(helper.output.get(), result.output);
    GetExitCodeProcess(process, &result.exitCode);
    result.output = withoutCarriageReturns(result.output);
    return result;
}

} // namespace

HelperResult runHelper(const std::wstring &program, const std::wstring &arguments,
                       DWORD timeoutMs)
{
    return runPipedHelper(program, arguments, timeoutMs, false);
}

HelperResult runHelperServingWindows(const std::wstring &program, const std::wstring &arguments,
                                     DWORD timeoutMs)
{
    return runPipedHelper(program, arguments, timeoutMs, true);
}

bool waitForProgramsBelow(const std::wstring &folder, DWORD timeoutMs)
{
    std::wstring prefix = folder;
    if (prefix.empty() || prefix.back() != L'\\')
        prefix += L'\\';
    return waitUntil([&] { return !programBelowRuns(prefix); }, timeoutMs);
}
