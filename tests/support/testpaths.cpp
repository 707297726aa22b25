#include "tests/support/testpaths.h"

#include "base/fileutils.h"

#include <windows.h>

std::wstring toWinePath(const std::string &linuxPath)
{
    std::wstring path = L"Z:" + toWideString(linuxPath.c_str(), -1, CP_UTF8);
    for (wchar_t &c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

std::string toLinuxPath(const std::wstring &winePath)
{
    if (winePath.size() < 2 || (winePath[0] != L'Z' && winePath[0] != L'z') || winePath[1] != L':')
        return std::string();
    std::wstring rest = winePath.substr(2);
    for (wchar_t &c : rest) {
        if (c == L'\\')
            c = L'/';
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, rest.c_str(), static_cast<int>(rest.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, rest.c_str(), static_cast<int>(rest.size()), &utf8[0],
                            size, nullptr, nullptr);
    return utf8;
}

// Test programs live one folder below the build folder (bin\ or a folder of their own).
std::wstring buildPath(const std::wstring &relative)
{
    const std::wstring folder = besideTest(std::wstring());
    const size_t end = folder.find_last_of(L"\\/", folder.size() - 2);
    return folder.substr(0, end + 1) + relative;
}

std::wstring besideTest(const std::wstring &fileName)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring path = self;
    return path.substr(0, path.find_last_of(L"\\/") + 1) + fileName;
}
