#include "toolkit/core/moeasingparams.h"

MoEasingParams::MoEasingParams(int subType, double period, double amplitude, double overshoot)
    : m_subType(subType), m_period(period), m_amplitude(amplitude), m_overshoot(overshoot)
{
}

double MoEasingParams::value(double t) const
{
    return t;
}

MoEasingParams *MoEasingParams::copy() const
{
    return new MoEasingParams(m_subType, m_period, m_amplitude, m_overshoot);
}

MoEasingParams *MoElasticEasingParams::copy() const
{
    MoEasingParams *result = new MoElasticEasingParams(subType());
    result->setPeriod(period());
    result->setAmplitude(amplitude());
    return result;
}

MoEasingParams *MoBackEasingParams::copy() const
{
    MoEasingParams *result = new MoBackEasingParams(subType());
    result->setOvershoot(overshoot());
    return result;
}

MoEasingParams *MoBounceEasingParams::copy() const
{
    MoEasingParams *result = new MoBounceEasingParams(subType());
    result->setAmplitude(amplitude());
    return result;
}
