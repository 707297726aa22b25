#pragma once

#include <algorithm>
#include <cmath>

// Rounding of the integer geometry types: halves go towards positive infinity
// (0.5 -> 1, -0.5 -> 0, -2.5 -> -2).
inline int moRound(double x)
{
    if (x >= 0.0)
        return static_cast<int>(x + 0.5);
    const int b = static_cast<int>(x - 1.0);
    return b + static_cast<int>(x - b + 0.5);
}

// Relative equality of doubles (z values, extents): 0 equals only 0.
inline bool moFuzzyCompare(double a, double b)
{
    return std::fabs(a - b) <= 1e-12 * std::min(std::fabs(a), std::fabs(b));
}
