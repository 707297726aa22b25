#include "base/mostring.h"

#include "base/mobytearray.h"

#include <windows.h>

#include <cwctype>
#include <string_view>
#include <utility>

namespace {

int textLength(const wchar_t *text)
{
    return text ? static_cast<int>(wcslen(text)) : 0;
}

std::wstring_view viewOf(const wchar_t *data, int size)
{
    return std::wstring_view(data, static_cast<size_t>(size));
}

int indexResult(size_t pos)
{
    return pos == std::wstring_view::npos ? -1 : static_cast<int>(pos);
}

} // namespace

MoString::MoString() : d(Data::sharedNull())
{
}

MoString::MoString(const wchar_t *text) : d(Data::fromUnits(text, textLength(text)))
{
}

MoString::MoString(const wchar_t *text, int n)
    : d(Data::fromUnits(text, n < 0 ? textLength(text) : n))
{
}

MoString::MoString(const char *text) : d(Data::sharedNull())
{
    *this = fromLocal8Bit(text);
}

MoString::MoString(wchar_t ch) : d(Data::allocate(1, &ch, 1))
{
}

MoString::MoString(const MoString &other) : d(other.d)
{
    Data::addRef(d);
}

MoString::MoString(MoString &&other) noexcept : d(other.d)
{
    other.d = Data::sharedNull();
}

MoString::~MoString()
{
    Data::release(d);
}

MoString &MoString::operator=(const MoString &other)
{
    Data::assign(d, other.d);
    return *this;
}

MoString &MoString::operator=(MoString &&other) noexcept
{
    std::swap(d, other.d);
    return *this;
}

MoString MoString::fromCodePage(unsigned codePage, const char *bytes, int n)
{
    if (!bytes)
        return MoString();
    if (n < 0)
        n = static_cast<int>(strlen(bytes));
    if (n == 0)
        return MoString(Data::sharedEmpty());
    // Never more UTF-16 units than bytes.
    Data *data = Data::allocate(n);
    data->size = MultiByteToWideChar(codePage, 0, bytes, n, data->data, n);
    data->data[data->size] = 0;
    return MoString(data);
}

MoString MoString::fromUtf8(const char *bytes, int n)
{
    return fromCodePage(CP_UTF8, bytes, n);
}

MoString MoString::fromLocal8Bit(const char *bytes, int n)
{
    return fromCodePage(CP_ACP, bytes, n);
}

MoString MoString::fromWCharArray(const wchar_t *text, int n)
{
    return MoString(text, n);
}

MoString MoString::fromStdWString(const std::wstring &text)
{
    return MoString(text.data(), static_cast<int>(text.size()));
}

// Digits as _itow gives them: a minus sign in base 10, the two's complement otherwise.
MoString MoString::number(int value, int base)
{
    if (base < 2 || base > 36)
        base = 10;
    wchar_t buffer[34];
    wchar_t *end = buffer + 34;
    wchar_t *p = end;
    const bool negative = value < 0 && base == 10;
    unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        const unsigned digit = magnitude % static_cast<unsigned>(base);
        *--p = static_cast<wchar_t>(digit < 10 ? L'0' + digit : L'a' + digit - 10);
        magnitude /= static_cast<unsigned>(base);
    } while (magnitude);
    if (negative)
        *--p = L'-';
    return MoString(p, static_cast<int>(end - p));
}

MoByteArray MoString::toCodePage(unsigned codePage) const
{
    if (isNull())
        return MoByteArray();
    const int n = WideCharToMultiByte(codePage, 0, d->data, d->size, nullptr, 0, nullptr, nullptr);
    MoByteArray bytes;
    bytes.resize(n);
    if (n > 0)
        WideCharToMultiByte(codePage, 0, d->data, d->size, bytes.data(), n, nullptr, nullptr);
    return bytes;
}

MoByteArray MoString::toUtf8() const
{
    return toCodePage(CP_UTF8);
}

MoByteArray MoString::toLocal8Bit() const
{
    return toCodePage(CP_ACP);
}

std::wstring MoString::toStdWString() const
{
    return std::wstring(d->data, static_cast<size_t>(d->size));
}

wchar_t *MoString::data()
{
    detach();
    return d->data;
}

bool MoString::operator==(const MoString &other) const
{
    return viewOf(d->data, d->size) == viewOf(other.d->data, other.d->size);
}

bool MoString::operator==(const wchar_t *text) const
{
    return viewOf(d->data, d->size) == viewOf(text ? text : L"", textLength(text));
}

int MoString::compare(const MoString &other) const
{
    const int n = std::min(d->size, other.d->size);
    for (int i = 0; i < n; ++i) {
        const int a = static_cast<unsigned short>(d->data[i]);
        const int b = static_cast<unsigned short>(other.d->data[i]);
        if (a != b)
            return a - b;
    }
    return d->size - other.d->size;
}

