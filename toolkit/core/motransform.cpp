#include "toolkit/core/motransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

bool fuzzyIsNull(double v)
{
    return std::fabs(v) <= 1e-12;
}

// Projective divisors this close to 0 would give infinities (or overflow the integer
// form); they are kept at this distance from the projection plane, on their own side.
constexpr double NearClip = 1e-6;

double clampDivisor(double w)
{
    if (std::fabs(w) >= NearClip)
        return w;
    return w < 0.0 ? -NearClip : NearClip;
}

int roundToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return moRound(v);
}

} // namespace

MoTransform::MoTransform() : m_type(TxNone), m_dirty(TxNone) {}

void MoTransform::reset()
{
    *this = MoTransform();
}

void MoTransform::setMatrix(double m11, double m12, double m13, double m21, double m22, double m23,
                            double dx, double dy, double m33)
{
    m_11 = m11;
    m_12 = m12;
    m_13 = m13;
    m_21 = m21;
    m_22 = m22;
    m_23 = m23;
    m_dx = dx;
    m_dy = dy;
    m_33 = m33;
    m_type = TxNone;
    m_dirty = TxProject;
}

MoTransform MoTransform::fromTranslate(double dx, double dy)
{
    MoTransform t;
    t.m_dx = dx;
    t.m_dy = dy;
    if (dx != 0.0 || dy != 0.0)
        t.m_type = TxTranslate;
    return t;
}

void MoTransform::setTranslation(double dx, double dy)
{
    if (dx == m_dx && dy == m_dy)
        return;
    m_dx = dx;
    m_dy = dy;
    if (m_dirty == TxNone)
        m_dirty = TxTranslate;
}

MoTransform &MoTransform::translate(double tx, double ty)
{
    if (tx == 0.0 && ty == 0.0)
        return *this;
    switch (type()) {
    case TxNone:
        m_dx = tx;
        m_dy = ty;
        break;
    case TxTranslate:
        m_dx += tx;
        m_dy += ty;
        break;
    case TxScale:
        m_dx += tx * m_11;
        m_dy += ty * m_22;
        break;
    case TxProject:
        m_33 += tx * m_13 + ty * m_23;
        [[fallthrough]];
    case TxShear:
    case TxRotate:
        m_dx += tx * m_11 + ty * m_21;
        m_dy += tx * m_12 + ty * m_22;
        break;
    }
    if (m_dirty == TxNone)
        m_dirty = TxTranslate;
    return *this;
}

MoTransform &MoTransform::scale(double sx, double sy)
{
    if (sx == 1.0 && sy == 1.0)
        return *this;
    switch (type()) {
    case TxNone:
    case TxTranslate:
        m_11 = sx;
        m_22 = sy;
        break;
    case TxProject:
        m_13 *= sx;
        m_23 *= sy;
        [[fallthrough]];
    case TxRotate:
    case TxShear:
        m_12 *= sx;
        m_21 *= sy;
        [[fallthrough]];
    case TxScale:
        m_11 *= sx;
        m_22 *= sy;
        break;
    }
    if (m_dirty < TxScale)
        m_dirty = TxScale;
    return *this;
}

MoTransform &MoTransform::operator*=(double factor)
{
    if (factor == 1.0)
        return *this;
    m_11 *= factor;
    m_12 *= factor;
    m_13 *= factor;
    m_21 *= factor;
    m_22 *= factor;
    m_23 *= factor;
    m_dx *= factor;
    m_dy *= factor;
    m_33 *= factor;
    if (m_dirty < TxScale)
        m_dirty = TxScale;
    return *this;
}

MoTransform &MoTransform::operator/=(double divisor)
{
    if (divisor == 0.0)
        return *this;
    return *this *= 1.0 / divisor;
}

