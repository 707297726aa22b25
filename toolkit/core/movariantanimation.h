#pragma once

#include "base/movariant.h"
#include "base/movector.h"
#include "toolkit/core/moabstractanimation.h"
#include "toolkit/core/moeasingcurve.h"

// Interpolates a value between key values (steps in [0, 1]) over the duration, shaped by
// an easing curve. Start and end must have the same type, else the values are null.
class MoVariantAnimation : public MoAbstractAnimation
{
    MO_DECLARE_ABSTRACT_CLASS(MoVariantAnimation)

public:
    struct KeyValue
    {
        double step = 0;
        MoVariant value;
    };
    using Interpolator = MoVariant (*)(const MoVariant &from, const MoVariant &to, double progress);

    // 250 ms, linear.
    MoVariantAnimation();

    // Ignored outside [0, 1]; a null value removes the step.
    void setKeyValueAt(double step, const MoVariant &value);
    void setStartValue(const MoVariant &value) { setKeyValueAt(0, value); }
    void setEndValue(const MoVariant &value) { setKeyValueAt(1, value); }
    const MoVector<KeyValue> &keyValues() const { return m_keyValues; }
    void setEasingCurve(const MoEasingCurve &curve) { m_easing = curve; }
    const MoVariant &currentValue() const { return m_currentValue; }

    static Interpolator interpolatorFor(MoVariant::Type type);
    static MoVariant interpolateInvalid(const MoVariant &from, const MoVariant &to, double progress);

protected:
    void updateCurrentTime(int currentTime) override;
    virtual void updateCurrentValue(const MoVariant &value) = 0;
    virtual MoVariant interpolated(const MoVariant &from, const MoVariant &to,
                                   double progress) const;

private:
    void searchInterval(bool force);
    int lowerBound(double step) const;

    MoVariant m_currentValue;
    KeyValue m_intervalStart;
    KeyValue m_intervalEnd;
    MoEasingCurve m_easing;
    MoVector<KeyValue> m_keyValues;
    Interpolator m_interpolator = &interpolateInvalid;
};
