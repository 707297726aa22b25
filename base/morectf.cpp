#include "base/morectf.h"

#include <algorithm>

MoRectF MoRectF::normalized() const
{
    MoRectF r(*this);
    if (r.m_w < 0) {
        r.m_x += r.m_w;
        r.m_w = -r.m_w;
    }
    if (r.m_h < 0) {
        r.m_y += r.m_h;
        r.m_h = -r.m_h;
    }
    return r;
}

bool MoRectF::contains(double px, double py) const
{
    const MoRectF n = normalized();
    return n.left() <= px && px <= n.right() && n.top() <= py && py <= n.bottom();
}

bool MoRectF::contains(const MoRectF &r) const
{
    if (isNull() || r.isNull())
        return false;
    return contains(r.m_x, r.m_y) && contains(r.m_x + r.m_w, r.m_y) &&
           contains(r.m_x, r.m_y + r.m_h) && contains(r.m_x + r.m_w, r.m_y + r.m_h);
}

MoRectF MoRectF::united(const MoRectF &other) const
{
    if (isNull())
        return other;
    if (other.isNull())
        return *this;
    const MoRectF a = normalized();
    const MoRectF b = other.normalized();
    const double x = std::min(a.left(), b.left());
    const double y = std::min(a.top(), b.top());
    return MoRectF(x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y);
}

MoRectF MoRectF::intersected(const MoRectF &other) const
{
    if (isNull() || other.isNull())
        return MoRectF();
    const MoRectF a = normalized();
    const MoRectF b = other.normalized();
    if (a.left() > b.right() || a.right() < b.left() || a.top() > b.bottom() || a.bottom() < b.top())
        return MoRectF();
    const double x = std::max(a.left(), b.left());
    const double y = std::max(a.top(), b.top());
    return MoRectF(x, y, std::min(a.right(), b.right()) - x, std::min(a.bottom(), b.bottom()) - y);
}

MoRect MoRectF::toRect() const
{
    return MoRect(moRound(m_x), moRound(m_y), moRound(m_w), moRound(m_h));
}

MoRect MoRectF::toAlignedRect() const
{
    const int left = static_cast<int>(std::floor(m_x));
    const int top = static_cast<int>(std::floor(m_y));
    return MoRect(left, top, static_cast<int>(std::ceil(m_x + m_w)) - left,
                  static_cast<int>(std::ceil(m_y + m_h)) - top);
}
