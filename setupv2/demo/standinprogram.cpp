// Stand-in of a program of the product (KeloTavi.exe, installstat.exe): records its command
// line and working folder, then ends.
#include "standinrecord.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring name = fileNamePart(moduleFileName(nullptr));
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    recordStandInCall(name, L"CommandLine", GetCommandLineW());
    recordStandInCall(name, L"WorkingFolder", folder);
    return 0;
}
