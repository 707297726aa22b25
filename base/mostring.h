#pragma once

#include "base/moarraydata.h"
#include "base/mobytearray.h"

#include <string>

// UTF-16 text: a one-pointer handle to a reference-counted block in the memory pool,
// shared on copy and copied before the first write. The counts are plain integers: a
// string and every copy of it belong to one thread at a time.
class MoString
{
public:
    MoString();
    MoString(const wchar_t *text);
    // n units of text; n == -1 takes the NUL-terminated length.
    MoString(const wchar_t *text, int n);
    // NUL-terminated 8-bit text in the system ANSI code page.
    MoString(const char *text);
    explicit MoString(wchar_t ch);
    MoString(const MoString &other);
    MoString(MoString &&other) noexcept;
    ~MoString();
    MoString &operator=(const MoString &other);
    MoString &operator=(MoString &&other) noexcept;

    static MoString fromUtf8(const char *bytes, int n = -1);
    static MoString fromLocal8Bit(const char *bytes, int n = -1);
    static MoString fromWCharArray(const wchar_t *text, int n = -1);
    static MoString fromStdWString(const std::wstring &text);
    static MoString number(int value, int base = 10);

    MoByteArray toUtf8() const;
    MoByteArray toLocal8Bit() const;
    std::wstring toStdWString() const;

    int size() const { return d->size; }
    int length() const { return d->size; }
    int capacity() const { return d->capacity; }
    bool isEmpty() const { return d->size == 0; }
    bool isNull() const { return d == Data::sharedNull(); }

    const wchar_t *constData() const { return d->data; }
    const wchar_t *data() const { return d->data; }
    const wchar_t *utf16() const { return d->data; }
    wchar_t *data();

    // The index must be below size().
    wchar_t at(int i) const { return d->data[i]; }
    wchar_t operator[](int i) const { return d->data[i]; }

    bool operator==(const MoString &other) const;
    bool operator==(const wchar_t *text) const;
    bool operator!=(const MoString &other) const { return !(*this == other); }
    bool operator!=(const wchar_t *text) const { return !(*this == text); }
    bool operator<(const MoString &other) const { return compare(other) < 0; }
    // Unit by unit as unsigned 16-bit values; an equal prefix orders the shorter first.
    int compare(const MoString &other) const;

    int indexOf(wchar_t ch, int from = 0) const;
    int indexOf(const MoString &needle, int from = 0) const;
    // A negative from counts from the end (-1 is the last unit).
    int lastIndexOf(wchar_t ch, int from = -1) const;
    int lastIndexOf(const MoString &needle, int from = -1) const;
    bool contains(const MoString &needle) const { return indexOf(needle) != -1; }
    bool contains(wchar_t ch) const { return indexOf(ch) != -1; }
    bool startsWith(const MoString &prefix) const;
    bool endsWith(const MoString &suffix) const;

    MoString left(int n) const;
    MoString right(int n) const;
    MoString mid(int position, int n = -1) const;

    MoString &append(const MoString &other);
    MoString &append(wchar_t ch);
    MoString &append(const wchar_t *text);
    MoString &operator+=(const MoString &other) { return append(other); }
    MoString &operator+=(wchar_t ch) { return append(ch); }
    MoString &operator+=(const wchar_t *text) { return append(text); }

    void clear();
    // n <= 0 gives the shared empty string; new units are undefined; never shrinks.
    void resize(int n);
    MoString &remove(int position, int n);
    MoString &replace(const MoString &before, const MoString &after);
    MoString toUpper() const;

    void detach();
    bool isDetached() const { return d->isPrivate(); }
    bool isSharedWith(const MoString &other) const { return d == other.d; }

    static int growCapacity(int n) { return Data::growCapacity(n); }

private:
    using Data = MoArrayData<wchar_t>;
    explicit MoString(Data *data) : d(data) {}
    static MoString fromCodePage(unsigned codePage, const char *bytes, int n);
    MoByteArray toCodePage(unsigned codePage) const;

    Data *d;
};

MoString operator+(const MoString &a, const MoString &b);
