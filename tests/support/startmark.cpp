// Every test program deletes the file that tools/wine-run.sh names in KT_START_MARKER before
// any other initialiser of the program runs. A program that ends with an error while the file
// is still there never got past Wine's start-up (a display connection refused under load ends
// the process with code 1 and, with Wine's messages off, without a word), which the wrapper
// tells apart from a test that failed, also in one of the test's own initialisers.
#include <windows.h>

#include <vector>

// 101 is the first priority a program may give: the runtime's own come before, every other
// initialiser of the program after. Named at link time (kt_add_tests), so every test program
// keeps it.
extern "C" __attribute__((constructor(101))) void ktStartMark()
{
    // In the program's data as it stands: tools/wine-run.sh looks for it in the program's file,
    // and starts a program again only when it is there.
    static const wchar_t name[] = L"KT_START_MARKER";
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (!size)
        return;
    std::vector<wchar_t> path(size);
    if (GetEnvironmentVariableW(name, path.data(), size) == size - 1)
        DeleteFileW(path.data());
}
