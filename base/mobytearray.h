#pragma once

#include "base/moarraydata.h"

// 8-bit bytes with the same shared, copy-on-write design as MoString; always followed
// by a terminating 0 byte.
class MoByteArray
{
public:
    MoByteArray();
    MoByteArray(const char *text);
    // A null pointer gives the null array; data whose first byte is 0 the empty one.
    // n == -1 takes the NUL-terminated length.
    MoByteArray(const char *bytes, int n);
    MoByteArray(const MoByteArray &other);
    MoByteArray(MoByteArray &&other) noexcept;
    ~MoByteArray();
    MoByteArray &operator=(const MoByteArray &other);
    MoByteArray &operator=(MoByteArray &&other) noexcept;

    int size() const { return d->size; }
    int length() const { return d->size; }
    int capacity() const { return d->capacity; }
    bool isEmpty() const { return d->size == 0; }
    bool isNull() const { return d == Data::sharedNull(); }

    const char *constData() const { return d->data; }
    const char *data() const { return d->data; }
    char *data();
    char at(int i) const { return d->data[i]; }
    char operator[](int i) const { return d->data[i]; }

    bool operator==(const MoByteArray &other) const;
    bool operator!=(const MoByteArray &other) const { return !(*this == other); }

    MoByteArray &append(const char *bytes, int n);
    MoByteArray &append(const MoByteArray &other);
    void clear();
    // n <= 0 gives the shared empty array; shrinks when n is below half the capacity.
    void resize(int n);
    void detach();
    bool isDetached() const { return d->isPrivate(); }
    bool isSharedWith(const MoByteArray &other) const { return d == other.d; }

    static int growCapacity(int n) { return Data::growCapacity(n); }

private:
    using Data = MoArrayData<char>;
    Data *d;
};
