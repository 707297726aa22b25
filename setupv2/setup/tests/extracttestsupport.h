#pragma once

// Shared by the extractor's test programs: fixture paths, file helpers and a listener that
// records what the engine reports.

#include "base/ccriticalsection.h"
#include "base/chandle.h"
#include "base/fileutils.h"
#include "setupv2/setup/itavisetuplistener.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kt {

// A path below the build's fixture folder, as Windows code sees it.
inline std::wstring fixturePath(const std::wstring &relative)
{
    std::wstring path = buildPath(L"setupv2\\setup\\fixtures\\" + relative);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// Every file and folder below a folder, relative to it; folders end with "\".
inline void listTree(const std::wstring &folder, const std::wstring &prefix,
                     std::set<std::wstring> *entries)
{
    WIN32_FIND_DATAW found;
    const CFindHandle find(FindFirstFileW((folder + prefix + L"*").c_str(), &found));
    if (!find)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            entries->insert(prefix + name + L"\\");
            listTree(folder, prefix + name + L"\\", entries);
        } else {
            entries->insert(prefix + name);
        }
    } while (FindNextFileW(find.get(), &found));
}

inline std::set<std::wstring> listTree(const std::wstring &folder)
{
    std::set<std::wstring> entries;
    listTree(folder, L"", &entries);
    return entries;
}

// Records every report; safe to call from the extractor's worker thread.
class RecordingListener : public ITaviSetupListener
{
public:
    RecordingListener()
        : m_finished(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_keloRunning(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    RecordingListener(const RecordingListener &) = delete;
    RecordingListener &operator=(const RecordingListener &) = delete;

    void onCheckResult(TaviCheckResult) override {}
    void onKeloRunning() override
    {
        ++m_keloRunningCount;
        SetEvent(m_keloRunning.get());
    }
    void onDecompressProgress(double fraction, const std::wstring &text) override
    {
        CCriticalSectionLocker locker(m_lock);
        m_progress.emplace_back(fraction, text);
        m_reportsBeforeConsent += !m_consented;
    }
    void onDecompressFail(const std::wstring &) override {}
    void onDecompressFinish(TaviDecompressResult result) override
    {
        {
            CCriticalSectionLocker locker(m_lock);
            m_results.push_back(result);
            m_reportsBeforeConsent += !m_consented;
        }
        SetEvent(m_finished.get());
    }
    bool isSilent() override { return m_silent; }

    void setSilent(bool silent) { m_silent = silent; }
    bool waitFinished(DWORD ms) const
    {
        return WaitForSingleObject(m_finished.get(), ms) == WAIT_OBJECT_0;
    }
    bool waitKeloRunning(DWORD ms) const
    {
        return WaitForSingleObject(m_keloRunning.get(), ms) == WAIT_OBJECT_0;
    }
    int keloRunningCount() const { return m_keloRunningCount; }
    // The user's consent to end the running program, given by the test: the extraction's
    // reports that came before it are counted.
    void markConsent()
    {
        CCriticalSectionLocker locker(m_lock);
        m_consented = true;
    }
    int reportsBeforeConsent()
    {
        CCriticalSectionLocker locker(m_lock);
        return m_reportsBeforeConsent;
    }
    std::vector<int> results()
    {
        CCriticalSectionLocker locker(m_lock);
        return m_results;
    }
    std::vector<std::pair<double, std::wstring>> progress()
    {
        CCriticalSectionLocker locker(m_lock);
        return m_progress;
    }

private:
    CCriticalSection m_lock;
    const CHandle m_finished;
    const CHandle m_keloRunning;
    std::atomic<int> m_keloRunningCount{0};
    bool m_silent = false;
    std::vector<int> m_results;
    bool m_consented = false;
    int m_reportsBeforeConsent = 0;
    std::vector<std::pair<double, std::wstring>> m_progress;
};

} // namespace kt
