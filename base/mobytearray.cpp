#include "base/mobytearray.h"

#include <utility>

MoByteArray::MoByteArray() : d(Data::sharedNull())
{
}

MoByteArray::MoByteArray(const char *text) : MoByteArray(text, -1)
{
}

MoByteArray::MoByteArray(const char *bytes, int n)
    : d(!bytes ? Data::sharedNull()
               : n == 0 || bytes[0] == 0
                   ? Data::sharedEmpty()
                   : Data::fromUnits(bytes, n < 0 ? static_cast<int>(strlen(bytes)) : n))
{
}

MoByteArray::MoByteArray(const MoByteArray &other) : d(other.d)
{
    Data::addRef(d);
}

MoByteArray::MoByteArray(MoByteArray &&other) noexcept : d(other.d)
{
    other.d = Data::sharedNull();
}

MoByteArray::~MoByteArray()
{
    Data::release(d);
}

MoByteArray &MoByteArray::operator=(const MoByteArray &other)
{
    Data::assign(d, other.d);
    return *this;
}

MoByteArray &MoByteArray::operator=(MoByteArray &&other) noexcept
{
    std::swap(d, other.d);
    return *this;
}

char *MoByteArray::data()
{
    detach();
    return d->data;
}

bool MoByteArray::operator==(const MoByteArray &other) const
{
    return d->size == other.d->size && std::memcmp(d->data, other.d->data, d->size) == 0;
}

MoByteArray &MoByteArray::append(const char *bytes, int n)
{
    Data::append(d, bytes, n);
    return *this;
}

MoByteArray &MoByteArray::append(const MoByteArray &other)
{
    if (isNull())
        *this = other;
    else
        Data::append(d, other.d->data, other.d->size);
    return *this;
}

void MoByteArray::clear()
{
    Data::assign(d, Data::sharedNull());
}

void MoByteArray::resize(int n)
{
    if (n <= 0) {
        Data::assign(d, Data::sharedEmpty());
        return;
    }
    if (d == Data::sharedNull()) {
        d = Data::allocate(n);
    } else if (!d->isPrivate() || d->capacity < n || (n < d->size && n < d->capacity / 2)) {
        Data::reallocData(d, Data::growCapacity(n));
    }
    d->size = n;
    d->data[n] = 0;
}

void MoByteArray::detach()
{
    Data::detach(d);
}
