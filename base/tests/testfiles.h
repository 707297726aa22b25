#pragma once

// Small file helpers shared by the base tests.

#include "base/cfilelogger.h"
#include "base/formatwidestring.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

inline void writeText(const std::wstring &path, const std::string &text)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
    CloseHandle(h);
}

// "<missing>" when the file cannot be opened.
inline std::string readText(const std::wstring &path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string data(GetFileSize(h, nullptr), '\0');
    DWORD got = 0;
    ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &got, nullptr);
    CloseHandle(h);
    data.resize(got);
    return data;
}

// The process log (UTF-16 lines), for tests that look for a line.
inline std::wstring logText()
{
    const std::string bytes = readText(CFileLogger::instance().path());
    return std::wstring(reinterpret_cast<const wchar_t *>(bytes.data()), bytes.size() / 2);
}

// Starts the helper program of that name beside this test with one quoted argument, kills
// it after delayMs and returns its exit code: 9 when it was still running.
inline DWORD runAndKill(const wchar_t *helperName, const std::wstring &argument, DWORD delayMs)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring helper = self;
    helper = helper.substr(0, helper.rfind(L'\\') + 1) + helperName;
    std::wstring command = formatWideString(L"\"%s\" \"%s\"", helper.c_str(), argument.c_str());
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return static_cast<DWORD>(-1);
    Sleep(delayMs);
    TerminateProcess(pi.hProcess, 9);
    WaitForSingleObject(pi.hProcess, 10000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}
