#include "tests/support/testfiles.h"

#include "base/chandle.h"
#include "base/fileutils.h"

#include <gtest/gtest.h>

#include <windows.h>

void writeFile(const std::wstring &path, const std::string &bytes)
{
    std::wstring parent;
    if (getParentDir(path, parent) && !pathExists(parent))
        createDirectoryChain(parent);
    const CHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    const bool whole = file
        && (bytes.empty()
            || (WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                          nullptr)
                && written == bytes.size()));
    if (!whole)
        ADD_FAILURE() << "cannot write the test file, error " << GetLastError();
}

std::string readFile(const std::wstring &path)
{
    const CHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got)
        bytes.append(buffer, got);
    return bytes;
}

bool pathExists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool waitForFile(const std::wstring &path, unsigned long timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!pathExists(path)) {
        if (GetTickCount64() > deadline)
            return false;
        Sleep(20);
    }
    return true;
}
