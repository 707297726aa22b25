// Test helper: rewrites the macId of the given setup.ini over and over (at most 20 s),
// so that the test can kill it in the middle of a write.
//   helper_iniwriter <ini path>
#include "base/io/setupini.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2)
        return 2;
    const std::string values[] = {std::string(5000, 'A'), std::string(5000, 'B')};
    const DWORD start = GetTickCount();
    for (int i = 0; GetTickCount() - start < 20000; ++i)
        if (!setIniValue(argv[1], "macId", values[i % 2]))
            return 3;
    return 0;
}