MoTransform &MoTransform::operator*=(const MoTransform &o)
{
    const TransformationType otherType = o.type();
    if (otherType == TxNone)
        return *this;
    const TransformationType thisType = type();
    if (thisType == TxNone)
        return *this = o;

    const TransformationType t = std::max(thisType, otherType);
    switch (t) {
    case TxNone:
        break;
    case TxTranslate:
        m_dx += o.m_dx;
        m_dy += o.m_dy;
        break;
    case TxScale:
        m_11 *= o.m_11;
        m_22 *= o.m_22;
        m_dx = m_dx * o.m_11 + o.m_dx;
        m_dy = m_dy * o.m_22 + o.m_dy;
        break;
    case TxRotate:
    case TxShear: {
        const double m11 = m_11 * o.m_11 + m_12 * o.m_21;
        const double m12 = m_11 * o.m_12 + m_12 * o.m_22;
        const double m21 = m_21 * o.m_11 + m_22 * o.m_21;
        const double m22 = m_21 * o.m_12 + m_22 * o.m_22;
        const double dx = m_dx * o.m_11 + m_dy * o.m_21 + o.m_dx;
        const double dy = m_dx * o.m_12 + m_dy * o.m_22 + o.m_dy;
        m_11 = m11;
        m_12 = m12;
        m_21 = m21;
        m_22 = m22;
        m_dx = dx;
        m_dy = dy;
        break;
    }
    case TxProject: {
        const double m11 = m_11 * o.m_11 + m_12 * o.m_21 + m_13 * o.m_dx;
        const double m12 = m_11 * o.m_12 + m_12 * o.m_22 + m_13 * o.m_dy;
        const double m13 = m_11 * o.m_13 + m_12 * o.m_23 + m_13 * o.m_33;
        const double m21 = m_21 * o.m_11 + m_22 * o.m_21 + m_23 * o.m_dx;
        const double m22 = m_21 * o.m_12 + m_22 * o.m_22 + m_23 * o.m_dy;
        const double m23 = m_21 * o.m_13 + m_22 * o.m_23 + m_23 * o.m_33;
        const double dx = m_dx * o.m_11 + m_dy * o.m_21 + m_33 * o.m_dx;
        const double dy = m_dx * o.m_12 + m_dy * o.m_22 + m_33 * o.m_dy;
        const double m33 = m_dx * o.m_13 + m_dy * o.m_23 + m_33 * o.m_33;
        setMatrix(m11, m12, m13, m21, m22, m23, dx, dy, m33);
        break;
    }
    }
    // The product may be simpler than either factor; the next type() finds out.
    m_type = t;
    m_dirty = t;
    return *this;
}

MoTransform MoTransform::operator*(const MoTransform &other) const
{
    MoTransform result(*this);
    result *= other;
    return result;
}

double MoTransform::determinant() const
{
    return m_11 * (m_22 * m_33 - m_23 * m_dy) - m_21 * (m_12 * m_33 - m_13 * m_dy) +
           m_dx * (m_12 * m_23 - m_13 * m_22);
}

MoTransform MoTransform::adjoint() const
{
    MoTransform result;
    result.setMatrix(m_33 * m_22 - m_23 * m_dy, m_dy * m_13 - m_33 * m_12, m_23 * m_12 - m_22 * m_13,
                     m_23 * m_dx - m_33 * m_21, m_33 * m_11 - m_13 * m_dx, m_13 * m_21 - m_23 * m_11,
                     m_dy * m_21 - m_22 * m_dx, m_12 * m_dx - m_dy * m_11, m_22 * m_11 - m_12 * m_21);
    return result;
}

MoTransform MoTransform::inverted(bool *invertible) const
{
    MoTransform result;
    bool ok = true;
    switch (type()) {
    case TxNone:
        break;
    case TxTranslate:
        result.m_dx = -m_dx;
        result.m_dy = -m_dy;
        break;
    case TxScale:
        ok = !fuzzyIsNull(m_11) && !fuzzyIsNull(m_22);
        if (ok) {
            result.m_11 = 1.0 / m_11;
            result.m_22 = 1.0 / m_22;
            result.m_dx = -m_dx * result.m_11;
            result.m_dy = -m_dy * result.m_22;
        }
        break;
    case TxRotate:
    case TxShear: {
        const double d = m_11 * m_22 - m_12 * m_21;
        ok = d != 0.0;
        if (ok) {
            result.m_11 = m_22 / d;
            result.m_12 = -m_12 / d;
            result.m_21 = -m_21 / d;
            result.m_22 = m_11 / d;
            result.m_dx = (m_21 * m_dy - m_22 * m_dx) / d;
            result.m_dy = (m_12 * m_dx - m_11 * m_dy) / d;
        }
        break;
    }
    case TxProject: {
        const double det = determinant();
        ok = !fuzzyIsNull(det);
        if (ok)
            result = adjoint() /= det;
        break;
    }
    }
    if (ok) {
        result.m_type = m_type;
        result.m_dirty = m_dirty;
    }
    if (invertible)
        *invertible = ok;
    return result;
}

