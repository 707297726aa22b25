#include "base/fileutils.h"

#include "base/ccotaskmemory.h"
#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "base/cmd5.h"
#include "base/formatwidestring.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>
#include <cwchar>
#include <vector>

namespace {

const wchar_t *outcome(bool ok)
{
    return ok ? L"successfully" : L"failed";
}

bool isDots(const wchar_t *name)
{
    return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0;
}

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool isAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// "X:\..." or "\\server\share\...": the only forms a recursive delete accepts.
bool isAbsolutePath(const std::wstring &path)
{
    if (path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == L':' && isSeparator(path[2]))
        return true;
    return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

std::vector<std::wstring> splitComponents(const std::wstring &normalized)
{
    std::vector<std::wstring> parts;
    size_t from = 0;
    for (;;) {
        const size_t to = normalized.find(L'\\', from);
        parts.push_back(normalized.substr(from, to == std::wstring::npos ? to : to - from));
        if (to == std::wstring::npos)
            return parts;
        from = to + 1;
    }
}

bool isOnlyDots(const std::wstring &component)
{
    return component.find_first_not_of(L". ") == std::wstring::npos
        && component.find(L'.') != std::wstring::npos;
}

// A drive ("C:"), a UNC share ("\\server\share") or less, or a path that climbs with
// "..": never deleted whole.
bool isVolumeRootOrClimbs(const std::wstring &path)
{
    const std::vector<std::wstring> parts = splitComponents(normalizePath(path));
    for (const std::wstring &part : parts)
        if (isOnlyDots(part))
            return true;
    const bool unc = isSeparator(path[0]);
    return parts.size() < (unc ? 3u : 2u);
}

void deleteContents(const std::wstring &folder)
{
    WIN32_FIND_DATAW data;
    const CFindHandle find(FindFirstFileW((folder + L"\\*.*").c_str(), &data));
    if (!find)
        return;
    do {
        if (isDots(data.cFileName))
            continue;
        const std::wstring child = folder + L"\\" + data.cFileName;
        if (isLinkAttributes(data.dwFileAttributes)) {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeLink(child);
            else
                DeleteFileW(child.c_str());
        } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            deleteContents(child);
            RemoveDirectoryW(child.c_str());
        } else {
            DeleteFileW(child.c_str());
        }
    } while (FindNextFileW(find.get(), &data));
}

// Copies a string into a double-NUL-terminated MAX_PATH buffer for SHFileOperationW;
// false when it would not fit whole.
bool toShellPathList(const std::wstring &path, wchar_t (&buffer)[MAX_PATH])
{
    if (path.size() > MAX_PATH - 2)
        return false;
    wmemset(buffer, 0, MAX_PATH);
    wmemcpy(buffer, path.data(), path.size());
    return true;
}

// Folders an install path must neither be nor contain: deleting the install folder
// would take them with it.
std::vector<std::wstring> protectedFolders()
{
    static const int csidls[] = {
        CSIDL_WINDOWS,         CSIDL_SYSTEM,         CSIDL_PROGRAM_FILES,
        CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON, CSIDL_PROFILE,
        CSIDL_APPDATA,         CSIDL_LOCAL_APPDATA,  CSIDL_COMMON_APPDATA,
        CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL,      CSIDL_COMMON_DESKTOPDIRECTORY,
    };
    std::vector<std::wstring> folders;
    for (int csidl : csidls) {
        const std::wstring folder = specialFolderPath(csidl);
        if (!folder.empty())
            folders.push_back(normalizePath(folder));
    }
    // A 32-bit process sees "Program Files (x86)" above; the native folder is only named here.
    wchar_t native[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"ProgramW6432", native, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        folders.push_back(normalizePath(native));
    return folders;
}

bool isReservedName(std::wstring component)
{
    component = component.substr(0, component.find(L'.'));
    while (!component.empty() && component.back() == L' ')
        component.pop_back();
    static const wchar_t *const names[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t *name : names)
        if (component == name)
            return true;
    return component.size() == 4
        && (component.compare(0, 3, L"COM") == 0 || component.compare(0, 3, L"LPT") == 0)
        && component[3] >= L'1' && component[3] <= L'9';
}

// True when `inner` is `outer` or lies below it (both normalised).
bool isSameOrBelow(const std::wstring &inner, const std::wstring &outer)
{
    if (inner.size() < outer.size() || compareNoCase(inner.substr(0, outer.size()), outer) != 0)
        return false;
    return inner.size() == outer.size() || inner[outer.size()] == L'\\';
}

bool localVolumeHasSpace(const std::wstring &root)
{
    switch (GetDriveTypeW(root.c_str())) {
    case DRIVE_FIXED:
    case DRIVE_REMOVABLE:
    case DRIVE_RAMDISK:
        break;
    default:
        return false;
    }
    ULARGE_INTEGER available;
    return GetDiskFreeSpaceExW(root.c_str(), &available, nullptr, nullptr)
        && available.QuadPart != 0;
}

} // namespace

std::wstring specialFolderPath(int csidl, FolderLookup *lookup)
{
    FolderLookup result = FolderLookup::NoLocation;
    std::wstring path;
    LPITEMIDLIST received = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, csidl, &received)) && received) {
        const CCoTaskMemory<ITEMIDLIST> list(received);
        wchar_t buffer[MAX_PATH] = {};
        result = SHGetPathFromIDListW(list.get(), buffer) ? FolderLookup::Found : FolderLookup::NoPath;
        path = buffer;
        // Wine names the documents folder with a trailing backslash; a drive root keeps its own.
        while (path.size() > 3 && path.back() == L'\\')
            path.pop_back();
    }
    if (lookup)
        *lookup = result;
    return path;
}

