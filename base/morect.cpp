#include "base/morect.h"

#include <algorithm>
#include <utility>

MoRect MoRect::normalized() const
{
    MoRect r(*this);
    if (r.m_x2 - r.m_x1 + 1 < 0)
        std::swap(r.m_x1, r.m_x2);
    if (r.m_y2 - r.m_y1 + 1 < 0)
        std::swap(r.m_y1, r.m_y2);
    return r;
}

bool MoRect::contains(int x, int y, bool proper) const
{
    int l = m_x1, r = m_x2, t = m_y1, b = m_y2;
    if (r < l - 1)
        std::swap(l, r);
    if (b < t - 1)
        std::swap(t, b);
    if (proper)
        return l < x && x < r && t < y && y < b;
    return l <= x && x <= r && t <= y && y <= b;
}

bool MoRect::contains(const MoRect &r, bool proper) const
{
    if (isNull() || r.isNull())
        return false;
    return contains(r.m_x1, r.m_y1, proper) && contains(r.m_x2, r.m_y1, proper) &&
           contains(r.m_x1, r.m_y2, proper) && contains(r.m_x2, r.m_y2, proper);
}

MoRect MoRect::united(const MoRect &other) const
{
    if (isNull())
        return other;
    if (other.isNull())
        return *this;
    const MoRect a = normalized();
    const MoRect b = other.normalized();
    MoRect u;
    u.setCoords(std::min(a.m_x1, b.m_x1), std::min(a.m_y1, b.m_y1), std::max(a.m_x2, b.m_x2),
                std::max(a.m_y2, b.m_y2));
    return u;
}

MoRect MoRect::intersected(const MoRect &other) const
{
    if (isNull() || other.isNull())
        return MoRect();
    const MoRect a = normalized();
    const MoRect b = other.normalized();
    if (b.m_x2 < a.m_x1 || a.m_x2 < b.m_x1 || b.m_y2 < a.m_y1 || a.m_y2 < b.m_y1)
        return MoRect();
    MoRect i;
    i.setCoords(std::max(a.m_x1, b.m_x1), std::max(a.m_y1, b.m_y1), std::min(a.m_x2, b.m_x2),
                std::min(a.m_y2, b.m_y2));
    return i;
}
