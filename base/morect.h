#pragma once

#include "base/momargins.h"
#include "base/mopoint.h"
#include "base/mosize.h"

// Integer rectangle with inclusive right and bottom: from x, y, width, height the right
// edge is x + width - 1. The null rect is (0, 0, -1, -1), also the empty intersection.
class MoRect
{
public:
    constexpr MoRect() = default;
    constexpr MoRect(int x, int y, int width, int height)
        : m_x1(x), m_y1(y), m_x2(x + width - 1), m_y2(y + height - 1)
    {
    }
    constexpr MoRect(const MoPoint &topLeft, const MoPoint &bottomRight)
        : m_x1(topLeft.x()), m_y1(topLeft.y()), m_x2(bottomRight.x()), m_y2(bottomRight.y())
    {
    }
    constexpr MoRect(const MoPoint &topLeft, const MoSize &size)
        : MoRect(topLeft.x(), topLeft.y(), size.width(), size.height())
    {
    }

    constexpr bool isNull() const { return m_x2 == m_x1 - 1 && m_y2 == m_y1 - 1; }
    constexpr bool isEmpty() const { return m_x2 < m_x1 || m_y2 < m_y1; }
    constexpr bool isValid() const { return m_x1 <= m_x2 && m_y1 <= m_y2; }

    constexpr int x() const { return m_x1; }
    constexpr int y() const { return m_y1; }
    constexpr int left() const { return m_x1; }
    constexpr int top() const { return m_y1; }
    constexpr int right() const { return m_x2; }
    constexpr int bottom() const { return m_y2; }
    constexpr int width() const { return m_x2 - m_x1 + 1; }
    constexpr int height() const { return m_y2 - m_y1 + 1; }
    constexpr MoSize size() const { return MoSize(width(), height()); }
    constexpr MoPoint topLeft() const { return MoPoint(m_x1, m_y1); }
    constexpr MoPoint topRight() const { return MoPoint(m_x2, m_y1); }
    constexpr MoPoint bottomLeft() const { return MoPoint(m_x1, m_y2); }
    constexpr MoPoint bottomRight() const { return MoPoint(m_x2, m_y2); }
    constexpr MoPoint center() const { return MoPoint((m_x1 + m_x2) / 2, (m_y1 + m_y2) / 2); }

    void setLeft(int v) { m_x1 = v; }
    void setTop(int v) { m_y1 = v; }
    void setRight(int v) { m_x2 = v; }
    void setBottom(int v) { m_y2 = v; }
    void setX(int v) { m_x1 = v; }
    void setY(int v) { m_y1 = v; }
    void setWidth(int w) { m_x2 = m_x1 + w - 1; }
    void setHeight(int h) { m_y2 = m_y1 + h - 1; }
    void setSize(const MoSize &s)
    {
        setWidth(s.width());
        setHeight(s.height());
    }
    void setRect(int x, int y, int width, int height) { *this = MoRect(x, y, width, height); }
    void setCoords(int x1, int y1, int x2, int y2)
    {
        m_x1 = x1;
        m_y1 = y1;
        m_x2 = x2;
        m_y2 = y2;
    }
    void moveTo(int x, int y)
    {
        translate(x - m_x1, y - m_y1);
    }
    void moveTo(const MoPoint &p) { moveTo(p.x(), p.y()); }
    void translate(int dx, int dy)
    {
        m_x1 += dx;
        m_y1 += dy;
        m_x2 += dx;
        m_y2 += dy;
    }
    void translate(const MoPoint &p) { translate(p.x(), p.y()); }
    MoRect translated(int dx, int dy) const
    {
        MoRect r(*this);
        r.translate(dx, dy);
        return r;
    }
    MoRect translated(const MoPoint &p) const { return translated(p.x(), p.y()); }
    void adjust(int dx1, int dy1, int dx2, int dy2)
    {
        m_x1 += dx1;
        m_y1 += dy1;
        m_x2 += dx2;
        m_y2 += dy2;
    }
    MoRect adjusted(int dx1, int dy1, int dx2, int dy2) const
    {
        MoRect r(*this);
        r.adjust(dx1, dy1, dx2, dy2);
        return r;
    }
    MoRect marginsAdded(const MoMargins &m) const
    {
        return adjusted(-m.left(), -m.top(), m.right(), m.bottom());
    }
    MoRect marginsRemoved(const MoMargins &m) const
    {
        return adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    }
    // Both x values swapped when the width is negative, likewise y.
    MoRect normalized() const;

    bool contains(int x, int y, bool proper = false) const;
    bool contains(const MoPoint &p, bool proper = false) const { return contains(p.x(), p.y(), proper); }
    bool contains(const MoRect &r, bool proper = false) const;
    MoRect united(const MoRect &r) const;
    MoRect intersected(const MoRect &r) const;
    bool intersects(const MoRect &r) const { return !intersected(r).isNull(); }

    MoRect &operator|=(const MoRect &r) { return *this = united(r); }
    MoRect &operator&=(const MoRect &r) { return *this = intersected(r); }
    MoRect operator|(const MoRect &r) const { return united(r); }
    MoRect operator&(const MoRect &r) const { return intersected(r); }

    friend constexpr bool operator==(const MoRect &a, const MoRect &b)
    {
        return a.m_x1 == b.m_x1 && a.m_y1 == b.m_y1 && a.m_x2 == b.m_x2 && a.m_y2 == b.m_y2;
    }
    friend constexpr bool operator!=(const MoRect &a, const MoRect &b) { return !(a == b); }

private:
    int m_x1 = 0;
    int m_y1 = 0;
    int m_x2 = -1;
    int m_y2 = -1;
};