// A junction or directory symbolic link is removed as an entry of its parent; the folder
// it points to is never enumerated. The link is opened as itself and deleted through that
// handle; where the system resolves it to its target instead (Wine's Unix links), it stays:
// deleting through that handle would remove the target.
bool removeLink(const std::wstring &link)
{
    const CHandle h(CreateFileW(link.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) {
        const DWORD error = GetLastError();
        writeLog(L"removeLink, cannot open link %s, error %lu.", link.c_str(), error);
        SetLastError(error);
        return false;
    }
    FILE_ATTRIBUTE_TAG_INFO tag = {};
    FILE_DISPOSITION_INFO disposition = {TRUE};
    if (!GetFileInformationByHandleEx(h.get(), FileAttributeTagInfo, &tag, sizeof(tag))
        || !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        writeLog(L"removeLink, link %s left: it opens as its target.", link.c_str());
        SetLastError(ERROR_REPARSE_ATTRIBUTE_CONFLICT);
        return false;
    }
    if (!SetFileInformationByHandle(h.get(), FileDispositionInfo, &disposition,
                                    sizeof(disposition))) {
        const DWORD error = GetLastError();
        writeLog(L"removeLink, cannot remove link %s, error %lu.", link.c_str(), error);
        SetLastError(error);
        return false;
    }
    return true;
}

bool fileExists(const std::wstring &path)
{
    return PathFileExistsW(path.c_str()) != FALSE;
}

int compareNoCase(const std::wstring &a, const std::wstring &b)
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    const int order = _wcsnicmp(a.c_str(), b.c_str(), common);
    if (order != 0)
        return order;
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool hasInvalidPathChar(const std::wstring &path)
{
    return path.find_first_of(L"/:*?\"<>|") != std::wstring::npos;
}

bool copyFile(const std::wstring &source, const std::wstring &target, bool *sharingViolation)
{
    const bool ok = CopyFileW(source.c_str(), target.c_str(), FALSE) != FALSE;
    const DWORD error = ok ? 0 : GetLastError();
    if (sharingViolation)
        *sharingViolation = error == ERROR_SHARING_VIOLATION;
    writeLog(L"copyFile [%s] to [%s] finished %s!", source.c_str(), target.c_str(), outcome(ok));
    return ok;
}

bool copyDirectory(const std::wstring &source, const std::wstring &target)
{
    // An empty or relative path would stand for the current folder or a drive root.
    if (!isAbsolutePath(source) || !isAbsolutePath(target)) {
        writeLog(L"copyDirectory, refused to copy [%s] to [%s].", source.c_str(), target.c_str());
        return false;
    }
    createDirectoryChain(target);
    bool ok = true;
    WIN32_FIND_DATAW data;
    const CFindHandle find(FindFirstFileW((source + L"\\*.*").c_str(), &data));
    if (!find) {
        ok = false;
    } else {
        do {
            if (isDots(data.cFileName))
                continue;
            std::wstring from = source;
            std::wstring to = target;
            if (!pathAppend(from, data.cFileName) || !pathAppend(to, data.cFileName)) {
                ok = false;
                continue;
            }
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (isLinkAttributes(data.dwFileAttributes))
                    writeLog(L"copyDirectory, linked folder %s not followed.", from.c_str());
                else if (!copyDirectory(from, to))
                    ok = false;
            } else if (!copyFile(from, to)) {
                ok = false;
            }
        } while (FindNextFileW(find.get(), &data));
    }
    writeLog(L"copyDirectory [%s] to [%s] finished %s!", source.c_str(), target.c_str(),
             outcome(ok));
    return ok;
}

