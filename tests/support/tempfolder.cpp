#include "tests/support/tempfolder.h"

#include "base/chandle.h"
#include "base/fileutils.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>

namespace {

// Removes the tree with read-only files in it too; a link met on the way goes as a link.
void removeTree(const std::wstring &path)
{
    WIN32_FIND_DATAW data;
    const CFindHandle find(FindFirstFileW((path + L"\\*").c_str(), &data));
    if (find) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                removeTree(child);
            else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryW(child.c_str());
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(find.get(), &data));
    }
    RemoveDirectoryW(path.c_str());
}

} // namespace

TempFolder::TempFolder(const std::wstring &name)
{
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    m_path = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-"
        + std::to_wstring(++counter);
    removeTree(m_path);
    if (!createDirectoryChain(m_path))
        ADD_FAILURE() << "cannot create the temporary folder, error " << GetLastError();
}

TempFolder::~TempFolder()
{
    remove();
}

void TempFolder::remove()
{
    removeTree(m_path);
}
