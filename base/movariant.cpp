#include "base/movariant.h"

#include <cstring>

namespace {

template <typename T>
void *copyValue(void *existing, const void *source)
{
    const T &value = *static_cast<const T *>(source);
    if (!existing)
        return new T(value);
    *static_cast<T *>(existing) = value;
    return existing;
}

// A heap copy of the geometry value at source, or source copied into existing (same type).
void *copyHeap(uint32_t id, void *existing, const void *source)
{
    switch (id) {
    case MoVariant::RectF:
        return copyValue<MoRectF>(existing, source);
    case MoVariant::Rect:
        return copyValue<MoRect>(existing, source);
    case MoVariant::PointF:
        return copyValue<MoPointF>(existing, source);
    case MoVariant::Point:
        return copyValue<MoPoint>(existing, source);
    case MoVariant::SizeF:
        return copyValue<MoSizeF>(existing, source);
    default:
        return copyValue<MoSize>(existing, source);
    }
}

void deleteHeap(uint32_t id, void *p)
{
    switch (id) {
    case MoVariant::RectF:
        delete static_cast<MoRectF *>(p);
        break;
    case MoVariant::Rect:
        delete static_cast<MoRect *>(p);
        break;
    case MoVariant::PointF:
        delete static_cast<MoPointF *>(p);
        break;
    case MoVariant::Point:
        delete static_cast<MoPoint *>(p);
        break;
    case MoVariant::SizeF:
        delete static_cast<MoSizeF *>(p);
        break;
    default:
        delete static_cast<MoSize *>(p);
        break;
    }
}

} // namespace

MoVariant::MoVariant(const MoVariant &other)
{
    *this = other;
}

MoVariant::~MoVariant()
{
    clear();
}

void MoVariant::clear()
{
    if (isHeapType(type()))
        deleteHeap(type(), m_value.ptr);
    m_value = {};
    m_type = (m_type & ~kIdMask) | kNullBit;
}

// Bit 30 of the type word belongs to this variant and is kept.
MoVariant &MoVariant::operator=(const MoVariant &other)
{
    if (this == &other)
        return *this;
    const uint32_t id = other.type();
    if (type() != id)
        clear();
    if (isHeapType(id))
        m_value.ptr = copyHeap(id, type() == id ? m_value.ptr : nullptr, other.m_value.ptr);
    else
        m_value = other.m_value;
    m_type = (m_type & ~(kIdMask | kNullBit)) | (other.m_type & (kIdMask | kNullBit));
    return *this;
}

template <typename T>
T MoVariant::inlineValue(Type id, T fallback, bool *ok) const
{
    const bool match = type() == id;
    if (ok)
        *ok = match;
    if (!match)
        return fallback;
    T value;
    std::memcpy(&value, &m_value, sizeof value);
    return value;
}

template <typename T>
T MoVariant::heapValue(Type id, const T &fallback, bool *ok) const
{
    const bool match = type() == id;
    if (ok)
        *ok = match;
    return match ? *static_cast<const T *>(m_value.ptr) : fallback;
}

char MoVariant::toChar(bool *ok) const
{
    return inlineValue<char>(Char, 0, ok);
}

unsigned char MoVariant::toUChar(bool *ok) const
{
    return inlineValue<unsigned char>(UChar, 0, ok);
}

bool MoVariant::toBool(bool *ok) const
{
    return inlineValue<bool>(Bool, false, ok);
}

int MoVariant::toInt(bool *ok) const
{
    return inlineValue<int>(Int, 0, ok);
}

unsigned int MoVariant::toUInt(bool *ok) const
{
    return inlineValue<unsigned int>(UInt, 0, ok);
}

double MoVariant::toDouble(bool *ok) const
{
    return inlineValue<double>(Double, 0.0, ok);
}

float MoVariant::toFloat(bool *ok) const
{
    return inlineValue<float>(Float, 0.0f, ok);
}

long long MoVariant::toLongLong(bool *ok) const
{
    return inlineValue<long long>(LongLong, 0, ok);
}

unsigned long long MoVariant::toULongLong(bool *ok) const
{
    return inlineValue<unsigned long long>(ULongLong, 0, ok);
}

void *MoVariant::toPointer(bool *ok) const
{
    return inlineValue<void *>(Pointer, nullptr, ok);
}

MoRectF MoVariant::toRectF(bool *ok) const
{
    return heapValue(RectF, MoRectF(), ok);
}

MoRect MoVariant::toRect(bool *ok) const
{
    return heapValue(Rect, MoRect(), ok);
}

MoPointF MoVariant::toPointF(bool *ok) const
{
    return heapValue(PointF, MoPointF(), ok);
}

MoPoint MoVariant::toPoint(bool *ok) const
{
    return heapValue(Point, MoPoint(), ok);
}

MoSizeF MoVariant::toSizeF(bool *ok) const
{
    return heapValue(SizeF, MoSizeF(), ok);
}

MoSize MoVariant::toSize(bool *ok) const
{
    return heapValue(Size, MoSize(), ok);
}
