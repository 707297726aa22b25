#pragma once

#include "base/chandle.h"

#include <windows.h>

#include <string>

// The demo payload's stand-ins record each call under HKCU "Software\KeloTaviDemo\<name>",
// so tests and the demo can see what the setup started and how.
inline void recordStandInCall(const std::wstring &name, const std::wstring &value,
                              const std::wstring &data)
{
    const std::wstring key = L"Software\\KeloTaviDemo\\" + name;
    CRegKey hkey;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        hkey.receive(), nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(hkey.get(), value.c_str(), 0, REG_SZ,
                   reinterpret_cast<const BYTE *>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

inline std::wstring moduleFileName(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

inline std::wstring fileNamePart(const std::wstring &path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
