#pragma once

// Files and folders for the install actions' tests, on Wine's real file system.
#include <windows.h>

#include "base/tests/testfiles.h"

#include <gtest/gtest.h>

#include <string>

namespace actionstest {

inline bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline void makeFolder(const std::wstring &path)
{
    const size_t slash = path.find_last_of(L'\\');
    if (slash != std::wstring::npos && slash > 2 && !exists(path.substr(0, slash)))
        makeFolder(path.substr(0, slash));
    CreateDirectoryW(path.c_str(), nullptr);
}

inline void writeFile(const std::wstring &path, const std::string &bytes)
{
    makeFolder(path.substr(0, path.find_last_of(L'\\')));
    writeText(path, bytes);
}

inline void removeTree(const std::wstring &path)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(path.c_str());
}

// A fresh folder below the temporary folder, removed with its content at the end.
class TempFolder
{
public:
    explicit TempFolder(const std::wstring &name)
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        m_path = std::wstring(temp) + L"ktactions-" + name;
        removeTree(m_path);
        makeFolder(m_path);
    }
    ~TempFolder() { removeTree(m_path); }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::wstring &path() const { return m_path; }
    std::wstring operator/(const std::wstring &name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path;
};

// A test program beside this one (helper_*.cpp), as Wine sees it.
inline std::wstring besideThisProgram(const wchar_t *name)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

} // namespace actionstest
