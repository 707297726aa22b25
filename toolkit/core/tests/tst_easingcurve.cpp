#include "toolkit/core/moeasingcurve.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

bool isComputed(int type)
{
    return type >= MoEasingCurve::InQuad && type <= MoEasingCurve::OutInQuad;
}

} // namespace

TEST(EasingCurve, ComputedCurvesAtKnownPoints)
{
    struct Case
    {
        MoEasingCurve::Type type;
        double values[5]; // at 0, 0.25, 0.5, 0.75, 1
    };
    const Case cases[] = {
        {MoEasingCurve::Linear, {0, 0.25, 0.5, 0.75, 1}},
        {MoEasingCurve::InQuad, {0, 0.0625, 0.25, 0.5625, 1}},
        {MoEasingCurve::OutQuad, {0, 0.4375, 0.75, 0.9375, 1}},
        {MoEasingCurve::InOutQuad, {0, 0.125, 0.5, 0.875, 1}},
        {MoEasingCurve::OutInQuad, {0, 0.375, 0.5, 0.625, 1}},
    };
    const double progress[] = {0, 0.25, 0.5, 0.75, 1};
    for (const Case &c : cases) {
        const MoEasingCurve curve(c.type);
        EXPECT_EQ(curve.type(), c.type);
        EXPECT_EQ(curve.params(), nullptr);
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(curve.valueForProgress(progress[i]), c.values[i])
                << "type " << c.type << " at " << progress[i];
        // Clamped before evaluation.
        EXPECT_EQ(curve.valueForProgress(-0.5), 0.0) << "type " << c.type;
        EXPECT_EQ(curve.valueForProgress(1.5), 1.0) << "type " << c.type;
        EXPECT_EQ(curve.valueForProgress(-1e300), 0.0) << "type " << c.type;
    }
}

TEST(EasingCurve, EveryOtherCodePassesTheProgressThrough)
{
    for (int type = -2; type <= 50; ++type) {
        if (isComputed(type))
            continue;
        const MoEasingCurve curve{MoEasingCurve::Type(type)};
        EXPECT_EQ(curve.type(), type);
        for (double p : {0.0, 0.3, 0.5, 0.9, 1.0})
            EXPECT_EQ(curve.valueForProgress(p), p) << "type " << type;
        EXPECT_EQ(curve.valueForProgress(-0.5), 0.0) << "type " << type;
        EXPECT_EQ(curve.valueForProgress(2.0), 1.0) << "type " << type;
    }
    EXPECT_EQ(MoEasingCurve(MoEasingCurve::OutBounce).valueForProgress(0.3), 0.3);
    EXPECT_EQ(MoEasingCurve(MoEasingCurve::Type(10)).valueForProgress(0.3), 0.3);
}

TEST(EasingCurve, ParameterObjectPerCode)
{
    for (int type = 0; type <= 46; ++type) {
        const MoEasingCurve curve{MoEasingCurve::Type(type)};
        const MoEasingParams *params = curve.params();
        if (type < MoEasingCurve::InElastic || type > MoEasingCurve::OutInBounce) {
            EXPECT_EQ(params, nullptr) << "type " << type;
            continue;
        }
        ASSERT_NE(params, nullptr) << "type " << type;
        const int group = (type - MoEasingCurve::InElastic) / 4;
        const std::type_info &expected = group == 0   ? typeid(MoElasticEasingParams)
                                         : group == 1 ? typeid(MoBackEasingParams)
                                                      : typeid(MoBounceEasingParams);
        EXPECT_EQ(typeid(*params), expected) << "type " << type;
        EXPECT_EQ(params->subType(), (type - MoEasingCurve::InElastic) % 4) << "type " << type;
        EXPECT_EQ(params->period(), 0.3);
        EXPECT_EQ(params->amplitude(), 1.0);
        EXPECT_EQ(params->overshoot(), 1.70158);
    }
}

