// Every test program deletes the file that tools/wine-run.sh names in KT_START_MARKER before
// its main() runs. A program that ends with an error while the file is still there never got
// past Wine's start-up (a display connection refused under load ends the process with code 1
// and, with Wine's messages off, without a word), which the wrapper tells apart from a test
// that failed.
#include <windows.h>

namespace {

bool deleteStartMarker()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"KT_START_MARKER", path, MAX_PATH);
    return length > 0 && length < MAX_PATH && DeleteFileW(path);
}

const bool s_startMarkerDeleted = deleteStartMarker();

} // namespace

// Named at link time (kt_add_tests), so every test program keeps this file's initialiser.
extern "C" const bool *const ktStartMark = &s_startMarkerDeleted;
