#include "toolkit/core/motransform.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

MoTransform matrix(double m11, double m12, double m13, double m21, double m22, double m23, double dx,
                   double dy, double m33)
{
    MoTransform t;
    t.setMatrix(m11, m12, m13, m21, m22, m23, dx, dy, m33);
    return t;
}

MoTransform affine(double m11, double m12, double m21, double m22, double dx, double dy)
{
    return matrix(m11, m12, 0, m21, m22, 0, dx, dy, 1);
}

MoTransform scaling(double sx, double sy)
{
    return MoTransform().scale(sx, sy);
}

MoTransform rotation(double degrees)
{
    const double a = degrees * 3.14159265358979323846 / 180.0;
    return affine(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
}

// One of each kind, with translations so that every term takes part.
std::vector<MoTransform> samples()
{
    return {MoTransform(),
            MoTransform::fromTranslate(3, -4),
            affine(2, 0, 0, -0.5, 7, 1),
            affine(0.6, 0.8, -0.8, 0.6, -2, 5),
            affine(1, 0.5, 0.25, 1.5, 3, 3),
            matrix(1.5, 0.2, 0.001, -0.3, 0.9, 0.002, 4, -6, 1.1)};
}

struct Matrix3
{
    double m[3][3];
};

Matrix3 toMatrix(const MoTransform &t)
{
    return {{{t.m11(), t.m12(), t.m13()}, {t.m21(), t.m22(), t.m23()}, {t.dx(), t.dy(), t.m33()}}};
}

Matrix3 multiply(const Matrix3 &a, const Matrix3 &b)
{
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

void expectMatrixNear(const Matrix3 &actual, const Matrix3 &expected, double tolerance = 1e-12)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "row " << i << " column " << j;
}

void expectPointNear(const MoPointF &actual, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), x, tolerance);
    EXPECT_NEAR(actual.y(), y, tolerance);
}

} // namespace

TEST(Transform, TypeAfterEachOperation)
{
    struct Case
    {
        const char *what;
        MoTransform transform;
        MoTransform::TransformationType type;
    };
    const Case cases[] = {
        {"identity", MoTransform(), MoTransform::TxNone},
        {"fromTranslate(0, 0)", MoTransform::fromTranslate(0, 0), MoTransform::TxNone},
        {"fromTranslate(0, 5)", MoTransform::fromTranslate(0, 5), MoTransform::TxTranslate},
        {"translate", MoTransform().translate(1, 0), MoTransform::TxTranslate},
        {"translate there and back", MoTransform().translate(5, 2).translate(-5, -2), MoTransform::TxNone},
        {"scale(2, 3)", scaling(2, 3), MoTransform::TxScale},
        {"scale and back", scaling(2, 4).scale(0.5, 0.25), MoTransform::TxNone},
        {"scaled translation", MoTransform::fromTranslate(1, 1).scale(2, 2), MoTransform::TxScale},
        {"rotation by 90", affine(0, 1, -1, 0, 0, 0), MoTransform::TxRotate},
        {"rotation by 30", rotation(30), MoTransform::TxRotate},
        {"shear", affine(1, 0.5, 0, 1, 0, 0), MoTransform::TxShear},
        {"projection", matrix(1, 0, 0.001, 0, 1, 0, 0, 0, 1), MoTransform::TxProject},
        {"m33 of 2", matrix(1, 0, 0, 0, 1, 0, 0, 0, 2), MoTransform::TxProject},
        {"setMatrix of the identity", matrix(1, 0, 0, 0, 1, 0, 0, 0, 1), MoTransform::TxNone},
        {"terms within 1e-12", matrix(1 + 1e-13, 1e-13, 1e-13, 0, 1, 0, 1e-13, 0, 1), MoTransform::TxNone},
        {"setMatrix of a translation", matrix(1, 0, 0, 0, 1, 0, 0, 2, 1), MoTransform::TxTranslate},
        {"rotation times its inverse", rotation(90) * rotation(-90), MoTransform::TxNone},
        {"two translations", MoTransform::fromTranslate(1, 2) * MoTransform::fromTranslate(3, 4),
         MoTransform::TxTranslate},
        {"scale times shear", scaling(2, 2) * affine(1, 0.5, 0, 1, 0, 0), MoTransform::TxShear},
        {"translated rotation", rotation(10).translate(1, 1), MoTransform::TxRotate},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.transform.type(), c.type) << c.what;

    MoTransform t = matrix(1, 0, 0.5, 0, 1, 0, 0, 0, 1);
    t.reset();
    EXPECT_EQ(t.type(), MoTransform::TxNone);
    EXPECT_EQ(t.m13(), 0.0);
}

