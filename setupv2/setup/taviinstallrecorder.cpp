#include "setupv2/setup/taviinstallrecorder.h"

#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "base/fileutils.h"

#include <windows.h>

namespace {

// Calls `visit` with the name and attributes of every entry directly in the folder.
template <typename Visit>
void forEachEntry(const std::wstring &folder, Visit visit)
{
    WIN32_FIND_DATAW data = {};
    const CFindHandle find(FindFirstFileW((folder + L"*").c_str(), &data));
    if (!find)
        return;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..")
            visit(name, data.dwFileAttributes);
    } while (FindNextFileW(find.get(), &data));
}

} // namespace

void TaviInstallRecorder::begin(const std::wstring &installFolder)
{
    if (!m_folder.empty() && compareNoCase(m_folder, installFolder) == 0)
        return;
    m_folder = installFolder;
    m_namesBefore.clear();
    m_earlier = CInstallRecord();
    m_existed = GetFileAttributesW(m_folder.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!m_existed)
        return;
    forEachEntry(m_folder, [this](const std::wstring &name, DWORD) {
        m_namesBefore.insert(normalizePath(name));
    });
    if (m_earlier.load(m_folder) == CInstallRecord::Loaded)
        writeLog(L"TaviInstallRecorder::begin, %s holds an earlier install's record.",
                 m_folder.c_str());
    else
        m_earlier = CInstallRecord();
    writeLog(L"TaviInstallRecorder::begin, %s exists and holds %d entries.", m_folder.c_str(),
             static_cast<int>(m_namesBefore.size()));
}

bool TaviInstallRecorder::finish(const std::vector<std::wstring> &writtenFiles)
{
    if (m_folder.empty())
        return false;
    CInstallRecord record;
    record.setFolderCreated(!m_existed);
    record.merge(m_earlier);
    forEachEntry(m_folder, [this, &record](const std::wstring &name, DWORD attributes) {
        if (isPlainFolderAttributes(attributes) && !m_namesBefore.count(normalizePath(name)))
            record.addFolder(name);
    });
    for (const std::wstring &path : writtenFiles) {
        if (path.size() <= m_folder.size()
            || compareNoCase(path.substr(0, m_folder.size()), m_folder) != 0)
            continue;
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        record.addFile(path.substr(m_folder.size()));
    }
    record.addFile(CInstallRecord::kFileName);
    if (!record.save(m_folder)) {
        writeLog(L"TaviInstallRecorder::finish, cannot write the install record in %s.",
                 m_folder.c_str());
        return false;
    }
    return true;
}
