#include "toolkit/core/moeasingcurve.h"

namespace {

double easeNone(double t)
{
    return t;
}

double easeInQuad(double t)
{
    return t * t;
}

double easeOutQuad(double t)
{
    return -t * (t - 2);
}

double easeInOutQuad(double t)
{
    const double u = t * 2;
    if (u < 1)
        return u * u / 2;
    return -((u - 1) * (u - 3) - 1) / 2;
}

double easeOutInQuad(double t)
{
    const double u = t * 2;
    if (t < 0.5)
        return -u * (u - 2) / 2;
    return (u - 1) * (u - 1) / 2 + 0.5;
}

MoEasingCurve::EasingFunction tableFunction(MoEasingCurve::Type type)
{
    switch (type) {
    case MoEasingCurve::Linear:
        return &easeNone;
    case MoEasingCurve::InQuad:
        return &easeInQuad;
    case MoEasingCurve::OutQuad:
        return &easeOutQuad;
    case MoEasingCurve::InOutQuad:
        return &easeInOutQuad;
    case MoEasingCurve::OutInQuad:
        return &easeOutInQuad;
    default:
        return nullptr;
    }
}

bool hasParams(MoEasingCurve::Type type)
{
    return type >= MoEasingCurve::InElastic && type <= MoEasingCurve::OutInBounce;
}

} // namespace

MoEasingCurve::MoEasingCurve(Type type) : m_function(&easeNone)
{
    setType(type);
}

MoEasingCurve::MoEasingCurve(const MoEasingCurve &other) : m_function(&easeNone)
{
    *this = other;
}

MoEasingCurve &MoEasingCurve::operator=(const MoEasingCurve &other)
{
    if (&other == this)
        return *this;
    MoEasingParams *params = other.m_params ? other.m_params->copy() : nullptr;
    delete m_params;
    m_params = params;
    m_type = other.m_type;
    m_function = other.m_function;
    return *this;
}

MoEasingCurve::~MoEasingCurve()
{
    delete m_params;
}

void MoEasingCurve::setType(Type type)
{
    if (type != m_type)
        applyType(type);
}

double MoEasingCurve::valueForProgress(double progress) const
{
    if (progress > 1)
        progress = 1;
    else if (progress < 0)
        progress = 0;
    if (m_function)
        return m_function(progress);
    if (m_params)
        return m_params->value(progress);
    return progress;
}

// Parameters once set travel on through later types. The five computed codes always
// get their function, also on a curve that keeps parameters, so that a type set is the
// curve evaluated.
void MoEasingCurve::applyType(Type type)
{
    double period = -1;
    double amplitude = -1;
    double overshoot = -1;
    if (m_params) {
        period = m_params->period();
        amplitude = m_params->amplitude();
        overshoot = m_params->overshoot();
        delete m_params;
        m_params = nullptr;
    }
    if (hasParams(type) || period != -1 || amplitude != -1 || overshoot != -1) {
        m_params = createParams(type);
        if (period != -1)
            m_params->setPeriod(period);
        if (amplitude != -1)
            m_params->setAmplitude(amplitude);
        if (overshoot != -1)
            m_params->setOvershoot(overshoot);
    }
    if (type != Custom)
        m_function = tableFunction(type);
    m_type = type;
}

MoEasingParams *MoEasingCurve::createParams(Type type)
{
    if (type >= InElastic && type <= OutInElastic)
        return new MoElasticEasingParams(type - InElastic);
    if (type >= InBack && type <= OutInBack)
        return new MoBackEasingParams(type - InBack);
    if (type >= InBounce && type <= OutInBounce)
        return new MoBounceEasingParams(type - InBounce);
    return new MoEasingParams();
}