bool createDirectoryChain(const std::wstring &path)
{
    std::vector<std::wstring> missing;
    std::wstring current = path;
    while (!fileExists(current)) {
        missing.push_back(current);
        std::wstring parent;
        if (!getParentDir(current, parent))
            break;
        current = parent;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (!CreateDirectoryW(it->c_str(), nullptr))
            return false;
    return true;
}

void deleteDirectoryTree(const std::wstring &path)
{
    if (!isAbsolutePath(path) || isVolumeRootOrClimbs(path)) {
        writeLog(L"deleteDirectoryTree, refused to delete [%s].", path.c_str());
        return;
    }
    if (!fileExists(path))
        return;
    if (isLink(path)) {
        removeLink(path);
        return;
    }
    deleteContents(path);
    RemoveDirectoryW(path.c_str());
}

int moveFile(const std::wstring &source, const std::wstring &target)
{
    wchar_t from[MAX_PATH];
    wchar_t to[MAX_PATH];
    if (toShellPathList(source, from) && toShellPathList(target, to)) {
        SHFILEOPSTRUCTW op = {};
        op.wFunc = FO_RENAME;
        op.pFrom = from;
        op.pTo = to;
        op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;
        if (SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted && fileExists(target)
            && !fileExists(source))
            return 0;
    }
    // Across volumes this copies and deletes; write-through returns only once the
    // copy is on disk and the source is gone.
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return 0;
    const DWORD error = GetLastError();
    return error ? static_cast<int>(error) : 1;
}

namespace {

bool writeWholeFile(HANDLE h, const std::string &content)
{
    DWORD put = 0;
    return WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &put, nullptr)
        && put == content.size() && FlushFileBuffers(h);
}

} // namespace

