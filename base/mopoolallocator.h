#pragma once

#include "base/mempool.h"

#include <cstddef>
#include <new>

// Standard allocator over the memory pool: the containers' payloads, nodes and arrays
// live in the pool's size classes.
template <typename T>
class MoPoolAllocator
{
public:
    using value_type = T;

    MoPoolAllocator() noexcept = default;
    template <typename U>
    MoPoolAllocator(const MoPoolAllocator<U> &) noexcept
    {
    }

    T *allocate(size_t n)
    {
        void *p = mp_alloc(n * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        return static_cast<T *>(p);
    }

    void deallocate(T *p, size_t) noexcept { mp_free(p); }

    template <typename U>
    bool operator==(const MoPoolAllocator<U> &) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const MoPoolAllocator<U> &) const noexcept
    {
        return false;
    }
};