void MoTransform::mapPoint(double x, double y, double *tx, double *ty, TransformationType t) const
{
    switch (t) {
    case TxNone:
        *tx = x;
        *ty = y;
        break;
    case TxTranslate:
        *tx = x + m_dx;
        *ty = y + m_dy;
        break;
    case TxScale:
        *tx = m_11 * x + m_dx;
        *ty = m_22 * y + m_dy;
        break;
    case TxRotate:
    case TxShear:
    case TxProject:
        *tx = m_11 * x + m_21 * y + m_dx;
        *ty = m_12 * x + m_22 * y + m_dy;
        if (t == TxProject) {
            const double w = 1.0 / clampDivisor(m_13 * x + m_23 * y + m_33);
            *tx *= w;
            *ty *= w;
        }
        break;
    }
}

MoPoint MoTransform::map(const MoPoint &point) const
{
    double x = 0.0;
    double y = 0.0;
    mapPoint(point.x(), point.y(), &x, &y, type());
    return MoPoint(roundToInt(x), roundToInt(y));
}

MoPointF MoTransform::map(const MoPointF &point) const
{
    double x = 0.0;
    double y = 0.0;
    mapPoint(point.x(), point.y(), &x, &y, type());
    return MoPointF(x, y);
}

MoRectF MoTransform::mapRect(const MoRectF &rect) const
{
    const TransformationType t = type();
    if (t <= TxTranslate)
        return rect.translated(m_dx, m_dy);

    if (t == TxScale) {
        double x = m_11 * rect.x() + m_dx;
        double y = m_22 * rect.y() + m_dy;
        double w = m_11 * rect.width();
        double h = m_22 * rect.height();
        if (w < 0.0) {
            w = -w;
            x -= w;
        }
        if (h < 0.0) {
            h = -h;
            y -= h;
        }
        return MoRectF(x, y, w, h);
    }

    const double left = rect.x();
    const double top = rect.y();
    const double right = rect.x() + rect.width();
    const double bottom = rect.y() + rect.height();
    // Part of the rectangle at or behind the projection plane has no bounded image.
    if (t == TxProject &&
        m_33 + std::min(m_13 * left, m_13 * right) + std::min(m_23 * top, m_23 * bottom) < NearClip)
        return MoRectF(0.0, 0.0, 0.0, 0.0);

    const double corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    double xs[4];
    double ys[4];
    for (int i = 0; i < 4; ++i)
        mapPoint(corners[i][0], corners[i][1], &xs[i], &ys[i], t);
    const double minX = *std::min_element(xs, xs + 4);
    const double maxX = *std::max_element(xs, xs + 4);
    const double minY = *std::min_element(ys, ys + 4);
    const double maxY = *std::max_element(ys, ys + 4);
    return MoRectF(minX, minY, maxX - minX, maxY - minY);
}

MoTransform::TransformationType MoTransform::type() const
{
    if (m_dirty == TxNone || m_dirty < m_type)
        return static_cast<TransformationType>(m_type);

    switch (m_dirty) {
    case TxProject:
        if (!fuzzyIsNull(m_13) || !fuzzyIsNull(m_23) || !fuzzyIsNull(m_33 - 1.0)) {
            m_type = TxProject;
            break;
        }
        [[fallthrough]];
    case TxShear:
    case TxRotate:
        if (!fuzzyIsNull(m_12) || !fuzzyIsNull(m_21)) {
            m_type = fuzzyIsNull(m_11 * m_12 + m_21 * m_22) ? TxRotate : TxShear;
            break;
        }
        [[fallthrough]];
    case TxScale:
        if (!fuzzyIsNull(m_11 - 1.0) || !fuzzyIsNull(m_22 - 1.0)) {
            m_type = TxScale;
            break;
        }
        [[fallthrough]];
    case TxTranslate:
        if (!fuzzyIsNull(m_dx) || !fuzzyIsNull(m_dy)) {
            m_type = TxTranslate;
            break;
        }
        [[fallthrough]];
    default:
        m_type = TxNone;
        break;
    }
    m_dirty = TxNone;
    return static_cast<TransformationType>(m_type);
}
