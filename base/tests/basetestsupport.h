#pragma once

// The base tests' own helpers, and the shared test support they build on.

#include "base/cfilelogger.h"
#include "tests/support/helperprocess.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

// The process log (UTF-16 lines), for tests that look for a line.
inline std::wstring logText()
{
    const std::string bytes = readFile(CFileLogger::instance().path());
    return std::wstring(reinterpret_cast<const wchar_t *>(bytes.data()), bytes.size() / 2);
}

// Whether a save's temporary file sits beside the path.
inline bool hasLeftOverSave(const std::wstring &path)
{
    WIN32_FIND_DATAW data;
    return CFindHandle(FindFirstFileW((path + L".*.tmp").c_str(), &data)).isValid();
}

// Starts the saving helper of that name beside this test on the path, lets it complete its
// first save (it sets the event named on its command line), hands it to stop and returns
// its exit code: 9 when stop killed it while it was still saving, its own code when it
// ended before that.
template <typename Stop>
DWORD stopAfterFirstSave(const wchar_t *helperName, const std::wstring &path, Stop stop)
{
    static int s_round = 0;
    const std::wstring eventName = L"kt_first_save_" + std::to_wstring(GetCurrentProcessId()) + L"_"
        + std::to_wstring(++s_round);
    const CHandle saved(CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    const CProcess helper = startHelper(besideTest(helperName), L"\"" + path + L"\" " + eventName);
    if (!saved.isValid() || !helper.isValid())
        return static_cast<DWORD>(-1);
    const HANDLE either[] = {saved.get(), helper.process.get()};
    if (WaitForMultipleObjects(2, either, FALSE, 60000) == WAIT_OBJECT_0)
        stop(helper);
    return waitForExitCode(helper);
}

// Kills the helper delayMs after its first save: a point somewhere in a later save or
// between two, not a wait for anything.
inline DWORD killAfterFirstSave(const wchar_t *helperName, const std::wstring &path, DWORD delayMs)
{
    return stopAfterFirstSave(helperName, path, [delayMs](const CProcess &helper) {
        Sleep(delayMs);
        TerminateProcess(helper.process.get(), 9);
    });
}

// Kills the helper inside a later save, whatever the machine's speed: its thread is held
// again and again until it stops while its temporary file exists (between creating that
// file and renaming it over the path), and killed there. A save is mostly conversion and
// its write a short part, so this takes a few dozen holds.
inline DWORD killInsideASave(const wchar_t *helperName, const std::wstring &path)
{
    return stopAfterFirstSave(helperName, path, [&path](const CProcess &helper) {
        const HANDLE thread = helper.thread.get();
        for (int hold = 0; hold < 100000; ++hold) {
            if (SuspendThread(thread) == static_cast<DWORD>(-1))
                break;
            // Answers only once the thread has stopped: the file seen next is its state.
            CONTEXT context = {};
            context.ContextFlags = CONTEXT_CONTROL;
            GetThreadContext(thread, &context);
            if (hasLeftOverSave(path))
                break;
            ResumeThread(thread);
        }
        TerminateProcess(helper.process.get(), 9);
    });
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

// Kills the saving helper nine times, each time after its first save: six rounds at varied
// points, three held inside a save. After each kill check(round) reads what the path holds;
// then the temporary files the kill left are removed (a kill inside a save leaves one).
inline void killSaverInRounds(const wchar_t *helperName, const std::wstring &path,
                              const std::function<void(int round)> &check)
{
    for (int round = 0; round < 9; ++round) {
        const bool inside = round >= 6;
        EXPECT_EQ(inside ? killInsideASave(helperName, path)
                         : killAfterFirstSave(helperName, path, 4 * round),
                  9u)
            << "round " << round << ": the helper ended before it was killed";
        check(round);
        const int leftOver = removeLeftOverSaves(path);
        if (inside) {
            EXPECT_GT(leftOver, 0) << "round " << round << " was not killed inside a save";
        }
    }
}
