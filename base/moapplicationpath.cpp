#include "base/moapplicationpath.h"

#include "base/cfilelogger.h"
#include "base/moglobalstatic.h"

#include <algorithm>
#include <vector>

namespace {

MoGlobalStatic<MoApplicationPath> g_applicationPath;

// Longest path Windows can name, with room for its terminator.
constexpr DWORD kMaxModulePath = 32768;

} // namespace

MoApplicationPath::MoApplicationPath() : m_path(moModuleFileName(nullptr))
{
}

MoString MoApplicationPath::instance()
{
    // A copy of the units, not of the handle: callers on other threads would otherwise
    // change the shared block's count without a lock.
    const MoApplicationPath *path = g_applicationPath.instance();
    return path ? MoString(path->m_path.constData(), path->m_path.size()) : MoString();
}

// A name that fills the buffer may have been cut: the buffer doubles until it fits.
MoString moModuleFileName(HMODULE module, DWORD initialChars)
{
    std::vector<wchar_t> buffer(std::max<DWORD>(initialChars, 1), L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD n = GetModuleFileNameW(module, buffer.data(), size);
        if (n == 0) {
            writeLog(L"moModuleFileName, GetModuleFileNameW failed, error %d.",
                     static_cast<int>(GetLastError()));
            return MoString();
        }
        if (n < size || size >= kMaxModulePath)
            return MoString(buffer.data(), static_cast<int>(std::min(n, size)));
        buffer.assign(size * 2, L'\0');
    }
}

MoString moDirName(const MoString &path)
{
    const int cut = std::max(path.lastIndexOf(L'/'), path.lastIndexOf(L'\\'));
    return cut == -1 ? path : path.left(cut);
}

MoString moApplicationDirPath()
{
    return moDirName(MoApplicationPath::instance());
}
