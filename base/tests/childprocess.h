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

inline ChildResult runChild(const std::wstring &program, const std::wstring &arguments,
                            DWORD timeoutMs = 20000)
{
    ChildResult result;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0))
        return result;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    PROCESS_INFORMATION pi = {};
    result.started = CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0,
                                    nullptr, nullptr, &si, &pi) != FALSE;
    CloseHandle(writeEnd);
    if (result.started) {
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
    }
    CloseHandle(readEnd);
    // The child's C runtime writes text mode: compare lines without their carriage returns.
    std::string lines;
    for (char c : result.output) {
        if (c != '\r')
            lines += c;
    }
    result.output = lines;
    return result;
}
