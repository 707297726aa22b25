#pragma once

// Replaces the program's operator new and delete (include from one source per test
// program) to follow the blocks that a piece of code allocates: whatever is allocated
// inside a TrackAllocations scope on this thread stays counted until it is deleted, on
// whatever thread. So a test can post messages with allocated data and ask afterwards
// whether every block was freed.
#include <windows.h>

#include <cstdlib>
#include <new>

namespace tracked {

constexpr int kSlots = 4096;
inline void *s_blocks[kSlots];
inline int s_live = 0;
inline thread_local bool t_tracking = false;

inline CRITICAL_SECTION *lock()
{
    static CRITICAL_SECTION section;
    static const bool ready = (InitializeCriticalSection(&section), true);
    (void)ready;
    return &section;
}

inline void remember(void *block)
{
    EnterCriticalSection(lock());
    for (void *&slot : s_blocks) {
        if (!slot) {
            slot = block;
            ++s_live;
            break;
        }
    }
    LeaveCriticalSection(lock());
}

inline void forget(void *block)
{
    EnterCriticalSection(lock());
    if (s_live > 0) {
        for (void *&slot : s_blocks) {
            if (slot == block) {
                slot = nullptr;
                --s_live;
                break;
            }
        }
    }
    LeaveCriticalSection(lock());
}

} // namespace tracked

// Blocks allocated by this thread while an instance lives are tracked.
struct TrackAllocations
{
    TrackAllocations() { tracked::t_tracking = true; }
    ~TrackAllocations() { tracked::t_tracking = false; }
    TrackAllocations(const TrackAllocations &) = delete;
    TrackAllocations &operator=(const TrackAllocations &) = delete;

    // Tracked blocks not deleted yet.
    static int live() { return tracked::s_live; }
};

void *operator new(std::size_t size)
{
    void *block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    if (tracked::t_tracking)
        tracked::remember(block);
    return block;
}

void *operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void *block) noexcept
{
    if (!block)
        return;
    tracked::forget(block);
    std::free(block);
}

void operator delete[](void *block) noexcept
{
    operator delete(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    operator delete(block);
}

void operator delete[](void *block, std::size_t) noexcept
{
    operator delete(block);
}
