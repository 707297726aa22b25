#pragma once

#include "base/mopoint.h"

#include <cmath>

// Floating point (item positions); equal when both coordinates differ by at most 1e-12.
class MoPointF
{
public:
    constexpr MoPointF() = default;
    constexpr MoPointF(double x, double y) : m_x(x), m_y(y) {}
    constexpr MoPointF(const MoPoint &p) : m_x(p.x()), m_y(p.y()) {}

    constexpr double x() const { return m_x; }
    constexpr double y() const { return m_y; }
    void setX(double x) { m_x = x; }
    void setY(double y) { m_y = y; }
    double &rx() { return m_x; }
    double &ry() { return m_y; }
    bool isNull() const { return std::fabs(m_x) <= 1e-12 && std::fabs(m_y) <= 1e-12; }
    double manhattanLength() const { return std::fabs(m_x) + std::fabs(m_y); }
    MoPoint toPoint() const { return MoPoint(moRound(m_x), moRound(m_y)); }

    MoPointF &operator+=(const MoPointF &p)
    {
        m_x += p.m_x;
        m_y += p.m_y;
        return *this;
    }
    MoPointF &operator-=(const MoPointF &p)
    {
        m_x -= p.m_x;
        m_y -= p.m_y;
        return *this;
    }
    MoPointF &operator*=(double factor)
    {
        m_x *= factor;
        m_y *= factor;
        return *this;
    }
    MoPointF &operator/=(double divisor)
    {
        m_x /= divisor;
        m_y /= divisor;
        return *this;
    }
    constexpr MoPointF operator-() const { return MoPointF(-m_x, -m_y); }

    friend bool operator==(const MoPointF &a, const MoPointF &b)
    {
        return std::fabs(a.m_x - b.m_x) <= 1e-12 && std::fabs(a.m_y - b.m_y) <= 1e-12;
    }
    friend bool operator!=(const MoPointF &a, const MoPointF &b) { return !(a == b); }
    friend constexpr MoPointF operator+(const MoPointF &a, const MoPointF &b)
    {
        return MoPointF(a.m_x + b.m_x, a.m_y + b.m_y);
    }
    friend constexpr MoPointF operator-(const MoPointF &a, const MoPointF &b)
    {
        return MoPointF(a.m_x - b.m_x, a.m_y - b.m_y);
    }
    friend constexpr MoPointF operator*(const MoPointF &p, double factor)
    {
        return MoPointF(p.m_x * factor, p.m_y * factor);
    }
    friend constexpr MoPointF operator*(double factor, const MoPointF &p) { return p * factor; }
    friend constexpr MoPointF operator/(const MoPointF &p, double divisor)
    {
        return MoPointF(p.m_x / divisor, p.m_y / divisor);
    }

private:
    double m_x = 0.0;
    double m_y = 0.0;
};
