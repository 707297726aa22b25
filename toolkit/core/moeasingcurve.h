#pragma once

#include "toolkit/core/moeasingparams.h"

// Maps an animation's linear progress in [0, 1] to the eased progress. Five codes compute
// a curve; the elastic, back and bounce codes carry a parameter object; every other code
// passes the progress through.
class MoEasingCurve
{
public:
    // Codes 5-28 and 41-44 exist as numbers only.
    enum Type : int {
        Linear = 0,
        InQuad = 1,
        OutQuad = 2,
        InOutQuad = 3,
        OutInQuad = 4,
        InElastic = 29,
        OutElastic = 30,
        InOutElastic = 31,
        OutInElastic = 32,
        InBack = 33,
        OutBack = 34,
        InOutBack = 35,
        OutInBack = 36,
        InBounce = 37,
        OutBounce = 38,
        InOutBounce = 39,
        OutInBounce = 40,
        Custom = 45
    };
    using EasingFunction = double (*)(double);

    MoEasingCurve(Type type = Linear);
    MoEasingCurve(const MoEasingCurve &other);
    MoEasingCurve &operator=(const MoEasingCurve &other);
    virtual ~MoEasingCurve();

    Type type() const { return m_type; }
    void setType(Type type);
    // The progress is clamped to [0, 1] first.
    virtual double valueForProgress(double progress) const;

    // Null unless the curve has had an elastic, back or bounce code.
    const MoEasingParams *params() const { return m_params; }

private:
    void applyType(Type type);
    static MoEasingParams *createParams(Type type);

    Type m_type = Linear;
    EasingFunction m_function;
    MoEasingParams *m_params = nullptr;
};