int MoString::indexOf(wchar_t ch, int from) const
{
    from = std::max(from, 0);
    if (from >= d->size)
        return -1;
    return indexResult(viewOf(d->data, d->size).find(ch, static_cast<size_t>(from)));
}

int MoString::indexOf(const MoString &needle, int from) const
{
    from = std::max(from, 0);
    if (d->size == 0 || from >= d->size)
        return -1;
    return indexResult(viewOf(d->data, d->size)
                           .find(viewOf(needle.d->data, needle.d->size), static_cast<size_t>(from)));
}

int MoString::lastIndexOf(wchar_t ch, int from) const
{
    if (from < 0)
        from += d->size;
    if (from < 0 || from >= d->size)
        return -1;
    return indexResult(viewOf(d->data, d->size).rfind(ch, static_cast<size_t>(from)));
}

int MoString::lastIndexOf(const MoString &needle, int from) const
{
    if (needle.size() == 1)
        return lastIndexOf(needle.at(0), from);
    if (from < 0)
        from += d->size;
    if (d->size == 0 || from < 0)
        return -1;
    return indexResult(viewOf(d->data, d->size)
                           .rfind(viewOf(needle.d->data, needle.d->size), static_cast<size_t>(from)));
}

bool MoString::startsWith(const MoString &prefix) const
{
    if (isNull())
        return prefix.isNull();
    if (d->size == 0)
        return prefix.d->size == 0;
    return viewOf(d->data, d->size).substr(0, prefix.d->size) == viewOf(prefix.d->data, prefix.d->size);
}

bool MoString::endsWith(const MoString &suffix) const
{
    if (isNull())
        return suffix.isNull();
    if (suffix.d->size > d->size)
        return false;
    return viewOf(d->data + d->size - suffix.d->size, suffix.d->size) ==
           viewOf(suffix.d->data, suffix.d->size);
}

MoString MoString::left(int n) const
{
    if (n < 0 || n >= d->size)
        return *this;
    return MoString(d->data, n);
}

MoString MoString::right(int n) const
{
    if (n < 0 || n >= d->size)
        return *this;
    return MoString(d->data + d->size - n, n);
}

MoString MoString::mid(int position, int n) const
{
    if (isNull() || position >= d->size)
        return MoString();
    if (position < 0) {
        if (n >= 0) {
            n += position;
            if (n <= 0)
                return MoString(Data::sharedEmpty());
        }
        position = 0;
    }
    if (n < 0 || n > d->size - position)
        n = d->size - position;
    if (position == 0 && n == d->size)
        return *this;
    return MoString(d->data + position, n);
}

MoString &MoString::append(const MoString &other)
{
    if (isNull())
        *this = other;
    else
        Data::append(d, other.d->data, other.d->size);
    return *this;
}

MoString &MoString::append(wchar_t ch)
{
    Data::append(d, &ch, 1);
    return *this;
}

MoString &MoString::append(const wchar_t *text)
{
    Data::append(d, text, textLength(text));
    return *this;
}

void MoString::clear()
{
    Data::assign(d, Data::sharedNull());
}

void MoString::resize(int n)
{
    if (n <= 0) {
        Data::assign(d, Data::sharedEmpty());
        return;
    }
    if (!d->isPrivate() || d->capacity < n)
        Data::reallocData(d, std::max(d->isPrivate() ? d->capacity : 0, growCapacity(n)));
    d->size = n;
    d->data[n] = 0;
}

MoString &MoString::remove(int position, int n)
{
    if (position < 0)
        position += d->size;
    if (position < 0 || position >= d->size || n <= 0)
        return *this;
    if (n >= d->size - position) {
        resize(position);
        return *this;
    }
    detach();
    wmemmove(d->data + position, d->data + position + n, static_cast<size_t>(d->size - position - n));
    d->size -= n;
    d->data[d->size] = 0;
    return *this;
}

MoString &MoString::replace(const MoString &before, const MoString &after)
{
    if (before.isEmpty())
        return *this;
    MoString result;
    int position = 0;
    for (int found = indexOf(before, 0); found != -1; found = indexOf(before, position)) {
        result.append(mid(position, found - position));
        result.append(after);
        position = found + before.size();
    }
    result.append(mid(position));
    *this = std::move(result);
    return *this;
}

MoString MoString::toUpper() const
{
    if (isEmpty())
        return *this;
    Data *upper = Data::allocate(d->size, d->data, d->size);
    for (int i = 0; i < upper->size; ++i)
        upper->data[i] = static_cast<wchar_t>(towupper(upper->data[i]));
    return MoString(upper);
}

void MoString::detach()
{
    Data::detach(d);
}

MoString operator+(const MoString &a, const MoString &b)
{
    MoString result(a);
    result.append(b);
    return result;
}