TEST(Transform, SetTranslationTracksTheType)
{
    MoTransform t;
    t.setTranslation(0, 0);
    EXPECT_EQ(t.type(), MoTransform::TxNone);
    t.setTranslation(4, 0);
    EXPECT_EQ(t.type(), MoTransform::TxTranslate);
    t.setTranslation(0, 0);
    EXPECT_EQ(t.type(), MoTransform::TxNone);

    MoTransform s = scaling(2, 2);
    s.setTranslation(5, 6);
    EXPECT_EQ(s.type(), MoTransform::TxScale);
    EXPECT_EQ(s.map(MoPointF(1, 1)), MoPointF(7, 8));
}

TEST(Transform, ScaleByOneAndTranslateByZeroChangeNothing)
{
    for (const MoTransform &base : samples()) {
        MoTransform t = base;
        t.scale(1, 1).translate(0, 0);
        expectMatrixNear(toMatrix(t), toMatrix(base), 0.0);
        EXPECT_EQ(t.type(), base.type());
    }
    const MoTransform s = scaling(2, 3);
    EXPECT_EQ(s.m11(), 2.0);
    EXPECT_EQ(s.m22(), 3.0);
}

// translate and scale apply before the existing transform, whatever its kind.
TEST(Transform, TranslateAndScaleMatchTheMatrixProduct)
{
    for (const MoTransform &base : samples()) {
        MoTransform translated = base;
        translated.translate(2.5, -1.5);
        expectMatrixNear(toMatrix(translated),
                         multiply(toMatrix(MoTransform::fromTranslate(2.5, -1.5)), toMatrix(base)));

        MoTransform scaled = base;
        scaled.scale(3, -0.5);
        expectMatrixNear(toMatrix(scaled), multiply(toMatrix(matrix(3, 0, 0, 0, -0.5, 0, 0, 0, 1)), toMatrix(base)));
    }
}

TEST(Transform, ProductOfEveryPairOfKinds)
{
    const std::vector<MoTransform> all = samples();
    const MoPointF points[] = {MoPointF(0, 0), MoPointF(1, 2), MoPointF(-3.5, 7)};
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = 0; j < all.size(); ++j) {
            SCOPED_TRACE(testing::Message() << "pair " << i << ", " << j);
            const MoTransform product = all[i] * all[j];
            expectMatrixNear(toMatrix(product), multiply(toMatrix(all[i]), toMatrix(all[j])));
            MoTransform inPlace = all[i];
            inPlace *= all[j];
            expectMatrixNear(toMatrix(inPlace), toMatrix(product), 0.0);
            // this applied first
            for (const MoPointF &p : points) {
                const MoPointF expected = all[j].map(all[i].map(p));
                expectPointNear(product.map(p), expected.x(), expected.y());
            }
        }
    }
}

TEST(Transform, ProductWithTheIdentityReturnsTheOtherOperand)
{
    for (const MoTransform &t : samples()) {
        const MoTransform left = MoTransform() * t;
        const MoTransform right = t * MoTransform();
        expectMatrixNear(toMatrix(left), toMatrix(t), 0.0);
        expectMatrixNear(toMatrix(right), toMatrix(t), 0.0);
        EXPECT_EQ(left.type(), t.type());
        EXPECT_EQ(right.type(), t.type());
    }
}

