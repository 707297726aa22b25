#pragma once

#include <functional>
#include <map>
#include <string>

// What a setup put into its install folder: the files it wrote and the folders that did
// not exist before, as paths relative to the folder. Kept in the folder as a small UTF-8
// text file, so that an uninstall removes the product and keeps everything else that was
// in a folder before the install (the user's own files).
class CInstallRecord
{
public:
    enum LoadResult {
        NoRecord,   // the folder holds no record (an older setup's install)
        Loaded,
        Unreadable, // a record is there but cannot be read: trust nothing of it
    };

    static const wchar_t kFileName[];

    // Reads the record of the folder (with a trailing backslash). Entries that are not
    // plain relative paths are dropped with a log line.
    LoadResult load(const std::wstring &folder);
    // Replaces the folder's record whole; false (logged) when it cannot be written.
    bool save(const std::wstring &folder) const;

    // Whether the setup created the install folder itself.
    void setFolderCreated(bool created) { m_folderCreated = created; }
    bool folderCreated() const { return m_folderCreated; }
    // Both ignore (and log) a path that is not plain and relative.
    void addFile(const std::wstring &relative);
    void addFolder(const std::wstring &relative);
    // Takes over the entries of an earlier install's record into the same folder.
    void merge(const CInstallRecord &earlier);

    bool hasFile(const std::wstring &relative) const;
    bool hasFolder(const std::wstring &relative) const;
    const std::map<std::wstring, std::wstring> &files() const { return m_files; }
    const std::map<std::wstring, std::wstring> &folders() const { return m_folders; }

private:
    bool m_folderCreated = false;
    // Keyed by the upper-case form: names differing in case are one file to Windows.
    std::map<std::wstring, std::wstring> m_files;
    std::map<std::wstring, std::wstring> m_folders;
};

// Called for every file (or link) an uninstall tried to remove, with the outcome;
// GetLastError tells why a removal failed.
using InstalledFileRemoved = std::function<void(const std::wstring &path, bool removed)>;

// Removes an install from its folder (with a trailing backslash): with a record, the files
// it lists, everything inside the folders the setup created, and the folders this leaves
// empty; without one, everything. Links are removed as links and never entered, and
// only when they lie where everything goes or the record lists them. The folder itself
// is left for the caller.
void removeInstalledFiles(const std::wstring &folder, const CInstallRecord *record,
                          const InstalledFileRemoved &onFile = InstalledFileRemoved());
