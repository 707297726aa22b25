#pragma once

#include "setupv2/product/cinstallrecord.h"

#include <set>
#include <string>
#include <vector>

// Builds the install record of one install folder: looks at the folder before the setup
// writes anything into it (whether it exists, what it holds, an earlier install's record)
// and, once the install is in place, records the files the setup wrote and the folders it
// made, so that the uninstaller removes those and keeps whatever was there before.
class TaviInstallRecorder
{
public:
    // The install folder with its trailing backslash. The same folder again keeps what
    // was seen the first time (the setup may itself have written there since).
    void begin(const std::wstring &installFolder);
    const std::wstring &folder() const { return m_folder; }

    // Records the written files (absolute paths; others, folders and missing files are
    // skipped) and every folder directly in the install folder that was not there at
    // begin, merged with the earlier record, and saves the record in the folder.
    bool finish(const std::vector<std::wstring> &writtenFiles);

private:
    std::wstring m_folder;
    bool m_existed = false;
    // Upper-case names of what the folder held at begin.
    std::set<std::wstring> m_namesBefore;
    CInstallRecord m_earlier;
};
