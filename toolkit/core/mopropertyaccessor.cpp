#include "toolkit/core/mopropertyaccessor.h"

#include <climits>
#include <cmath>

namespace {

int truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

int lowWord(unsigned long long value)
{
    const auto low = static_cast<uint32_t>(value);
    return low <= static_cast<uint32_t>(INT_MAX) ? static_cast<int>(low)
                                                 : -static_cast<int>(~low) - 1;
}

} // namespace

double moVariantToDouble(const MoVariant &value)
{
    switch (value.type()) {
    case MoVariant::Char:
        return static_cast<signed char>(value.toChar());
    case MoVariant::UChar:
        return value.toUChar();
    case MoVariant::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case MoVariant::Int:
        return value.toInt();
    case MoVariant::UInt:
        return value.toUInt();
    case MoVariant::Double:
        return value.toDouble();
    case MoVariant::Float:
        return value.toFloat();
    case MoVariant::LongLong:
        return static_cast<double>(value.toLongLong());
    case MoVariant::ULongLong:
        return static_cast<double>(value.toULongLong());
    default:
        return 0.0;
    }
}

int moVariantToInt(const MoVariant &value)
{
    switch (value.type()) {
    case MoVariant::Char:
        return static_cast<signed char>(value.toChar());
    case MoVariant::UChar:
        return value.toUChar();
    case MoVariant::Bool:
        return value.toBool() ? 1 : 0;
    case MoVariant::Int:
        return value.toInt();
    case MoVariant::UInt:
        return lowWord(value.toUInt());
    case MoVariant::Double:
        return truncateToInt(value.toDouble());
    case MoVariant::Float:
        return truncateToInt(value.toFloat());
    case MoVariant::LongLong:
        return lowWord(static_cast<unsigned long long>(value.toLongLong()));
    case MoVariant::ULongLong:
        return lowWord(value.toULongLong());
    default:
        return 0;
    }
}
