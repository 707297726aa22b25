#pragma once

#include "base/moglobal.h"
#include "base/mosize.h"

#include <cmath>

// Floating size; equal when both extents differ by at most 1e-12.
class MoSizeF
{
public:
    constexpr MoSizeF() = default;
    constexpr MoSizeF(double width, double height) : m_width(width), m_height(height) {}
    constexpr MoSizeF(const MoSize &s) : m_width(s.width()), m_height(s.height()) {}

    constexpr double width() const { return m_width; }
    constexpr double height() const { return m_height; }
    void setWidth(double w) { m_width = w; }
    void setHeight(double h) { m_height = h; }
    bool isNull() const { return std::fabs(m_width) <= 1e-12 && std::fabs(m_height) <= 1e-12; }
    constexpr bool isEmpty() const { return m_width <= 0.0 || m_height <= 0.0; }
    constexpr bool isValid() const { return m_width >= 0.0 && m_height >= 0.0; }
    MoSize toSize() const { return MoSize(moRound(m_width), moRound(m_height)); }

    friend bool operator==(const MoSizeF &a, const MoSizeF &b)
    {
        return std::fabs(a.m_width - b.m_width) <= 1e-12 && std::fabs(a.m_height - b.m_height) <= 1e-12;
    }
    friend bool operator!=(const MoSizeF &a, const MoSizeF &b) { return !(a == b); }
    friend constexpr MoSizeF operator+(const MoSizeF &a, const MoSizeF &b)
    {
        return MoSizeF(a.m_width + b.m_width, a.m_height + b.m_height);
    }
    friend constexpr MoSizeF operator-(const MoSizeF &a, const MoSizeF &b)
    {
        return MoSizeF(a.m_width - b.m_width, a.m_height - b.m_height);
    }

private:
    double m_width = 0.0;
    double m_height = 0.0;
};
