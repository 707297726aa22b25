#pragma once

#include <cstdint>

// RGBA colour, one unsigned byte per channel. The default is opaque black.
class MoColor
{
public:
    constexpr MoColor() = default;
    constexpr MoColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha)
    {
    }

    constexpr std::uint8_t red() const { return m_red; }
    constexpr std::uint8_t green() const { return m_green; }
    constexpr std::uint8_t blue() const { return m_blue; }
    constexpr std::uint8_t alpha() const { return m_alpha; }

    // The ARGB word GDI+ draws with.
    constexpr std::uint32_t toArgb() const
    {
        return static_cast<std::uint32_t>(m_alpha) << 24 | static_cast<std::uint32_t>(m_red) << 16 |
               static_cast<std::uint32_t>(m_green) << 8 | m_blue;
    }

    friend constexpr bool operator==(const MoColor &a, const MoColor &b)
    {
        return a.m_red == b.m_red && a.m_green == b.m_green && a.m_blue == b.m_blue && a.m_alpha == b.m_alpha;
    }
    friend constexpr bool operator!=(const MoColor &a, const MoColor &b) { return !(a == b); }

private:
    std::uint8_t m_red = 0;
    std::uint8_t m_green = 0;
    std::uint8_t m_blue = 0;
    std::uint8_t m_alpha = 255;
};