int replaceFileContents(const std::wstring &path, const std::string &content)
{
    const std::wstring temporary = formatWideString(L"%s.%lu.%lu.tmp", path.c_str(),
                                                    GetCurrentProcessId(), GetCurrentThreadId());
    DWORD error = 0;
    {
        const CHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            error = GetLastError();
            writeLog(L"replaceFileContents, cannot create %s, error %lu.", temporary.c_str(), error);
            return static_cast<int>(error ? error : ERROR_GEN_FAILURE);
        }
        if (!writeWholeFile(file.get(), content))
            error = GetLastError();
    }
    if (!error
        && MoveFileExW(temporary.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    if (!error)
        error = GetLastError();
    writeLog(L"replaceFileContents, cannot replace %s, error %lu.", path.c_str(), error);
    DeleteFileW(temporary.c_str());
    return static_cast<int>(error ? error : ERROR_GEN_FAILURE);
}

bool isPlainRelativePath(const std::wstring &path)
{
    if (path.empty() || isSeparator(path[0]))
        return false;
    const std::wstring upper = normalizePath(path);
    for (const std::wstring &part : splitComponents(path)) {
        if (part.empty() || part.back() == L'.' || part.back() == L' ')
            return false;
        for (const wchar_t c : part) {
            if (c < 0x20 || wcschr(L"<>:\"/\\|?*", c))
                return false;
        }
    }
    for (const std::wstring &part : splitComponents(upper)) {
        if (isReservedName(part))
            return false;
    }
    return true;
}

bool pathAppend(std::wstring &path, const std::wstring &more)
{
    if (path.size() >= MAX_PATH || more.size() >= MAX_PATH)
        return false;
    wchar_t buffer[MAX_PATH] = {};
    wmemcpy(buffer, path.data(), path.size());
    if (!PathAppendW(buffer, more.c_str()))
        return false;
    path = buffer;
    return true;
}

std::wstring pathJoined(std::wstring path, const std::wstring &more)
{
    return pathAppend(path, more) ? path : std::wstring();
}

bool isLinkAttributes(unsigned long attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool isPlainFolderAttributes(unsigned long attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
        && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool isFolder(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool isLink(const std::wstring &path)
{
    return isLinkAttributes(GetFileAttributesW(path.c_str()));
}

bool isPlainFolder(const std::wstring &path)
{
    return isPlainFolderAttributes(GetFileAttributesW(path.c_str()));
}

bool getParentDir(const std::wstring &path, std::wstring &parent)
{
    std::wstring copy = path;
    if (!copy.empty() && isSeparator(copy.back()))
        copy.pop_back();
    size_t at = copy.rfind(L'\\');
    if (at == std::wstring::npos)
        at = copy.rfind(L'/');
    if (at == std::wstring::npos)
        return false;
    parent = copy.substr(0, at + 1);
    return true;
}

std::wstring normalizePath(const std::wstring &path)
{
    std::wstring out;
    out.reserve(path.size());
    for (wchar_t c : path) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
        else if (c == L'/')
            c = L'\\';
        if (c == L'\\' && !out.empty() && out.back() == L'\\')
            continue;
        out.push_back(c);
    }
    const size_t first = out.find_first_not_of(L'\\');
    if (first == std::wstring::npos)
        return {};
    const size_t last = out.find_last_not_of(L'\\');
    return out.substr(first, last - first + 1);
}

void trimBlanks(std::wstring &text)
{
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return;
    const size_t last = text.find_last_not_of(L' ');
    text = text.substr(first, last - first + 1);
}

std::string toMultiByte(const wchar_t *text, int length, unsigned codePage)
{
    if (!text || length < -1)
        return {};
    int size = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (length == -1)
        --size;
    if (size <= 0)
        return {};
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text, length == -1 ? static_cast<int>(wcslen(text)) : length,
                        out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring toWideString(const char *text, int length, unsigned codePage)
{
    if (!text || length < -1)
        return {};
    int size = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
    if (length == -1)
        --size;
    if (size <= 0)
        return {};
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, text, length == -1 ? static_cast<int>(strlen(text)) : length,
                        out.data(), size);
    return out;
}

std::wstring getAppDataDir()
{
    const std::wstring appData = specialFolderPath(CSIDL_APPDATA);
    if (appData.empty()) {
        writeLog(L"getAppDataDir, the application-data folder is unknown.");
        return {};
    }
    const std::wstring folder = appData + L"\\marlo\\kelotavi";
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return folder;
}

std::wstring getWorkDirPath()
{
    const std::wstring appData = specialFolderPath(CSIDL_APPDATA);
    return appData.empty() ? std::wstring() : appData + L"\\marlo\\kelotavi\\setup";
}

bool hasLinkOnPath(const std::wstring &path)
{
    return hasLinkBelow(path, isAbsolutePath(path) ? 3 : 0);
}

bool hasLinkBelow(const std::wstring &path, size_t start)
{
    // No log line here: the logger asks this before it writes anything.
    for (size_t end = path.find_first_of(L"\\/", start);; end = path.find_first_of(L"\\/", end + 1)) {
        const std::wstring part = path.substr(0, end);
        if (!part.empty() && !isSeparator(part.back())) {
            const DWORD attributes = GetFileAttributesW(part.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES)
                return false;
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
                return true;
        }
        if (end == std::wstring::npos)
            return false;
    }
}

std::wstring pathMd5(const std::wstring &path)
{
    const std::wstring normalized = normalizePath(path);
    const std::string ansi = toMultiByte(normalized.c_str(), -1, CP_ACP);
    if (ansi.empty())
        return {};
    std::string digest;
    md5HexString(ansi.data(), ansi.size(), digest);
    return std::wstring(digest.begin(), digest.end());
}

std::wstring getInstallDataDir(const std::wstring &installPath)
{
    const std::wstring digest = pathMd5(installPath);
    const std::wstring appData = getAppDataDir();
    if (digest.empty() || appData.empty()) {
        writeLog(L"getInstallDataDir, no data folder for install path [%s].", installPath.c_str());
        return {};
    }
    const std::wstring folder = appData + digest + L"\\";
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return folder;
}

bool isValidInstallPath(const std::wstring &path)
{
    // Leading blanks are dropped; trailing ones belong to the last part, which the system
    // would silently cut them from ("C:\kt " is "C:\kt").
    std::wstring raw = path;
    raw.erase(0, raw.find_first_not_of(L' '));
    const std::wstring p = normalizePath(raw);
    // Only "X:\something" on a local volume: no UNC, device or drive-relative form.
    if (raw.size() < 3 || !isAsciiLetter(raw[0]) || raw[1] != L':' || !isSeparator(raw[2])
        || p.size() < 4 || p[2] != L'\\')
        return false;
    if (raw.size() > kMaxInstallPathLength)
        return false;
    if (!localVolumeHasSpace(p.substr(0, 3)))
        return false;
    std::wstring rest = p.substr(3);
    rest.erase(0, rest.find_first_not_of(L' '));
    if (rest.empty() || hasInvalidPathChar(rest))
        return false;
    const std::vector<std::wstring> parts = splitComponents(rest);
    for (size_t i = 0; i < parts.size(); ++i) {
        std::wstring part = parts[i];
        trimBlanks(part);
        if (part.empty() || isOnlyDots(part) || isReservedName(part))
            return false;
        // The system drops trailing dots and blanks: "C:\Windows." is the Windows folder.
        // A part made of blanks only is a name of its own, except at the end.
        const wchar_t last = parts[i].back();
        const bool isLastPart = i + 1 == parts.size();
        if (last == L'.' || (last == L' ' && (part != parts[i] || isLastPart)))
            return false;
    }
    // An existing folder may be named by its 8.3 alias ("C:\PROGRA~1").
    std::vector<std::wstring> forms = {p};
    wchar_t longName[MAX_PATH] = {};
    const DWORD longLength = GetLongPathNameW(raw.c_str(), longName, MAX_PATH);
    if (longLength > 0 && longLength < MAX_PATH)
        forms.push_back(normalizePath(longName));
    for (const std::wstring &folder : protectedFolders()) {
        for (const std::wstring &form : forms) {
            if (isSameOrBelow(folder, form))
                return false;
        }
    }
    // Nothing of the product belongs inside the Windows folder.
    const std::wstring windows = normalizePath(specialFolderPath(CSIDL_WINDOWS));
    for (const std::wstring &form : forms) {
        if (!windows.empty() && isSameOrBelow(form, windows))
            return false;
    }
    return true;
}

double getFreeDiskSpaceMB(const std::wstring &path)
{
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExW(path.substr(0, 3).c_str(), &available, nullptr, nullptr))
        return 0.0;
    return static_cast<double>(available.QuadPart) / (1024.0 * 1024.0);
}