TEST(EasingCurve, CustomKeepsTheCurrentFunction)
{
    MoEasingCurve curve;
    curve.setType(MoEasingCurve::Custom);
    EXPECT_EQ(curve.type(), MoEasingCurve::Custom);
    EXPECT_EQ(curve.valueForProgress(0.3), 0.3);

    MoEasingCurve quad(MoEasingCurve::InQuad);
    quad.setType(MoEasingCurve::Custom);
    EXPECT_DOUBLE_EQ(quad.valueForProgress(0.5), 0.25);
    quad.setType(MoEasingCurve::Type(10));
    EXPECT_EQ(quad.valueForProgress(0.5), 0.5);
}

// Parameters travel on through later types; the computed codes still compute.
TEST(EasingCurve, LaterTypesKeepTheParameters)
{
    MoEasingCurve curve(MoEasingCurve::InElastic);
    curve.setType(MoEasingCurve::InQuad);
    ASSERT_NE(curve.params(), nullptr);
    EXPECT_EQ(typeid(*curve.params()), typeid(MoEasingParams));
    EXPECT_EQ(curve.params()->subType(), 0);
    EXPECT_EQ(curve.params()->period(), 0.3);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0.5), 0.25);

    curve.setType(MoEasingCurve::OutInBounce);
    ASSERT_NE(curve.params(), nullptr);
    EXPECT_EQ(typeid(*curve.params()), typeid(MoBounceEasingParams));
    EXPECT_EQ(curve.params()->subType(), 3);
    EXPECT_EQ(curve.valueForProgress(0.5), 0.5);

    curve.setType(MoEasingCurve::InOutQuad);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0.25), 0.125);
}

TEST(EasingCurve, CopiesDuplicateTheParameters)
{
    const MoEasingCurve elastic(MoEasingCurve::OutElastic);
    const MoEasingCurve copy(elastic);
    EXPECT_EQ(copy.type(), 30);
    ASSERT_NE(copy.params(), nullptr);
    EXPECT_NE(copy.params(), elastic.params());
    EXPECT_EQ(typeid(*copy.params()), typeid(MoElasticEasingParams));
    EXPECT_EQ(copy.params()->subType(), 1);
    EXPECT_EQ(copy.params()->period(), 0.3);
    EXPECT_EQ(copy.params()->amplitude(), 1.0);

    MoEasingCurve assigned(MoEasingCurve::InBack);
    assigned = elastic;
    EXPECT_EQ(assigned.type(), 30);
    EXPECT_EQ(typeid(*assigned.params()), typeid(MoElasticEasingParams));

    MoEasingCurve quad(MoEasingCurve::OutQuad);
    assigned = quad;
    EXPECT_EQ(assigned.params(), nullptr);
    EXPECT_DOUBLE_EQ(assigned.valueForProgress(0.5), 0.75);

    MoEasingCurve &self = assigned;
    assigned = self;
    EXPECT_DOUBLE_EQ(assigned.valueForProgress(0.5), 0.75);
}

TEST(EasingParams, EachClassCopiesItsOwnValues)
{
    struct Case
    {
        std::unique_ptr<MoEasingParams> params;
        bool keepsPeriod, keepsAmplitude, keepsOvershoot;
    };
    Case cases[4];
    cases[0] = {std::make_unique<MoEasingParams>(2), true, true, true};
    cases[1] = {std::make_unique<MoElasticEasingParams>(1), true, true, false};
    cases[2] = {std::make_unique<MoBackEasingParams>(3), false, false, true};
    cases[3] = {std::make_unique<MoBounceEasingParams>(2), false, true, false};
    for (Case &c : cases) {
        c.params->setPeriod(0.5);
        c.params->setAmplitude(2.0);
        c.params->setOvershoot(3.0);
        const std::unique_ptr<MoEasingParams> copy(c.params->copy());
        SCOPED_TRACE(typeid(*c.params).name());
        EXPECT_EQ(typeid(*copy), typeid(*c.params));
        EXPECT_EQ(copy->subType(), c.params->subType());
        EXPECT_EQ(copy->period(), c.keepsPeriod ? 0.5 : 0.3);
        EXPECT_EQ(copy->amplitude(), c.keepsAmplitude ? 2.0 : 1.0);
        EXPECT_EQ(copy->overshoot(), c.keepsOvershoot ? 3.0 : 1.70158);
        EXPECT_EQ(copy->value(0.42), 0.42);
    }
}
