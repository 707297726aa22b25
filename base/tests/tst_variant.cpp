#include "base/movariant.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(MoVariant, ExactTypeGetters)
{
    bool ok = true;
    const MoVariant d(1.0);
    EXPECT_EQ(d.type(), MoVariant::Double);
    EXPECT_FALSE(d.isNull());
    EXPECT_EQ(d.toInt(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(d.toDouble(&ok), 1.0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(d.toFloat(&ok), 0.0f);
    EXPECT_FALSE(ok);

    const struct
    {
        MoVariant value;
        MoVariant::Type type;
    } cases[] = {{MoVariant(true), MoVariant::Bool},
                 {MoVariant(-7), MoVariant::Int},
                 {MoVariant(7u), MoVariant::UInt},
                 {MoVariant(2.5f), MoVariant::Float},
                 {MoVariant(-(1LL << 40)), MoVariant::LongLong},
                 {MoVariant(1ULL << 63), MoVariant::ULongLong},
                 {MoVariant(MoSize(3, 4)), MoVariant::Size}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.value.type(), c.type);
        bool okBool, okInt, okUInt, okFloat, okLong, okULong, okSize, okChar;
        EXPECT_EQ(c.value.toBool(&okBool), c.type == MoVariant::Bool);
        EXPECT_EQ(c.value.toInt(&okInt), c.type == MoVariant::Int ? -7 : 0);
        EXPECT_EQ(c.value.toUInt(&okUInt), c.type == MoVariant::UInt ? 7u : 0u);
        EXPECT_EQ(c.value.toFloat(&okFloat), c.type == MoVariant::Float ? 2.5f : 0.0f);
        EXPECT_EQ(c.value.toLongLong(&okLong), c.type == MoVariant::LongLong ? -(1LL << 40) : 0);
        EXPECT_EQ(c.value.toULongLong(&okULong), c.type == MoVariant::ULongLong ? 1ULL << 63 : 0);
        EXPECT_EQ(c.value.toSize(&okSize), c.type == MoVariant::Size ? MoSize(3, 4) : MoSize());
        EXPECT_EQ(c.value.toChar(&okChar), 0);
        EXPECT_EQ(okBool, c.type == MoVariant::Bool);
        EXPECT_EQ(okInt, c.type == MoVariant::Int);
        EXPECT_EQ(okUInt, c.type == MoVariant::UInt);
        EXPECT_EQ(okFloat, c.type == MoVariant::Float);
        EXPECT_EQ(okLong, c.type == MoVariant::LongLong);
        EXPECT_EQ(okULong, c.type == MoVariant::ULongLong);
        EXPECT_EQ(okSize, c.type == MoVariant::Size);
        EXPECT_FALSE(okChar);
    }
}

TEST(MoVariant, PointersKeepAllTheirBits)
{
    void *high = reinterpret_cast<void *>(static_cast<uintptr_t>(sizeof(void *) > 4 ? 0x123456789ABCDEF0ULL
                                                                                    : 0x9ABCDEF0ULL));
    const MoVariant v(high);
    bool ok = false;
    EXPECT_EQ(v.toPointer(&ok), high);
    EXPECT_TRUE(ok);
    MoVariant copy;
    copy = v;
    EXPECT_EQ(copy.toPointer(), high);
    EXPECT_EQ(v.toLongLong(&ok), 0);
    EXPECT_FALSE(ok);
}

TEST(MoVariant, NullAndClear)
{
    const MoVariant null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.type(), MoVariant::Invalid);
    bool ok = true;
    EXPECT_EQ(null.toRect(&ok), MoRect(0, 0, 0, 0));
    EXPECT_TRUE(null.toRect().isNull());
    EXPECT_FALSE(ok);

    MoVariant v(MoRectF(1, 2, 3, 4));
    v.clear();
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(v.type(), MoVariant::Invalid);
    EXPECT_EQ(v.toInt(&ok), 0);
    EXPECT_FALSE(ok);
    v = MoVariant(5);
    EXPECT_EQ(v.toInt(), 5);
    v = null;
    EXPECT_TRUE(v.isNull());
}

TEST(MoVariant, GeometryPayloadsAreOwnedCopies)
{
    MoVariant rect(MoRect(1, 2, 3, 4));
    MoVariant copy(rect);
    EXPECT_EQ(copy.toRect(), MoRect(1, 2, 3, 4));
    copy = MoVariant(MoRect(5, 6, 7, 8)); // same type: the heap copy is reused
    EXPECT_EQ(copy.toRect(), MoRect(5, 6, 7, 8));
    EXPECT_EQ(rect.toRect(), MoRect(1, 2, 3, 4));

    MoVariant number(3);
    number = rect; // another type: a new heap copy
    EXPECT_EQ(number.toRect(), MoRect(1, 2, 3, 4));
    rect = MoVariant(MoPointF(0.5, 1.5));
    EXPECT_EQ(number.toRect(), MoRect(1, 2, 3, 4));
    EXPECT_EQ(rect.toPointF(), MoPointF(0.5, 1.5));
    rect = rect;
    EXPECT_EQ(rect.toPointF(), MoPointF(0.5, 1.5));

    EXPECT_EQ(MoVariant(MoRectF(1, 2, 3, 4)).toRectF(), MoRectF(1, 2, 3, 4));
    EXPECT_EQ(MoVariant(MoPoint(-1, 2)).toPoint(), MoPoint(-1, 2));
    EXPECT_EQ(MoVariant(MoSizeF(1.5, 2)).toSizeF(), MoSizeF(1.5, 2));
    EXPECT_EQ(MoVariant(MoPoint(1, 2)).toPointF(), MoPointF());
    EXPECT_EQ(MoVariant(MoRectF(1, 2, 3, 4)).toRect(), MoRect());
}
