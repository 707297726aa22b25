#include "setupv2/uninstall/shellfolderpath.h"

#include <shlobj.h>
#include <windows.h>

std::wstring specialFolderPath(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::wstring();
    return path;
}
