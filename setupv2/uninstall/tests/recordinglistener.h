#pragma once

#include "setupv2/uninstall/itaviuninstalllistener.h"
#include "tests/support/polling.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// Records what the workers report, from whatever thread they report on.
class RecordingListener : public ITaviUninstallListener
{
public:
    struct Progress
    {
        std::wstring path;
        int count;
        int total;
    };

    void onKeloTaviRunning() override { ++running; }
    void onCheckPassed() override { ++passed; }
    void onShowRunningPrompt() override {}
    void onDeleteProgress(const std::wstring &path, int count, int total) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_progress.push_back({path, count, total});
    }
    void onCleanFinish() override { ++finished; }

    std::vector<Progress> progress() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_progress;
    }
    // Waits until the counter reaches the value.
    static bool waitFor(const std::atomic<int> &counter, int value)
    {
        return waitUntil([&] { return counter.load() >= value; });
    }

    std::atomic<int> running{0};
    std::atomic<int> passed{0};
    std::atomic<int> finished{0};

private:
    mutable std::mutex m_lock;
    std::vector<Progress> m_progress;
};
