// Test helper: rewrites the macId of the given setup.ini over and over, so that the test can
// kill it in the middle of a write; sets the named event once the first write is complete.
// Ends on its own only after a minute.
//   helper_iniwriter <ini path> <event name>
#include "toolkit/io/setupini.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3)
        return 2;
    const std::string values[] = {std::string(5000, 'A'), std::string(5000, 'B')};
    const HANDLE saved = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    if (!saved)
        return 4;
    const DWORD start = GetTickCount();
    for (int i = 0; GetTickCount() - start < 60000; ++i) {
        if (!setIniValue(argv[1], "macId", values[i % 2]))
            return 3;
        SetEvent(saved);
    }
    return 0;
}