TEST(Transform, MapsKnownPoints)
{
    struct Case
    {
        const char *what;
        MoTransform transform;
        MoPointF from;
        MoPointF to;
    };
    const Case cases[] = {
        {"identity", MoTransform(), MoPointF(3, 4), MoPointF(3, 4)},
        {"translation", MoTransform::fromTranslate(10, 20), MoPointF(1, 2), MoPointF(11, 22)},
        {"scale", affine(2, 0, 0, 3, 1, 1), MoPointF(1, 2), MoPointF(3, 7)},
        {"rotation by 90", affine(0, 1, -1, 0, 0, 0), MoPointF(1, 0), MoPointF(0, 1)},
        {"rotation by 90, y axis", affine(0, 1, -1, 0, 0, 0), MoPointF(0, 1), MoPointF(-1, 0)},
        {"shear", affine(1, 0, 0.5, 1, 0, 0), MoPointF(2, 2), MoPointF(3, 2)},
        {"projection", matrix(1, 0, 0.5, 0, 1, 0, 0, 0, 1), MoPointF(2, 4), MoPointF(1, 2)},
        {"projection with m33", matrix(1, 0, 0, 0, 1, 0, 0, 0, 2), MoPointF(2, 4), MoPointF(1, 2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        expectPointNear(c.transform.map(c.from), c.to.x(), c.to.y());
    }
}

TEST(Transform, IntegerMapRoundsHalvesUp)
{
    const MoTransform half = scaling(0.5, 0.5);
    EXPECT_EQ(half.map(MoPoint(1, 1)), MoPoint(1, 1));
    EXPECT_EQ(half.map(MoPoint(-1, -1)), MoPoint(0, 0));
    EXPECT_EQ(half.map(MoPoint(-3, 5)), MoPoint(-1, 3));
    EXPECT_EQ(MoTransform::fromTranslate(0.4, -0.6).map(MoPoint(2, 2)), MoPoint(2, 1));
}

TEST(Transform, IntegerMapOutsideTheIntRangeIsClamped)
{
    EXPECT_EQ(MoTransform::fromTranslate(1e300, -1e300).map(MoPoint(1, 1)), MoPoint(INT_MAX, INT_MIN));
    EXPECT_EQ(scaling(1e10, 1e10).map(MoPoint(-1, 1)), MoPoint(INT_MIN, INT_MAX));
}

// A point on the projection plane (divisor 0) stays finite instead of becoming infinite.
TEST(Transform, PointOnTheProjectionPlaneStaysFinite)
{
    const MoTransform t = matrix(1, 0, -1, 0, 1, 0, 0, 0, 1);
    const MoPointF p = t.map(MoPointF(1, 2));
    EXPECT_TRUE(std::isfinite(p.x()));
    EXPECT_TRUE(std::isfinite(p.y()));
    expectPointNear(p, 1e6, 2e6, 1e-3);
    EXPECT_EQ(t.map(MoPoint(1, 2)), MoPoint(1000000, 2000000));
    // Just behind the plane keeps its side.
    expectPointNear(t.map(MoPointF(1 + 1e-9, 0)), -1e6, 0, 1);
    // Divisors of ordinary size are untouched.
    expectPointNear(t.map(MoPointF(3, 0)), -1.5, 0);
}

TEST(Transform, MapRect)
{
    struct Case
    {
        const char *what;
        MoTransform transform;
        MoRectF from;
        MoRectF to;
    };
    const Case cases[] = {
        {"identity", MoTransform(), MoRectF(1, 2, 3, 4), MoRectF(1, 2, 3, 4)},
        {"translation", MoTransform::fromTranslate(-1, 5), MoRectF(1, 2, 3, 4), MoRectF(0, 7, 3, 4)},
        {"scale", affine(2, 0, 0, 3, 1, 1), MoRectF(1, 2, 3, 4), MoRectF(3, 7, 6, 12)},
        {"mirrored scale", scaling(-1, 1), MoRectF(10, 0, 5, 5), MoRectF(-15, 0, 5, 5)},
        {"mirrored vertically", affine(1, 0, 0, -2, 0, 1), MoRectF(0, 1, 2, 3), MoRectF(0, -7, 2, 6)},
        {"rotation by 90", affine(0, 1, -1, 0, 0, 0), MoRectF(1, 2, 3, 4), MoRectF(-6, 1, 4, 3)},
        {"rotation by 45", rotation(45), MoRectF(0, 0, 1, 1),
         MoRectF(-std::sqrt(0.5), 0, 2 * std::sqrt(0.5), 2 * std::sqrt(0.5))},
        {"projection", matrix(1, 0, 0.5, 0, 1, 0, 0, 0, 1), MoRectF(0, 0, 2, 2), MoRectF(0, 0, 1, 2)},
        {"behind the projection plane", matrix(1, 0, -1, 0, 1, 0, 0, 0, 1), MoRectF(0, 0, 2, 2),
         MoRectF(0, 0, 0, 0)},
        {"touching the near plane", matrix(1, 0, -1, 0, 1, 0, 0, 0, 1), MoRectF(0, 0, 1, 1), MoRectF(0, 0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const MoRectF r = c.transform.mapRect(c.from);
        EXPECT_NEAR(r.x(), c.to.x(), 1e-9);
        EXPECT_NEAR(r.y(), c.to.y(), 1e-9);
        EXPECT_NEAR(r.width(), c.to.width(), 1e-9);
        EXPECT_NEAR(r.height(), c.to.height(), 1e-9);
    }
}

TEST(Transform, InversionRoundTrips)
{
    const MoPointF points[] = {MoPointF(0, 0), MoPointF(1, -2), MoPointF(12.5, 3)};
    for (const MoTransform &t : samples()) {
        SCOPED_TRACE(testing::Message() << "type " << t.type());
        bool invertible = false;
        const MoTransform inverse = t.inverted(&invertible);
        EXPECT_TRUE(invertible);
        EXPECT_EQ(inverse.type(), t.type());
        const Matrix3 identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        // The projective inverse is only defined up to a factor.
        Matrix3 product = toMatrix(t * inverse);
        const double w = product.m[2][2];
        for (auto &row : product.m)
            for (double &v : row)
                v /= w;
        expectMatrixNear(product, identity, 1e-12);
        for (const MoPointF &p : points) {
            const MoPointF back = inverse.map(t.map(p));
            expectPointNear(back, p.x(), p.y());
        }
    }
}

TEST(Transform, SingularTransformsAreNotInvertible)
{
    struct Case
    {
        const char *what;
        MoTransform transform;
        bool invertible;
    };
    const Case cases[] = {
        {"scale of 1e-13", affine(1e-13, 0, 0, 1, 5, 5), false},
        {"scale of zero height", scaling(2, 0), false},
        {"scale of 1e-11", scaling(1e-11, 1), true},
        {"shear with determinant 0", affine(1, 1, 1, 1, 0, 0), false},
        // The affine case tests its determinant exactly.
        {"shear with determinant 1e-13", affine(1e-13, 0.5, 0, 1, 0, 0), true},
        {"singular projection", matrix(1, 2, 0.5, 2, 4, 1, 0, 0, 1), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool invertible = !c.invertible;
        const MoTransform inverse = c.transform.inverted(&invertible);
        EXPECT_EQ(invertible, c.invertible);
        if (!c.invertible) {
            EXPECT_EQ(inverse.type(), MoTransform::TxNone);
            expectMatrixNear(toMatrix(inverse), toMatrix(MoTransform()), 0.0);
        }
    }
    const MoTransform tiny = affine(1e-13, 0.5, 0, 1, 0, 0).inverted();
    EXPECT_NEAR(tiny.m11(), 1e13, 1e3);
    EXPECT_NEAR(tiny.m12(), -0.5e13, 1e3);
}

TEST(Transform, DeterminantAndAdjoint)
{
    const MoTransform t = matrix(2, 0.5, 0.1, -1, 3, 0.2, 4, 5, 1.5);
    const Matrix3 m = toMatrix(t);
    const double expected = m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
                            m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
                            m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
    EXPECT_NEAR(t.determinant(), expected, 1e-12);
    EXPECT_EQ(MoTransform().determinant(), 1.0);

    const double d = t.determinant();
    const Matrix3 scaledIdentity = {{{d, 0, 0}, {0, d, 0}, {0, 0, d}}};
    expectMatrixNear(multiply(m, toMatrix(t.adjoint())), scaledIdentity);
    EXPECT_EQ(t.adjoint().type(), MoTransform::TxProject);
}

TEST(Transform, MultiplyAndDivideByAFactor)
{
    MoTransform t = MoTransform::fromTranslate(2, 3);
    t *= 1.0;
    EXPECT_EQ(t.m33(), 1.0);
    t *= 2.0;
    const double expected[] = {2, 0, 0, 0, 2, 0, 4, 6, 2};
    const double actual[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.dx(), t.dy(), t.m33()};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(actual[i], expected[i]) << i;
    // Only a projective transform looks at m33; this one is now a scale.
    EXPECT_EQ(t.type(), MoTransform::TxScale);
    EXPECT_EQ(t.map(MoPointF(1, 1)), MoPointF(6, 8));

    MoTransform u = t;
    u /= 0.0;
    expectMatrixNear(toMatrix(u), toMatrix(t), 0.0);
    u /= 2.0;
    expectMatrixNear(toMatrix(u), toMatrix(MoTransform::fromTranslate(2, 3)), 0.0);

    // A projective matrix maps the same points after scaling all its terms.
    const MoTransform p = matrix(1.5, 0.2, 0.001, -0.3, 0.9, 0.002, 4, -6, 1.1);
    MoTransform q = p;
    q *= 3.0;
    const MoPointF a = p.map(MoPointF(10, 20));
    expectPointNear(q.map(MoPointF(10, 20)), a.x(), a.y());
}
