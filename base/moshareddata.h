#pragma once

#include "base/mempool.h"

#include <cstddef>
#include <new>
#include <utility>

// Reference-counted payload of a copy-on-write container, allocated in the memory pool.
// The count is a plain integer: a payload and every handle sharing it belong to one
// thread at a time. A new payload starts at 0 and reaches 1 in its first handle.
class MoSharedData
{
public:
    MoSharedData() = default;
    MoSharedData(const MoSharedData &) : ref(0) {}
    MoSharedData &operator=(const MoSharedData &) = delete;
    virtual ~MoSharedData() = default;

    // A copy of the payload with count 0.
    virtual MoSharedData *clone() const = 0;

    static void *operator new(size_t size)
    {
        if (void *p = mp_alloc(size))
            return p;
        throw std::bad_alloc();
    }
    static void operator delete(void *p) { mp_free(p); }

    int ref = 0;
};

// One-pointer handle to a MoSharedData payload (null allowed). Writing access through
// data() or operator-> clones a shared payload first.
template <typename T>
class MoSharedDataPointer
{
public:
    MoSharedDataPointer() = default;
    explicit MoSharedDataPointer(T *payload) { reset(payload); }
    MoSharedDataPointer(const MoSharedDataPointer &other) : d(other.d)
    {
        if (d)
            ++d->ref;
    }
    MoSharedDataPointer(MoSharedDataPointer &&other) noexcept : d(std::exchange(other.d, nullptr)) {}
    ~MoSharedDataPointer() { release(d); }

    MoSharedDataPointer &operator=(const MoSharedDataPointer &other)
    {
        reset(other.d);
        return *this;
    }
    MoSharedDataPointer &operator=(MoSharedDataPointer &&other) noexcept
    {
        std::swap(d, other.d);
        return *this;
    }

    // Takes payload (count + 1) and releases the old one (deleted at 0).
    void reset(T *payload)
    {
        if (payload == d)
            return;
        if (payload)
            ++payload->ref;
        T *old = d;
        d = payload;
        release(old);
    }

    void detach()
    {
        if (d && d->ref != 1)
            reset(static_cast<T *>(d->clone()));
    }

    T *data()
    {
        detach();
        return d;
    }
    const T *data() const { return d; }
    const T *constData() const { return d; }
    T *operator->() { return data(); }
    const T *operator->() const { return d; }
    T &operator*() { return *data(); }
    const T &operator*() const { return *d; }
    explicit operator bool() const { return d != nullptr; }
    bool operator==(const MoSharedDataPointer &other) const { return d == other.d; }
    bool operator!=(const MoSharedDataPointer &other) const { return d != other.d; }

private:
    static void release(T *payload)
    {
        if (payload && --payload->ref == 0)
            delete payload;
    }

    T *d = nullptr;
};
