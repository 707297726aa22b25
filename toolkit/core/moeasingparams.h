#pragma once

// Parameters of the elastic, back and bounce easing codes. The sub-type is the code's
// place in its group of four: 0 In, 1 Out, 2 InOut, 3 OutIn. These curves pass the
// progress through unchanged; the parameters only travel with the curve.
class MoEasingParams
{
public:
    explicit MoEasingParams(int subType = 0, double period = 0.3, double amplitude = 1.0,
                            double overshoot = 1.70158);
    virtual ~MoEasingParams() = default;
    MoEasingParams(const MoEasingParams &) = delete;
    MoEasingParams &operator=(const MoEasingParams &) = delete;

    virtual double value(double t) const;
    // A new object of the same class with the same sub-type and the values it keeps.
    virtual MoEasingParams *copy() const;

    int subType() const { return m_subType; }
    double period() const { return m_period; }
    double amplitude() const { return m_amplitude; }
    double overshoot() const { return m_overshoot; }
    void setPeriod(double period) { m_period = period; }
    void setAmplitude(double amplitude) { m_amplitude = amplitude; }
    void setOvershoot(double overshoot) { m_overshoot = overshoot; }

private:
    int m_subType;
    double m_period;
    double m_amplitude;
    double m_overshoot;
};

// Its copies keep period and amplitude.
class MoElasticEasingParams : public MoEasingParams
{
public:
    explicit MoElasticEasingParams(int subType) : MoEasingParams(subType) {}
    MoEasingParams *copy() const override;
};

// Its copies keep the overshoot.
class MoBackEasingParams : public MoEasingParams
{
public:
    explicit MoBackEasingParams(int subType) : MoEasingParams(subType) {}
    MoEasingParams *copy() const override;
};

// Its copies keep the amplitude.
class MoBounceEasingParams : public MoEasingParams
{
public:
    explicit MoBounceEasingParams(int subType) : MoEasingParams(subType) {}
    MoEasingParams *copy() const override;
};
