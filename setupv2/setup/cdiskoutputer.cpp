#include "setupv2/setup/cdiskoutputer.h"

#include "base/cfilelogger.h"
#include "base/fileutils.h"
#include "base/formatwidestring.h"
#include "setupv2/setup/itavisetuplistener.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <iterator>
#include <vector>

namespace {

constexpr int kOpenAttempts = 6;
constexpr int kWriteAttempts = 5;

// Owns an SDK output file: closed on every path. Opened so that it can also be renamed
// through its own handle, which spares the system opening it again by name.
class SzOutFile
{
public:
    SzOutFile() { File_Construct(&m_file); }
    ~SzOutFile() { File_Close(&m_file); }
    SzOutFile(const SzOutFile &) = delete;
    SzOutFile &operator=(const SzOutFile &) = delete;

    // Creates or truncates the file for writing, as the SDK's own open does.
    WRes open(const std::wstring &path)
    {
        m_file.handle = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        return m_file.handle != INVALID_HANDLE_VALUE ? 0 : GetLastError();
    }
    // Gives the open file the absolute path target, replacing a file there.
    bool renameTo(const std::wstring &target)
    {
        const size_t nameBytes = target.size() * sizeof(wchar_t);
        std::vector<Byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
        auto *info = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
        info->ReplaceIfExists = TRUE;
        info->RootDirectory = nullptr;
        info->FileNameLength = static_cast<DWORD>(nameBytes);
        memcpy(info->FileName, target.c_str(), nameBytes);
        return SetFileInformationByHandle(m_file.handle, FileRenameInfo, info,
                                          static_cast<DWORD>(buffer.size()))
               != FALSE;
    }
    CSzFile *get() { return &m_file; }
    WRes close() { return File_Close(&m_file); }

private:
    CSzFile m_file;
};

// The cause of a failed open, write or close for the log: a full disk is named as such,
// since the user can mend it at once.
std::wstring errorText(DWORD error)
{
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        return formatWideString(L"the disk is full (error %d)", static_cast<int>(error));
    return formatWideString(L"error %d", static_cast<int>(error));
}

bool equalsNoCase(const std::wstring &a, const wchar_t *b)
{
    return _wcsicmp(a.c_str(), b) == 0;
}

// Names that open a device instead of a file, with or without an extension.
bool isDeviceName(const std::wstring &component)
{
    std::wstring stem = component.substr(0, component.find(L'.'));
    while (!stem.empty() && stem.back() == L' ')
        stem.pop_back();
    static const wchar_t *const plain[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t *device : plain) {
        if (equalsNoCase(stem, device))
            return true;
    }
    if (stem.size() != 4)
        return false;
    const std::wstring prefix = stem.substr(0, 3);
    const wchar_t digit = stem[3];
    const bool isDigit = (digit >= L'0' && digit <= L'9') || digit == L'\u00B9'
                         || digit == L'\u00B2' || digit == L'\u00B3';
    return isDigit && (equalsNoCase(prefix, L"COM") || equalsNoCase(prefix, L"LPT"));
}

bool isSafeComponent(const std::wstring &component)
{
    if (component.empty())
        return false;
    for (const wchar_t c : component) {
        if (c < 0x20 || wcschr(L"<>:\"/\\|?*", c))
            return false;
    }
    // Windows drops trailing dots and blanks: ".", "..", ".. " and "a." are not what
    // they seem.
    const wchar_t last = component.back();
    if (last == L'.' || last == L' ')
        return false;
    return !isDeviceName(component);
}

} // namespace

bool isArchiveRootName(const std::wstring &name)
{
    static const wchar_t *const rootWords[] = {L"InstallDir", L"component", L"vlcMedia",
                                               L"AppData",    L"TEMP",      L"QMT"};
    return std::any_of(std::begin(rootWords), std::end(rootWords),
                       [&name](const wchar_t *word) { return equalsNoCase(name, word); });
}

bool isSafeEntryName(const std::wstring &name)
{
    size_t start = 0;
    for (;;) {
        const size_t end = name.find(L'\\', start);
        if (!isSafeComponent(name.substr(start, end == std::wstring::npos ? end : end - start)))
            return false;
        if (end == std::wstring::npos)
            return true;
        start = end + 1;
    }
}

bool entryTarget(const std::wstring &name, std::wstring *relative)
{
    relative->clear();
    std::wstring entry = name;
    std::replace(entry.begin(), entry.end(), L'/', L'\\');
    if (isArchiveRootName(entry))
        return true;
    if (!isSafeEntryName(entry))
        return false;
    const size_t separator = entry.find(L'\\');
    *relative = separator == std::wstring::npos ? entry : entry.substr(separator + 1);
    return true;
}

void renameToOld(const std::wstring &path)
{
    const std::wstring old = path + L".old";
    if (fileExists(old))
        DeleteFileW(old.c_str());
    moveFile(path, old);
}

// The file of the entry being written, under its temporary name.
struct CDiskOutputer::OpenEntry
{
    std::wstring target; // empty for an entry that writes nothing
    std::wstring partial;
    SzOutFile file;
    UInt64 written = 0;
    int failures = 0;
};

const wchar_t CDiskOutputer::kPartialSuffix[] = L".ktpart";

CDiskOutputer::~CDiskOutputer() = default;

CDiskOutputer::CDiskOutputer(const std::wstring &baseFolder, ITaviSetupListener *listener)
    : m_baseFolder(baseFolder), m_listener(listener)
{
    if (m_baseFolder.empty())
        return;
    std::replace(m_baseFolder.begin(), m_baseFolder.end(), L'/', L'\\');
    if (m_baseFolder.back() != L'\\')
        m_baseFolder += L'\\';
}

