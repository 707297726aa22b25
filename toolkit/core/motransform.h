#pragma once

#include "base/mopoint.h"
#include "base/mopointf.h"
#include "base/morectf.h"

// 2-D transform: a 3 x 3 matrix applied to the row vector (x, y, 1) from the left.
// Row 1 is (m11, m12, m13), row 2 (m21, m22, m23), row 3 (dx, dy, m33). The most
// general kind of matrix held is tracked so that the common cases stay cheap: every
// operation picks its arithmetic by type(), which is recomputed lazily when an
// operation may have changed it (the dirty kind).
class MoTransform
{
public:
    enum TransformationType {
        TxNone = 0x00,
        TxTranslate = 0x01,
        TxScale = 0x02,
        TxRotate = 0x04,
        TxShear = 0x08,
        TxProject = 0x10
    };

    MoTransform();

    void reset();
    void setMatrix(double m11, double m12, double m13, double m21, double m22, double m23, double dx,
                   double dy, double m33);
    static MoTransform fromTranslate(double dx, double dy);
    void setTranslation(double dx, double dy);

    MoTransform &translate(double tx, double ty);
    MoTransform &scale(double sx, double sy);
    MoTransform &operator*=(double factor);
    MoTransform &operator/=(double divisor);
    MoTransform &operator*=(const MoTransform &other);
    MoTransform operator*(const MoTransform &other) const;

    double determinant() const;
    MoTransform adjoint() const;
    MoTransform inverted(bool *invertible = nullptr) const;

    // Integer points are mapped in doubles and rounded with moRound, clamped to the int range.
    MoPoint map(const MoPoint &point) const;
    MoPointF map(const MoPointF &point) const;
    // Bounding rectangle of the mapped rectangle.
    MoRectF mapRect(const MoRectF &rect) const;

    TransformationType type() const;
    bool isIdentity() const { return type() == TxNone; }

    double m11() const { return m_11; }
    double m12() const { return m_12; }
    double m13() const { return m_13; }
    double m21() const { return m_21; }
    double m22() const { return m_22; }
    double m23() const { return m_23; }
    double dx() const { return m_dx; }
    double dy() const { return m_dy; }
    double m33() const { return m_33; }

private:
    void mapPoint(double x, double y, double *tx, double *ty, TransformationType t) const;

    double m_11 = 1.0;
    double m_12 = 0.0;
    double m_21 = 0.0;
    double m_22 = 1.0;
    double m_dx = 0.0;
    double m_dy = 0.0;
    double m_13 = 0.0;
    double m_23 = 0.0;
    double m_33 = 1.0;
    mutable unsigned int m_type : 5;
    mutable unsigned int m_dirty : 5;
};
