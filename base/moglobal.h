#pragma once

// Rounding of the integer geometry types: halves go towards positive infinity
// (0.5 -> 1, -0.5 -> 0, -2.5 -> -2).
inline int moRound(double x)
{
    if (x >= 0.0)
        return static_cast<int>(x + 0.5);
    const int b = static_cast<int>(x - 1.0);
    return b + static_cast<int>(x - b + 0.5);
}
