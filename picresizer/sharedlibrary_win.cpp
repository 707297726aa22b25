#include "picresizer/sharedlibrary.h"

#include <windows.h>

void SharedLibrary::unload()
{
    if (m_handle)
        FreeLibrary(static_cast<HMODULE>(m_handle));
    m_handle = nullptr;
}

bool SharedLibrary::load(const NativePath &fileName)
{
    const NativePath folder = GetResizerFolder();
    // Altered search path: the library's own imports resolve from that folder too.
    if (!folder.empty())
        m_handle = LoadLibraryExW((folder + fileName).c_str(), nullptr,
                                  LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m_handle)
        m_handle = LoadLibraryExW(fileName.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    return m_handle != nullptr;
}

void *SharedLibrary::address(const char *symbol) const
{
    if (!m_handle)
        return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(m_handle), symbol));
}

NativePath GetResizerFolder()
{
    HMODULE self = GetModuleHandleW(L"PicResizer.dll");
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)   // failed or cut short: no folder to trust
        return NativePath();
    return RemoveFileNamePart(NativePath(path, length));
}

NativePath RemoveFileNamePart(const NativePath &path)
{
    const size_t separator = path.find_last_of(L"\\/:");
    return separator == NativePath::npos ? NativePath() : path.substr(0, separator + 1);
}
