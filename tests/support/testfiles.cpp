#include "tests/support/testfiles.h"

#include "base/chandle.h"
#include "base/fileutils.h"
#include "tests/support/polling.h"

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

bool readFile(const std::wstring &path, std::string *bytes)
{
    bytes->clear();
    const CHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr))
            return false;
        if (!got)
            return true;
        bytes->append(buffer, got);
    }
}

std::string readFile(const std::wstring &path)
{
    std::string bytes;
    return readFile(path, &bytes) ? bytes : "<missing>";
}

bool pathExists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool waitForFile(const std::wstring &path, unsigned long timeoutMs)
{
    return waitUntil([&] { return pathExists(path); }, timeoutMs);
}
