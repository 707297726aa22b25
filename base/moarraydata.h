#pragma once

#include "base/mempool.h"

#include <algorithm>
#include <cstring>

// The data block behind MoString (wchar_t units) and MoByteArray (char units): a
// reference count, the capacity and size in units, the data pointer and the inline
// units with their terminating 0. Blocks live in the memory pool.
//
// The shared null and shared empty blocks are static and never counted (count -1), so
// strings on different threads can all refer to them safely.
template <typename Unit>
struct MoArrayData
{
    int ref;
    int capacity;
    int size;
    Unit *data;

    static constexpr int kStaticRef = -1;
    // Byte overhead the growth rule is defined on.
    static constexpr size_t kGrowthOverhead = 20;

    Unit *inlineData() { return reinterpret_cast<Unit *>(this + 1); }
    bool isStatic() const { return ref == kStaticRef; }
    bool isPrivate() { return ref == 1 && data == inlineData(); }

    static MoArrayData *sharedNull()
    {
        static Unit terminator = 0;
        static MoArrayData block = {kStaticRef, 0, 0, &terminator};
        return &block;
    }

    static MoArrayData *sharedEmpty()
    {
        static Unit terminator = 0;
        static MoArrayData block = {kStaticRef, 0, 0, &terminator};
        return &block;
    }

    static void addRef(MoArrayData *d)
    {
        if (!d->isStatic())
            ++d->ref;
    }

    static void release(MoArrayData *d)
    {
        if (!d->isStatic() && --d->ref == 0)
            mp_free(d);
    }

    // Header, capacity units, terminator and slack: 2 * capacity + 20 bytes for a
    // 32-bit MoString, more on 64-bit where the header is 24 bytes.
    static size_t byteSize(int capacity)
    {
        return sizeof(MoArrayData) + static_cast<size_t>(capacity) * sizeof(Unit) + 4;
    }

    // Capacity for n wanted units: the block size b = n units + 20 bytes is raised by a
    // step (16, 64 or 4096 bytes by its size) and the step's bit is then cleared.
    static int growCapacity(int n)
    {
        const size_t b = static_cast<size_t>(n) * sizeof(Unit) + kGrowthOverhead;
        const size_t step = b < 64 ? 16 : b < 4096 ? 64 : 4096;
        const size_t grown = (b + step) & ~step;
        return static_cast<int>((grown - kGrowthOverhead) / sizeof(Unit));
    }

    // A new private block holding n units copied from text (null: uninitialised).
    static MoArrayData *allocate(int capacity, const Unit *text = nullptr, int n = 0)
    {
        auto *d = static_cast<MoArrayData *>(mp_alloc(byteSize(capacity)));
        d->ref = 1;
        d->capacity = capacity;
        d->size = n;
        d->data = d->inlineData();
        if (text)
            std::memcpy(d->data, text, static_cast<size_t>(n) * sizeof(Unit));
        d->data[n] = 0;
        return d;
    }

    // Makes d private with the given capacity: a private block is resized in place,
    // any other is copied (up to capacity units) and released.
    static void reallocData(MoArrayData *&d, int capacity)
    {
        if (d->isPrivate()) {
            d = static_cast<MoArrayData *>(mp_realloc(d, byteSize(capacity)));
            d->capacity = capacity;
            d->data = d->inlineData();
            if (d->size > capacity) {
                d->size = capacity;
                d->data[capacity] = 0;
            }
            return;
        }
        MoArrayData *copy = allocate(capacity, d->data, std::min(d->size, capacity));
        release(d);
        d = copy;
    }

    // A block for n units from text: null text gives the shared null, n == 0 the shared empty.
    static MoArrayData *fromUnits(const Unit *text, int n)
    {
        if (!text)
            return sharedNull();
        if (n <= 0)
            return sharedEmpty();
        return allocate(n, text, n);
    }

    static void assign(MoArrayData *&d, MoArrayData *other)
    {
        addRef(other);
        release(d);
        d = other;
    }

    static void detach(MoArrayData *&d)
    {
        if (!d->isPrivate())
            reallocData(d, d->capacity);
    }

    // Appends n units; text may point into d's own block.
    static void append(MoArrayData *&d, const Unit *text, int n)
    {
        if (n <= 0)
            return;
        if (text >= d->data && text <= d->data + d->size) {
            MoArrayData *copy = allocate(n, text, n);
            append(d, copy->data, n);
            release(copy);
            return;
        }
        const int newSize = d->size + n;
        if (!d->isPrivate() || d->capacity < newSize)
            reallocData(d, growCapacity(newSize));
        std::memcpy(d->data + d->size, text, static_cast<size_t>(n) * sizeof(Unit));
        d->size = newSize;
        d->data[newSize] = 0;
    }
};
