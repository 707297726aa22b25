#pragma once

// The highest private memory of this process while an object of this class lives,
// sampled every millisecond: Wine keeps no peak of it. The figure is PagefileUsage, the
// private commit (Wine leaves PrivateUsage at 0).
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace kt {

class PeakPrivateMemory
{
public:
    PeakPrivateMemory() : m_start(current()), m_peak(m_start)
    {
        m_sampler = std::thread([this] {
            while (!m_done.load()) {
                record(current());
                Sleep(1);
            }
        });
    }
    ~PeakPrivateMemory() { stop(); }
    PeakPrivateMemory(const PeakPrivateMemory &) = delete;
    PeakPrivateMemory &operator=(const PeakPrivateMemory &) = delete;

    // Ends the sampling; the figures stay.
    void stop()
    {
        if (m_sampler.joinable()) {
            m_done.store(true);
            m_sampler.join();
            record(current());
        }
    }
    // Bytes private when sampling began, and the most since.
    unsigned long long start() const { return m_start; }
    unsigned long long peak() const { return m_peak.load(); }

private:
    static unsigned long long current()
    {
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof counters;
        GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
        return counters.PagefileUsage;
    }
    void record(unsigned long long bytes)
    {
        unsigned long long seen = m_peak.load();
        while (bytes > seen && !m_peak.compare_exchange_weak(seen, bytes)) {
        }
    }

    const unsigned long long m_start;
    std::atomic<unsigned long long> m_peak;
    std::atomic<bool> m_done{false};
    std::thread m_sampler;
};

} // namespace kt
