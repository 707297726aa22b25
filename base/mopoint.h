#pragma once

#include "base/moglobal.h"

// Integer point; scaling rounds with moRound.
class MoPoint
{
public:
    constexpr MoPoint() = default;
    constexpr MoPoint(int x, int y) : m_x(x), m_y(y) {}

    constexpr int x() const { return m_x; }
    constexpr int y() const { return m_y; }
    void setX(int x) { m_x = x; }
    void setY(int y) { m_y = y; }
    int &rx() { return m_x; }
    int &ry() { return m_y; }
    constexpr bool isNull() const { return m_x == 0 && m_y == 0; }
    constexpr int manhattanLength() const { return (m_x < 0 ? -m_x : m_x) + (m_y < 0 ? -m_y : m_y); }

    MoPoint &operator+=(const MoPoint &p)
    {
        m_x += p.m_x;
        m_y += p.m_y;
        return *this;
    }
    MoPoint &operator-=(const MoPoint &p)
    {
        m_x -= p.m_x;
        m_y -= p.m_y;
        return *this;
    }
    MoPoint &operator*=(double factor)
    {
        m_x = moRound(m_x * factor);
        m_y = moRound(m_y * factor);
        return *this;
    }
    constexpr MoPoint operator-() const { return MoPoint(-m_x, -m_y); }
    constexpr MoPoint operator-(const MoPoint &p) const { return MoPoint(m_x - p.m_x, m_y - p.m_y); }

    friend constexpr bool operator==(const MoPoint &a, const MoPoint &b)
    {
        return a.m_x == b.m_x && a.m_y == b.m_y;
    }
    friend constexpr bool operator!=(const MoPoint &a, const MoPoint &b) { return !(a == b); }
    friend constexpr MoPoint operator+(const MoPoint &a, const MoPoint &b)
    {
        return MoPoint(a.m_x + b.m_x, a.m_y + b.m_y);
    }
    friend MoPoint operator*(const MoPoint &p, double factor)
    {
        MoPoint r(p);
        return r *= factor;
    }
    friend MoPoint operator*(double factor, const MoPoint &p) { return p * factor; }

private:
    int m_x = 0;
    int m_y = 0;
};
