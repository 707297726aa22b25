#pragma once

#include "setupv2/setup/ioutputer.h"

#include <7zFile.h>

#include <memory>
#include <string>

class ITaviSetupListener;

// Writes archive entries below one folder: the first component of an entry's path is
// dropped, root words are skipped, and no entry is ever written outside the folder. A
// file is written under a temporary name beside its target (kPartialSuffix appended)
// and replaces the target only once it is whole and checked, so an interrupted run
// leaves each previous file as it was.
class CDiskOutputer : public IOutputer
{
public:
    static const wchar_t kPartialSuffix[];

    CDiskOutputer(const std::wstring &baseFolder, ITaviSetupListener *listener);
    virtual ~CDiskOutputer();
    CDiskOutputer(const CDiskOutputer &) = delete;
    CDiskOutputer &operator=(const CDiskOutputer &) = delete;

    bool accept(const std::wstring &name) override;
    bool output(const std::wstring &name, bool isFolder, const unsigned char *data,
                size_t size) override;
    bool isContinue() override;
    void onProgress(unsigned index, unsigned count, const std::wstring &name) override;
    bool beginEntry(const std::wstring &name) override;
    bool appendEntry(const unsigned char *data, size_t size) override;
    bool endEntry(bool complete) override;

    const std::wstring &baseFolder() const { return m_baseFolder; }

protected:
    // One write of a piece of an entry; *size receives the bytes written.
    virtual WRes _writeData(CSzFile *file, const void *data, size_t *size);

private:
    struct OpenEntry;

    // Target path of an entry name: empty for a root word; false for a refused name.
    bool _entryPath(const std::wstring &name, std::wstring *path) const;
    // Target path of an entry's place below the folder (entryTarget), its parent folder
    // made; false when the path lies behind a link.
    bool _mapPath(const std::wstring &relative, std::wstring *path) const;
    bool _replaceTarget(const std::wstring &partial, const std::wstring &target);

    std::wstring m_baseFolder;
    ITaviSetupListener *m_listener;
    std::unique_ptr<OpenEntry> m_entry;
};

// True for the archive's root words, whole name, any case: entries that write nothing.
bool isArchiveRootName(const std::wstring &name);
// True when every "\"-separated component of an entry name is a plain file name:
// no "..", no drive, stream, device or empty component, no character Windows refuses.
bool isSafeEntryName(const std::wstring &name);
// Where an entry lands below the folder ("\"-separated, its first component dropped): ""
// for a root word; false for a name that is not safe. The one rule for what the writer
// writes and what the install record lists.
bool entryTarget(const std::wstring &name, std::wstring *relative);
// Moves a file out of the way to its name followed by ".old", replacing an older one.
void renameToOld(const std::wstring &path);
