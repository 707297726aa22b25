#include "toolkit/widgets/moprogressbar.h"

#include "base/modebug.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"

#include <algorithm>
#include <cmath>

MO_IMPLEMENT_CLASS(MoProgressBar, MoWidgetItem, moClassId("PSBR"))
MO_IMPLEMENT_REGISTRAR(MoProgressBar, moClassId("PSBR"))

MoProgressBar::MoProgressBar(MoGraphicsItem *parent) : MoWidgetItem(parent)
{
    setName(MoString(L"progressBar"));
    setBoundingRect(MoRectF(0, 0, 120, 22));
    MoGraphicsFrameItem *frame = background();
    frame->setMargins(MoMargins(3, 3, 3, 3));
    frame->setStateImages({"mogui:edit_normal.png", "mogui:edit_hover.png",
                           "mogui:edit_pressdown.png", "mogui:edit_focus.png",
                           "mogui:edit_disable.png"});
    m_bar = new MoGraphicsMarginsPixmapItem(this);
    m_bar->setName(MoString(L"rect"));
    updateBar();
}

void MoProgressBar::setValue(double value)
{
    // NaN passes every clamp and would make the bar's width undefined.
    if (std::isnan(value)) {
        MoDebug() << "MoProgressBar::setValue, ignored a value that is not a number";
        return;
    }
    m_value = std::max(std::min(value, m_maximum), m_minimum);
    updateBar();
}

void MoProgressBar::setBarImage(const MoString &url)
{
    m_bar->setImageUrl(MoUrl(url));
    m_bar->setMargins(MoMargins(1, 0, 10, 0));
    updateBar();
}

void MoProgressBar::setBarMargins(int left, int top, int right, int bottom)
{
    m_barMargins = MoMargins(left, top, right, bottom);
    updateBar();
}

void MoProgressBar::updateBar()
{
    if (!m_bar || m_maximum <= 0.000001)
        return;
    const MoRect r = boundingRect().toRect();
    const int areaWidth = (r.right() - m_barMargins.right()) - (r.left() + m_barMargins.left()) + 1;
    const int areaHeight
        = (r.bottom() - m_barMargins.bottom()) - (r.top() + m_barMargins.top()) + 1;
    if (areaWidth < 1 || areaHeight < 1)
        return;
    const int width
        = m_mode == Proportional ? static_cast<int>(areaWidth * m_value / m_maximum) : areaWidth;
    m_bar->setWidth(width);
}

MoVariant MoProgressBar::itemChange(ItemChange change, const MoVariant &value)
{
    if (change == ItemGeometryChange)
        updateBar();
    return MoWidgetItem::itemChange(change, value);
}
