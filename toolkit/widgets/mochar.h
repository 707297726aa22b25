#pragma once

#include "base/mostring.h"

#include <cstdint>

// One UTF-16 code unit. Text operations count code units; surrogate pairs are never joined.
class MoChar
{
public:
    constexpr MoChar() = default;
    constexpr MoChar(uint16_t unit) : m_unit(unit) {}

    constexpr uint16_t unicode() const { return m_unit; }
    constexpr bool operator==(MoChar other) const { return m_unit == other.m_unit; }
    constexpr bool operator!=(MoChar other) const { return m_unit != other.m_unit; }

private:
    uint16_t m_unit = 0;
};

// The code units as a string; empty for a count of 0 or less.
MoString moStringFromChars(const MoChar *chars, int count);
