#pragma once

#include <cstdint>

// Milliseconds since system start, 64-bit: GetTickCount64 where the system has it, else
// GetTickCount with a wrap counter (which needs a call at least once per 49.7 days).
uint64_t moTickCount64();

// Without GetTickCount64: the 32-bit tick count source, replaceable for tests (null
// restores GetTickCount), and whether GetTickCount64 is used at all.
using MoTickCount32Source = uint32_t (*)();
void moSetTickCount32Source(MoTickCount32Source source, bool useTickCount64);

// A passive clock: elapsed milliseconds since start.
class MoElapsedTimer
{
public:
    void invalidate();
    void start();
    int64_t elapsed() const;
    bool isValid() const;

private:
    static const int64_t kInvalid = INT64_MIN;

    int64_t m_start = kInvalid;
    int64_t m_second = kInvalid;
};