bool CDiskOutputer::accept(const std::wstring &)
{
    return true;
}

bool CDiskOutputer::isContinue()
{
    return true;
}

bool CDiskOutputer::output(const std::wstring &name, bool isFolder, const unsigned char *data,
                           size_t size)
{
    if (!isFolder) {
        const bool written = beginEntry(name) && appendEntry(data, size);
        return endEntry(written) && written;
    }
    writeLog(L"CDiskOutputer::output, file is %s", name.c_str());
    std::wstring path;
    if (!_entryPath(name, &path))
        return false;
    if (!path.empty())
        createDirectoryChain(path);
    return true;
}

bool CDiskOutputer::beginEntry(const std::wstring &name)
{
    writeLog(L"CDiskOutputer::output, file is %s", name.c_str());
    m_entry.reset();
    std::wstring path;
    if (!_entryPath(name, &path))
        return false;
    auto entry = std::make_unique<OpenEntry>();
    if (!path.empty()) {
        entry->target = path;
        entry->partial = path + kPartialSuffix;
        const WRes opened = entry->file.open(entry->partial);
        if (opened != 0) {
            writeLog(L"CDiskOutputer::beginEntry, cannot open %s, %s.", entry->partial.c_str(),
                     errorText(opened).c_str());
            return false;
        }
    }
    m_entry = std::move(entry);
    return true;
}

bool CDiskOutputer::appendEntry(const unsigned char *data, size_t size)
{
    if (!m_entry)
        return false;
    OpenEntry &entry = *m_entry;
    if (entry.target.empty())
        return true;
    for (;;) {
        size_t written = size;
        const WRes result = _writeData(entry.file.get(), data, &written);
        if (result == 0 && written == size)
            break;
        // One line for the write that failed, once the attempts are used up.
        if (++entry.failures == kWriteAttempts) {
            writeLog(
                L"CDiskOutputer::appendEntry, write %s failed %d times, %s, %lld of %lld bytes.",
                entry.target.c_str(), kWriteAttempts, errorText(result).c_str(),
                static_cast<long long>(written), static_cast<long long>(size));
            return false;
        }
        // The next attempt writes the piece again where it belongs.
        Int64 start = static_cast<Int64>(entry.written);
        if (File_Seek(entry.file.get(), &start, SZ_SEEK_SET) != 0
            || !SetEndOfFile(entry.file.get()->handle)) {
            writeLog(L"CDiskOutputer::appendEntry, cannot rewind %s.", entry.target.c_str());
            return false;
        }
    }
    entry.written += size;
    return true;
}

bool CDiskOutputer::endEntry(bool complete)
{
    const std::unique_ptr<OpenEntry> entry = std::move(m_entry);
    if (!entry)
        return false;
    if (entry->target.empty())
        return complete;
    // A whole file takes its target's place through its own handle; where that fails (a
    // target held open, an older system) it is closed first and moved by name.
    const bool renamed = complete && entry->file.renameTo(entry->target);
    const WRes closed = entry->file.close();
    if (closed != 0)
        writeLog(L"CDiskOutputer::endEntry, close %s failed, %s.", entry->partial.c_str(),
                 errorText(closed).c_str());
    if (renamed) {
        // Already under its name: a file whose last bytes may not have reached the disk
        // must not stay there.
        if (closed != 0)
            DeleteFileW(entry->target.c_str());
        return closed == 0;
    }
    if (!complete || closed != 0 || !_replaceTarget(entry->partial, entry->target)) {
        DeleteFileW(entry->partial.c_str());
        return false;
    }
    return true;
}

void CDiskOutputer::onProgress(unsigned index, unsigned count, const std::wstring &name)
{
    if (!m_listener)
        return;
    m_listener->onDecompressProgress(index * 0.9 / count,
                                     formatWideString(L"正在解压文件：%s", name.c_str()));
}

WRes CDiskOutputer::_writeData(CSzFile *file, const void *data, size_t *size)
{
    return File_Write(file, data, size);
}

bool CDiskOutputer::_entryPath(const std::wstring &name, std::wstring *path) const
{
    path->clear();
    std::wstring relative;
    if (!entryTarget(name, &relative)) {
        writeLog(L"CDiskOutputer::output, entry name refused, it would leave the install folder: %s",
                 name.c_str());
        return false;
    }
    return relative.empty() || _mapPath(relative, path);
}

bool CDiskOutputer::_mapPath(const std::wstring &relative, std::wstring *path) const
{
    *path = m_baseFolder + relative;
    // A junction or link planted below the install folder would carry writes elsewhere.
    if (hasLinkBelow(*path, m_baseFolder.size())) {
        writeLog(L"CDiskOutputer::_mapPath, %s lies behind a link, refused.", path->c_str());
        return false;
    }
    // Folders are made from the whole path: the shell's folder call works on a MAX_PATH
    // copy, which may cut a long name short.
    const std::wstring parent = path->substr(0, path->rfind(L'\\'));
    if (!createDirectoryChain(parent))
        writeLog(L"CDiskOutputer::_mapPath, cannot create folder %s, %s.", parent.c_str(),
                 errorText(GetLastError()).c_str());
    return true;
}

// A target held open by a running program cannot be replaced, but it can be renamed:
// move it to ".old" and put the new file in its place.
bool CDiskOutputer::_replaceTarget(const std::wstring &partial, const std::wstring &target)
{
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        if (attempt == kOpenAttempts) {
            writeLog(L"CDiskOutputer::_replaceTarget, cannot replace %s, %s.", target.c_str(),
                     errorText(GetLastError()).c_str());
            return false;
        }
        renameToOld(target);
    }
}
