#pragma once

#include <algorithm>

// Integer size.
class MoSize
{
public:
    constexpr MoSize() = default;
    constexpr MoSize(int width, int height) : m_width(width), m_height(height) {}

    constexpr int width() const { return m_width; }
    constexpr int height() const { return m_height; }
    void setWidth(int w) { m_width = w; }
    void setHeight(int h) { m_height = h; }
    int &rwidth() { return m_width; }
    int &rheight() { return m_height; }
    constexpr bool isNull() const { return m_width == 0 && m_height == 0; }
    constexpr bool isEmpty() const { return m_width < 1 || m_height < 1; }
    constexpr bool isValid() const { return m_width >= 0 && m_height >= 0; }
    MoSize expandedTo(const MoSize &o) const
    {
        return MoSize(std::max(m_width, o.m_width), std::max(m_height, o.m_height));
    }
    MoSize boundedTo(const MoSize &o) const
    {
        return MoSize(std::min(m_width, o.m_width), std::min(m_height, o.m_height));
    }

    MoSize &operator+=(const MoSize &s)
    {
        m_width += s.m_width;
        m_height += s.m_height;
        return *this;
    }
    MoSize &operator-=(const MoSize &s)
    {
        m_width -= s.m_width;
        m_height -= s.m_height;
        return *this;
    }
    friend constexpr bool operator==(const MoSize &a, const MoSize &b)
    {
        return a.m_width == b.m_width && a.m_height == b.m_height;
    }
    friend constexpr bool operator!=(const MoSize &a, const MoSize &b) { return !(a == b); }
    friend constexpr MoSize operator+(const MoSize &a, const MoSize &b)
    {
        return MoSize(a.m_width + b.m_width, a.m_height + b.m_height);
    }
    friend constexpr MoSize operator-(const MoSize &a, const MoSize &b)
    {
        return MoSize(a.m_width - b.m_width, a.m_height - b.m_height);
    }

private:
    int m_width = 0;
    int m_height = 0;
};
