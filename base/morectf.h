#pragma once

#include "base/mopointf.h"
#include "base/morect.h"
#include "base/mosizef.h"

// Floating rectangle: x, y, width, height. Width and height may be negative; the rect
// then extends to the left or upwards. Null when both extents are within 1e-12 of 0.
class MoRectF
{
public:
    constexpr MoRectF() = default;
    constexpr MoRectF(double x, double y, double width, double height)
        : m_x(x), m_y(y), m_w(width), m_h(height)
    {
    }
    constexpr MoRectF(const MoPointF &topLeft, const MoSizeF &size)
        : MoRectF(topLeft.x(), topLeft.y(), size.width(), size.height())
    {
    }
    constexpr MoRectF(const MoPointF &topLeft, const MoPointF &bottomRight)
        : MoRectF(topLeft.x(), topLeft.y(), bottomRight.x() - topLeft.x(),
                  bottomRight.y() - topLeft.y())
    {
    }
    constexpr MoRectF(const MoRect &r) : MoRectF(r.left(), r.top(), r.width(), r.height()) {}

    bool isNull() const { return std::fabs(m_w) <= 1e-12 && std::fabs(m_h) <= 1e-12; }
    constexpr bool isEmpty() const { return m_w <= 0.0 || m_h <= 0.0; }
    constexpr bool isValid() const { return m_w > 0.0 && m_h > 0.0; }

    constexpr double x() const { return m_x; }
    constexpr double y() const { return m_y; }
    constexpr double width() const { return m_w; }
    constexpr double height() const { return m_h; }
    constexpr double left() const { return m_x; }
    constexpr double top() const { return m_y; }
    constexpr double right() const { return m_x + m_w; }
    constexpr double bottom() const { return m_y + m_h; }
    constexpr MoSizeF size() const { return MoSizeF(m_w, m_h); }
    constexpr MoPointF topLeft() const { return MoPointF(m_x, m_y); }
    constexpr MoPointF topRight() const { return MoPointF(m_x + m_w, m_y); }
    constexpr MoPointF bottomLeft() const { return MoPointF(m_x, m_y + m_h); }
    constexpr MoPointF bottomRight() const { return MoPointF(m_x + m_w, m_y + m_h); }
    constexpr MoPointF center() const { return MoPointF(m_x + m_w / 2, m_y + m_h / 2); }

    void setX(double v) { m_x = v; }
    void setY(double v) { m_y = v; }
    void setWidth(double v) { m_w = v; }
    void setHeight(double v) { m_h = v; }
    void setSize(const MoSizeF &s)
    {
        m_w = s.width();
        m_h = s.height();
    }
    void setRect(double x, double y, double width, double height) { *this = MoRectF(x, y, width, height); }
    void moveTo(double x, double y)
    {
        m_x = x;
        m_y = y;
    }
    void moveTo(const MoPointF &p) { moveTo(p.x(), p.y()); }
    void translate(double dx, double dy)
    {
        m_x += dx;
        m_y += dy;
    }
    void translate(const MoPointF &p) { translate(p.x(), p.y()); }
    MoRectF translated(double dx, double dy) const { return MoRectF(m_x + dx, m_y + dy, m_w, m_h); }
    MoRectF translated(const MoPointF &p) const { return translated(p.x(), p.y()); }
    void adjust(double dx1, double dy1, double dx2, double dy2) { *this = adjusted(dx1, dy1, dx2, dy2); }
    MoRectF adjusted(double dx1, double dy1, double dx2, double dy2) const
    {
        return MoRectF(m_x + dx1, m_y + dy1, m_w + dx2 - dx1, m_h + dy2 - dy1);
    }
    // Positive width and height, the same area.
    MoRectF normalized() const;

    bool contains(double x, double y) const;
    bool contains(const MoPointF &p) const { return contains(p.x(), p.y()); }
    bool contains(const MoRectF &r) const;
    MoRectF united(const MoRectF &r) const;
    MoRectF intersected(const MoRectF &r) const;
    bool intersects(const MoRectF &r) const { return !intersected(r).isNull(); }
    MoRect toRect() const;
    MoRect toAlignedRect() const;

    MoRectF &operator|=(const MoRectF &r) { return *this = united(r); }
    MoRectF &operator&=(const MoRectF &r) { return *this = intersected(r); }
    MoRectF operator|(const MoRectF &r) const { return united(r); }
    MoRectF operator&(const MoRectF &r) const { return intersected(r); }

    friend bool operator==(const MoRectF &a, const MoRectF &b)
    {
        return std::fabs(a.m_x - b.m_x) <= 1e-12 && std::fabs(a.m_y - b.m_y) <= 1e-12 &&
               std::fabs(a.m_w - b.m_w) <= 1e-12 && std::fabs(a.m_h - b.m_h) <= 1e-12;
    }
    friend bool operator!=(const MoRectF &a, const MoRectF &b) { return !(a == b); }

private:
    double m_x = 0.0;
    double m_y = 0.0;
    double m_w = 0.0;
    double m_h = 0.0;
};
