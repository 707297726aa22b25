#include "setupv2/product/cinstallrecord.h"

#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "base/fileutils.h"

#include <windows.h>

#include <sstream>

const wchar_t CInstallRecord::kFileName[] = L"InstallRecord.txt";

namespace {

const char kHeader[] = "KeloTaviInstallRecord 1";
const char kFolderCreated[] = "root created";
const char kFolderTag[] = "folder ";
const char kFileTag[] = "file ";

// The record is small: a bound keeps a planted huge file from costing much.
constexpr DWORD kMaxRecordBytes = 4 * 1024 * 1024;

bool readWholeFile(const std::wstring &path, std::string &bytes)
{
    const CHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxRecordBytes)
        return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    return bytes.empty()
        || (ReadFile(file.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr)
            && read == bytes.size());
}

std::wstring keyOf(const std::wstring &relative)
{
    return normalizePath(relative);
}

bool startsWith(const std::string &line, const char *tag, std::string *rest)
{
    const size_t length = std::char_traits<char>::length(tag);
    if (line.compare(0, length, tag) != 0)
        return false;
    *rest = line.substr(length);
    return true;
}

bool addChecked(std::map<std::wstring, std::wstring> &entries, const std::wstring &relative)
{
    if (!isPlainRelativePath(relative)) {
        writeLog(L"CInstallRecord, entry [%s] is no plain relative path, ignored.",
                 relative.c_str());
        return false;
    }
    entries.emplace(keyOf(relative), relative);
    return true;
}

class InstallRemover
{
public:
    InstallRemover(const CInstallRecord *record, const InstalledFileRemoved &onFile)
        : m_record(record), m_onFile(onFile)
    {
    }

    // Removes below `folder` (ending in "\"); `relative` is its path below the install
    // folder ("" or ending in "\"). True when anything was removed.
    bool removeBelow(const std::wstring &folder, const std::wstring &relative, bool everything)
    {
        bool removedAny = false;
        WIN32_FIND_DATAW data = {};
        const CFindHandle find(FindFirstFileW((folder + L"*").c_str(), &data));
        if (!find)
            return false;
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + name;
            const std::wstring entry = relative + name;
            const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                if (!everything && !m_record->hasFile(entry) && !m_record->hasFolder(entry))
                    continue;
                removedAny |= report(path, isFolder ? removeLink(path)
                                                    : DeleteFileW(path.c_str()) != FALSE);
            } else if (isFolder) {
                const bool created = everything || m_record->hasFolder(entry);
                const bool emptied = removeBelow(path + L"\\", entry + L"\\", created);
                // A folder that was there before the install goes only when this left it
                // empty; RemoveDirectoryW keeps any folder that still holds something.
                if ((created || emptied) && RemoveDirectoryW(path.c_str()))
                    removedAny = true;
            } else if (everything || m_record->hasFile(entry)) {
                removedAny |= report(path, DeleteFileW(path.c_str()) != FALSE);
            }
        } while (FindNextFileW(find.get(), &data));
        return removedAny;
    }

private:
    bool report(const std::wstring &path, bool removed)
    {
        if (m_onFile) {
            const DWORD error = GetLastError();
            m_onFile(path, removed);
            SetLastError(error);
        }
        return removed;
    }

    const CInstallRecord *m_record;
    const InstalledFileRemoved &m_onFile;
};

} // namespace

CInstallRecord::LoadResult CInstallRecord::load(const std::wstring &folder)
{
    *this = CInstallRecord();
    const std::wstring path = folder + kFileName;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return NoRecord;
    std::string bytes;
    std::istringstream file;
    std::string line;
    if (readWholeFile(path, bytes))
        file.str(bytes);
    if (!std::getline(file, line)) {
        writeLog(L"CInstallRecord::load, cannot read %s.", path.c_str());
        return Unreadable;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line != kHeader) {
        writeLog(L"CInstallRecord::load, %s is no install record.", path.c_str());
        return Unreadable;
    }
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string rest;
        if (line == kFolderCreated)
            m_folderCreated = true;
        else if (startsWith(line, kFolderTag, &rest))
            addFolder(toWideString(rest.c_str(), static_cast<int>(rest.size()), CP_UTF8));
        else if (startsWith(line, kFileTag, &rest))
            addFile(toWideString(rest.c_str(), static_cast<int>(rest.size()), CP_UTF8));
        else if (!line.empty())
            writeLog(L"CInstallRecord::load, unknown line in %s ignored.", path.c_str());
    }
    return Loaded;
}

bool CInstallRecord::save(const std::wstring &folder) const
{
    std::ostringstream text;
    text << kHeader << "\r\n";
    if (m_folderCreated)
        text << kFolderCreated << "\r\n";
    for (const auto &entry : m_folders)
        text << kFolderTag << toMultiByte(entry.second.c_str(), -1, CP_UTF8) << "\r\n";
    for (const auto &entry : m_files)
        text << kFileTag << toMultiByte(entry.second.c_str(), -1, CP_UTF8) << "\r\n";
    return replaceFileContents(folder + kFileName, text.str()) == 0;
}

void CInstallRecord::addFile(const std::wstring &relative)
{
    addChecked(m_files, relative);
}

void CInstallRecord::addFolder(const std::wstring &relative)
{
    addChecked(m_folders, relative);
}

void CInstallRecord::merge(const CInstallRecord &earlier)
{
    m_folderCreated = m_folderCreated || earlier.m_folderCreated;
    m_files.insert(earlier.m_files.begin(), earlier.m_files.end());
    m_folders.insert(earlier.m_folders.begin(), earlier.m_folders.end());
}

bool CInstallRecord::hasFile(const std::wstring &relative) const
{
    return m_files.count(keyOf(relative)) != 0;
}

bool CInstallRecord::hasFolder(const std::wstring &relative) const
{
    return m_folders.count(keyOf(relative)) != 0;
}

void removeInstalledFiles(const std::wstring &folder, const CInstallRecord *record,
                          const InstalledFileRemoved &onFile)
{
    if (folder.empty() || folder.back() != L'\\') {
        writeLog(L"removeInstalledFiles, refused folder [%s].", folder.c_str());
        return;
    }
    InstallRemover remover(record, onFile);
    remover.removeBelow(folder, std::wstring(), !record || record->folderCreated());
}
