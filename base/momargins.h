#pragma once

// Integer margins, zero by default.
class MoMargins
{
public:
    constexpr MoMargins() = default;
    constexpr MoMargins(int left, int top, int right, int bottom)
        : m_left(left), m_top(top), m_right(right), m_bottom(bottom)
    {
    }

    constexpr int left() const { return m_left; }
    constexpr int top() const { return m_top; }
    constexpr int right() const { return m_right; }
    constexpr int bottom() const { return m_bottom; }
    void setLeft(int v) { m_left = v; }
    void setTop(int v) { m_top = v; }
    void setRight(int v) { m_right = v; }
    void setBottom(int v) { m_bottom = v; }
    constexpr bool isNull() const { return !m_left && !m_top && !m_right && !m_bottom; }

    friend constexpr bool operator==(const MoMargins &a, const MoMargins &b)
    {
        return a.m_left == b.m_left && a.m_top == b.m_top && a.m_right == b.m_right &&
               a.m_bottom == b.m_bottom;
    }
    friend constexpr bool operator!=(const MoMargins &a, const MoMargins &b) { return !(a == b); }

private:
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
};
