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

// Starts the saving helper of that name beside this test on the path, lets it complete its
// first save (it sets the event named on its command line), kills it delayMs later (a point
// somewhere in a later save, not a wait for anything) and returns its exit code: 9 when it
// was still saving, its own code when it ended before that.
inline DWORD killAfterFirstSave(const wchar_t *helperName, const std::wstring &path, DWORD delayMs)
{
    static int s_round = 0;
    const std::wstring eventName = L"kt_first_save_" + std::to_wstring(GetCurrentProcessId()) + L"_"
        + std::to_wstring(++s_round);
    const CHandle saved(CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    const CProcess helper = startHelper(besideTest(helperName), L"\"" + path + L"\" " + eventName);
    if (!saved.isValid() || !helper.isValid())
        return static_cast<DWORD>(-1);
    const HANDLE either[] = {saved.get(), helper.process.get()};
    if (WaitForMultipleObjects(2, either, FALSE, 60000) == WAIT_OBJECT_0) {
        Sleep(delayMs);
        TerminateProcess(helper.process.get(), 9);
    }
    return waitForExitCode(helper);
}

// Removes the temporary files a killed save left beside the path; how many there were.
inline int removeLeftOverSaves(const std::wstring &path)
{
    int count = 0;
    WIN32_FIND_DATAW data;
    const CFindHandle find(FindFirstFileW((path + L".*.tmp").c_str(), &data));
    if (!find)
        return 0;
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);
    do {
        count += DeleteFileW((folder + data.cFileName).c_str()) ? 1 : 0;
    } while (FindNextFileW(find.get(), &data));
    return count;
}
