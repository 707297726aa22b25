#include "toolkit/core/moelapsedtimer.h"

#include <windows.h>

namespace {

using TickCount64Function = ULONGLONG(WINAPI *)();

uint32_t systemTickCount()
{
    return ::GetTickCount();
}

bool s_lookedUp = false;
TickCount64Function s_tickCount64 = nullptr;
MoTickCount32Source s_tickCount32 = &systemTickCount;
uint32_t s_lastTick = 0;
uint32_t s_wraps = 0;

} // namespace

uint64_t moTickCount64()
{
    if (!s_lookedUp) {
        if (HMODULE kernel = ::GetModuleHandleW(L"kernel32")) {
            s_tickCount64 = reinterpret_cast<TickCount64Function>(
                reinterpret_cast<void *>(::GetProcAddress(kernel, "GetTickCount64")));
            s_lookedUp = true;
        }
    }
    if (s_tickCount64)
        return s_tickCount64();
    const uint32_t tick = s_tickCount32();
    if (tick < s_lastTick)
        ++s_wraps;
    s_lastTick = tick;
    return (static_cast<uint64_t>(s_wraps) << 32) + tick;
}

void moSetTickCount32Source(MoTickCount32Source source, bool useTickCount64)
{
    s_tickCount32 = source ? source : &systemTickCount;
    s_lookedUp = !useTickCount64;
    s_tickCount64 = nullptr;
    s_lastTick = 0;
    s_wraps = 0;
}

void MoElapsedTimer::invalidate()
{
    m_start = kInvalid;
    m_second = kInvalid;
}

void MoElapsedTimer::start()
{
    m_start = static_cast<int64_t>(moTickCount64());
    m_second = 0;
}

int64_t MoElapsedTimer::elapsed() const
{
    return static_cast<int64_t>(moTickCount64()) - m_start;
}

bool MoElapsedTimer::isValid() const
{
    return m_start != kInvalid && m_second != kInvalid;
}
