#pragma once

#include "base/mopoint.h"
#include "base/mopointf.h"
#include "base/morect.h"
#include "base/morectf.h"
#include "base/mosize.h"
#include "base/mosizef.h"

#include <cstdint>
#include <cstring>

// One value of a fixed set of types. Numbers and pointers live inline; geometry values
// live in a heap copy the variant owns alone. Reading is strict: an accessor returns the
// value only when the variant holds exactly its type, else the default and ok = false.
class MoVariant
{
public:
    enum Type {
        Invalid = 0,
        Char = 1,
        UChar = 2,
        Bool = 3,
        Int = 4,
        UInt = 5,
        Double = 6,
        Float = 7,
        LongLong = 8,
        ULongLong = 9,
        Pointer = 10,
        RectF = 11,
        Rect = 12,
        PointF = 13,
        Point = 14,
        SizeF = 15,
        Size = 16
    };

    MoVariant() = default;
    MoVariant(bool value) { setInline(Bool, value); }
    MoVariant(int value) { setInline(Int, value); }
    MoVariant(unsigned int value) { setInline(UInt, value); }
    MoVariant(double value) { setInline(Double, value); }
    MoVariant(float value) { setInline(Float, value); }
    MoVariant(long long value) { setInline(LongLong, value); }
    MoVariant(unsigned long long value) { setInline(ULongLong, value); }
    MoVariant(void *value) { setInline(Pointer, value); }
    MoVariant(const MoRectF &value) { setHeap(RectF, value); }
    MoVariant(const MoRect &value) { setHeap(Rect, value); }
    MoVariant(const MoPointF &value) { setHeap(PointF, value); }
    MoVariant(const MoPoint &value) { setHeap(Point, value); }
    MoVariant(const MoSizeF &value) { setHeap(SizeF, value); }
    MoVariant(const MoSize &value) { setHeap(Size, value); }
    // A text would otherwise silently become a bool.
    MoVariant(const char *) = delete;
    MoVariant(const wchar_t *) = delete;
    MoVariant(const MoVariant &other);
    ~MoVariant();
    MoVariant &operator=(const MoVariant &other);

    // Releases a heap copy; the variant becomes null.
    void clear();
    Type type() const { return static_cast<Type>(m_type & kIdMask); }
    bool isNull() const { return (m_type & kNullBit) != 0; }

    char toChar(bool *ok = nullptr) const;
    unsigned char toUChar(bool *ok = nullptr) const;
    bool toBool(bool *ok = nullptr) const;
    int toInt(bool *ok = nullptr) const;
    unsigned int toUInt(bool *ok = nullptr) const;
    double toDouble(bool *ok = nullptr) const;
    float toFloat(bool *ok = nullptr) const;
    long long toLongLong(bool *ok = nullptr) const;
    unsigned long long toULongLong(bool *ok = nullptr) const;
    void *toPointer(bool *ok = nullptr) const;
    MoRectF toRectF(bool *ok = nullptr) const;
    MoRect toRect(bool *ok = nullptr) const;
    MoPointF toPointF(bool *ok = nullptr) const;
    MoPoint toPoint(bool *ok = nullptr) const;
    MoSizeF toSizeF(bool *ok = nullptr) const;
    MoSize toSize(bool *ok = nullptr) const;

private:
    static constexpr uint32_t kIdMask = 0x3FFFFFFF;
    static constexpr uint32_t kNullBit = 0x80000000;

    static bool isHeapType(uint32_t id) { return id >= RectF && id <= Size; }
    void setType(Type id) { m_type = (m_type & ~(kIdMask | kNullBit)) | id; }
    template <typename T>
    void setInline(Type id, T value)
    {
        std::memcpy(&m_value, &value, sizeof value);
        setType(id);
    }
    template <typename T>
    void setHeap(Type id, const T &value)
    {
        m_value.ptr = new T(value);
        setType(id);
    }
    template <typename T>
    T inlineValue(Type id, T fallback, bool *ok) const;
    template <typename T>
    T heapValue(Type id, const T &fallback, bool *ok) const;

    union Value {
        char c;
        unsigned char uc;
        bool b;
        int i;
        unsigned int u;
        double d;
        float f;
        long long ll;
        unsigned long long ull;
        void *ptr; // a plain pointer, or the heap copy of a geometry value
    } m_value = {};
    uint32_t m_type = kNullBit;
};
