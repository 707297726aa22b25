#pragma once

// The base tests' own helpers, and the shared test support they build on.

#include "base/cfilelogger.h"
#include "tests/support/helperprocess.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <windows.h>

#include <string>

// The process log (UTF-16 lines), for tests that look for a line.
inline std::wstring logText()
{
    const std::string bytes = readFile(CFileLogger::instance().path());
    return std::wstring(reinterpret_cast<const wchar_t *>(bytes.data()), bytes.size() / 2);
}

// Starts the helper program of that name beside this test with one quoted argument, kills
// it after delayMs (a point somewhere in its work, not a wait for anything) and returns its
// exit code: 9 when it was still running.
inline DWORD runAndKill(const wchar_t *helperName, const std::wstring &argument, DWORD delayMs)
{
    const CProcess helper = startHelper(besideTest(helperName), L"\"" + argument + L"\"");
    if (!helper.isValid())
        return static_cast<DWORD>(-1);
    Sleep(delayMs);
    TerminateProcess(helper.process.get(), 9);
    return waitForExitCode(helper);
}
