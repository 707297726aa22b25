#include "picresizer/sharedlibrary.h"

#include <dlfcn.h>

void SharedLibrary::unload()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

bool SharedLibrary::load(const NativePath &fileName)
{
    const NativePath folder = GetResizerFolder();
    if (!folder.empty())
        m_handle = dlopen((folder + fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        m_handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    return m_handle != nullptr;
}

void *SharedLibrary::address(const char *symbol) const
{
    return m_handle ? dlsym(m_handle, symbol) : nullptr;
}

NativePath GetResizerFolder()
{
    Dl_info info;
    if (!dladdr(reinterpret_cast<void *>(&GetResizerFolder), &info) || !info.dli_fname)
        return NativePath();
    return RemoveFileNamePart(info.dli_fname);
}

NativePath RemoveFileNamePart(const NativePath &path)
{
    const size_t separator = path.find_last_of('/');
    return separator == NativePath::npos ? NativePath() : path.substr(0, separator + 1);
}
