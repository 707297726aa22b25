#pragma once

#include "base/momargins.h"
#include "toolkit/widgets/mowidgetitem.h"

class MoGraphicsMarginsPixmapItem;

// A framed bar whose width follows a value between minimum and maximum (0 and 1).
class MoProgressBar : public MoWidgetItem
{
    MO_DECLARE_CLASS(MoProgressBar)
    MO_DECLARE_REGISTRAR()

public:
    enum Mode { Proportional = 1, Full = 0 };

    explicit MoProgressBar(MoGraphicsItem *parent = nullptr);

    double value() const { return m_value; }
    // Clamped into [minimum, maximum]; NaN is ignored.
    void setValue(double value);
    // The bar's picture (it takes the picture's height), nine-patch margins 1, 0, 10, 0.
    void setBarImage(const MoString &url);
    void setBarMargins(int left, int top, int right, int bottom);
    MoGraphicsMarginsPixmapItem *bar() const { return m_bar; }
    void updateBar();

    MoVariant itemChange(ItemChange change, const MoVariant &value) override;

private:
    double m_minimum = 0.0;
    double m_maximum = 1.0;
    double m_value = 0.0;
    MoGraphicsMarginsPixmapItem *m_bar = nullptr;
    MoMargins m_barMargins {2, 2, 2, 2};
    int m_mode = Proportional;
};
