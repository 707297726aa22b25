#include "setupv2/uninstall/taviinstallfolder.h"

#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "base/cxmldocument.h"
#include "base/fileutils.h"
#include "setupv2/uninstall/taviuninstallsettings.h"

#include <shlobj.h>
#include <windows.h>

#include <cwctype>
#include <vector>

namespace {

std::wstring withBackslash(std::wstring path)
{
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    return path;
}

bool isDriveAbsolute(const std::wstring &path)
{
    return path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\';
}

std::wstring fullPath(const std::wstring &path)
{
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (!needed)
        return std::wstring();
    std::vector<wchar_t> buffer(needed + 1, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed + 1, buffer.data(), nullptr);
    if (!length || length > needed)
        return std::wstring();
    return std::wstring(buffer.data(), length);
}

// True when `folder` equals `other` or lies above it (both with trailing backslashes).
bool coversFolder(const std::wstring &folder, const std::wstring &other)
{
    if (other.size() < folder.size())
        return false;
    return CompareStringOrdinal(folder.c_str(), static_cast<int>(folder.size()), other.c_str(),
                                static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

bool isProtectedFolder(const std::wstring &folder)
{
    static const int kFolders[] = {
        CSIDL_WINDOWS,        CSIDL_SYSTEM,           CSIDL_SYSTEMX86,
        CSIDL_PROGRAM_FILES,  CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON,
        CSIDL_PROFILE,        CSIDL_PERSONAL,         CSIDL_DESKTOPDIRECTORY,
        CSIDL_APPDATA,        CSIDL_LOCAL_APPDATA,    CSIDL_COMMON_APPDATA,
        CSIDL_COMMON_DOCUMENTS, CSIDL_PROGRAMS,       CSIDL_STARTMENU,
        CSIDL_MYPICTURES,     CSIDL_MYMUSIC,          CSIDL_MYVIDEO,
        CSIDL_FAVORITES,      CSIDL_TEMPLATES,
    };
    std::vector<std::wstring> folders;
    for (int csidl : kFolders)
        folders.push_back(specialFolderPath(csidl));
    const std::wstring profile = specialFolderPath(CSIDL_PROFILE);
    if (!profile.empty())
        folders.push_back(profile + L"\\Downloads");
    folders.push_back(getAppDataDir());
    for (const std::wstring &other : folders) {
        if (!other.empty() && coversFolder(folder, withBackslash(fullPath(other))))
            return true;
    }
    return false;
}

std::wstring registeredInstallDir(HKEY root)
{
    wchar_t value[1024] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    DWORD type = 0;
    if (RegGetValueW(root, STR_KELO_REG_LOCATION, L"InstallDir", RRF_RT_REG_SZ, &type, value,
                     &size) != ERROR_SUCCESS)
        return std::wstring();
    return value;
}

bool isRegisteredInstallDir(const std::wstring &folder)
{
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        const std::wstring registered = registeredInstallDir(root);
        if (isDriveAbsolute(registered)
            && compareNoCase(withBackslash(fullPath(registered)), folder) == 0)
            return true;
    }
    return false;
}

// "Launcher.xml" is a common name: only the product's own, with its "LauncherInfo" root,
// marks the folder.
bool holdsProductFiles(const std::wstring &folder)
{
    const DWORD version = GetFileAttributesW((folder + kUninstallVersion).c_str());
    if (version != INVALID_FILE_ATTRIBUTES && (version & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    CXmlDocument launcher;
    return launcher.loadFile(folder + kLauncherFileName) && launcher.findElement(L"LauncherInfo");
}

} // namespace

std::wstring finalFolder(const std::wstring &folder)
{
    const CHandle handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle)
        return std::wstring();
    return finalFolderOfHandle(handle.get());
}

std::wstring finalFolderOfHandle(HANDLE handle)
{
    const DWORD needed = GetFinalPathNameByHandleW(handle, nullptr, 0, VOLUME_NAME_DOS);
    if (!needed)
        return std::wstring();
    std::vector<wchar_t> buffer(needed + 1, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(handle, buffer.data(), needed + 1, VOLUME_NAME_DOS);
    if (!length || length > needed)
        return std::wstring();
    std::wstring path(buffer.data(), length);
    if (path.compare(0, 4, L"\\\\?\\") == 0)
        path.erase(0, 4);
    return isDriveAbsolute(path) ? withBackslash(path) : std::wstring();
}

bool checkInstallFolder(const std::wstring &folder, std::wstring &checked)
{
    checked.clear();
    if (!isDriveAbsolute(folder)) {
        writeLog(L"checkInstallFolder, %s is not an absolute folder.", folder.c_str());
        return false;
    }
    const std::wstring absolute = withBackslash(fullPath(folder));
    if (absolute.size() <= 3) {
        writeLog(L"checkInstallFolder, %s is a drive root.", folder.c_str());
        return false;
    }
    // Asked without the trailing backslash, which would resolve a link to its target.
    const std::wstring bare = absolute.substr(0, absolute.size() - 1);
    const DWORD attributes = GetFileAttributesW(bare.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)
        || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        writeLog(L"checkInstallFolder, %s is no plain folder.", absolute.c_str());
        return false;
    }
    const std::wstring real = finalFolder(bare);
    if (real.empty() || isProtectedFolder(absolute) || isProtectedFolder(real)) {
        writeLog(L"checkInstallFolder, %s is a system or user folder.", absolute.c_str());
        return false;
    }
    if (!holdsProductFiles(absolute) && !isRegisteredInstallDir(absolute)) {
        writeLog(L"checkInstallFolder, %s holds no installation.", absolute.c_str());
        return false;
    }
    checked = absolute;
    return true;
}
