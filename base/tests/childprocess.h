#pragma once

#include <windows.h>

#include <string>

// Starts a program beside the test with its standard output on a pipe and waits for it,
// bounded: a child that outlives the timeout is terminated.
struct ChildResult
{
    bool started = false;
    bool timedOut = false;
    DWORD exitCode = 0;
    std::string output;
};

inline std::wstring besideTest(const wchar_t *fileName)
{
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L"\\/") + 1) + fileName;
}

inline void drainPipe(HANDLE pipe, std::string &out)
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

inline std::string withoutCarriageReturns(const std::string &text)
{
    std::string lines;
    for (char c : text) {
        if (c != '\r')
            lines += c;
    }
    return lines;
}

// Starts program with its standard output and error on a pipe whose read end is returned.
inline bool startChild(const std::wstring &program, const std::wstring &arguments, DWORD flags,
                       PROCESS_INFORMATION &pi, HANDLE &readEnd)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0))
        return false;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    const bool started = CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                                        flags, nullptr, nullptr, &si, &pi) != FALSE;
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        readEnd = nullptr;
    }
    return started;
}

inline ChildResult runChild(const std::wstring &program, const std::wstring &arguments,
                            DWORD timeoutMs = 20000)
{
    ChildResult result;
    PROCESS_INFORMATION pi = {};
    HANDLE readEnd = nullptr;
    result.started = startChild(program, arguments, 0, pi, readEnd);
    if (!result.started)
        return result;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (WaitForSingleObject(pi.hProcess, 10) == WAIT_TIMEOUT) {
        drainPipe(readEnd, result.output);
        if (GetTickCount64() > deadline) {
            result.timedOut = true;
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, 5000);
            break;
        }
    }
    drainPipe(readEnd, result.output);
    GetExitCodeProcess(pi.hProcess, &result.exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(readEnd);
    // The child's C runtime writes text mode: compare lines without their carriage returns.
    result.output = withoutCarriageReturns(result.output);
    return result;
}
