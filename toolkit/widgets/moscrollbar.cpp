#include "toolkit/widgets/moscrollbar.h"

#include "toolkit/core/moanchors.h"
#include "toolkit/core/modragevent.h"
#include "toolkit/core/moitemeventhandler.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/moloadimage.h"
#include "toolkit/widgets/mopushbutton.h"
#include "toolkit/widgets/moscrollarea.h"
#include "toolkit/widgets/moscrollbareventhandler.h"

#include <windows.h>

#include <algorithm>

MO_IMPLEMENT_CLASS(MoScrollBar, MoWidgetItem, moClassId("SLBR"))
MO_IMPLEMENT_REGISTRAR(MoScrollBar, moClassId("SLBR"))

namespace {

constexpr double kThumbLength = 50;
constexpr double kEpsilon = 0.00001;
const char kTrackImage[] = "mogui:scroll_bk.png";

double trackThickness()
{
    return loadImage(MoUrl(kTrackImage)).size().width();
}

} // namespace

MoScrollBar::MoScrollBar(MoGraphicsItem *parent) : MoWidgetItem(parent)
{
    m_area = moCast<MoScrollArea>(parent);
    background()->setStateImage(MoGraphicsFrameItem::Normal, MoUrl(kTrackImage));
    background()->setMargins(MoMargins(0, 3, 0, 3));
    setWidth(trackThickness());

    m_thumb = new MoPushButton(this);
    m_thumb->setName(MoString(L"thumb"));
    m_thumb->setFlag(ItemAcceptsDrags);
    m_thumb->background()->setStateImages({"mogui:slider_normal.png", "mogui:slider_hover.png",
                                           "mogui:slider_pressdown.png", "mogui:edit_focus.png",
                                           "mogui:edit_disable.png"});
    m_thumb->background()->setMargins(MoMargins(0, 6, 0, 6));
    m_thumb->setBackgroundImage(MoUrl("mogui:slider_normal.png"));
    m_thumb->setFocusProxy(this);
    m_thumb->eventHandler()->addEventHook(MoDragMoveEvent::staticClassInfo(),
                                          &MoScrollBar::onThumbDrag);
    m_thumb->eventHandler()->addEventHook(MoMouseWheelEvent::staticClassInfo(),
                                          &MoScrollBar::onThumbWheel);
    setEventHandler(new MoScrollBarEventHandler(this, background()));
    setOrientation(Vertical);
    setValue(0);
}

void MoScrollBar::setOrientation(Orientation orientation)
{
    if (orientation != Horizontal && orientation != Vertical)
        return;
    m_orientation = orientation;
    m_thumb->removeAnchors();
    using Line = MoAnchorLine;
    if (orientation == Vertical) {
        m_thumb->setHeight(kThumbLength);
        m_thumb->anchors()->setHorizontalCenter(Line(this, Line::HCenter));
    } else {
        // Lying down, the bar and its thumb are as thick as the track picture is wide.
        setHeight(trackThickness());
        m_thumb->resize(kThumbLength, height());
        m_thumb->anchors()->setVerticalCenter(Line(this, Line::VCenter));
    }
    positionThumb();
}

void MoScrollBar::setValue(double value)
{
    m_value = value;
    positionThumb();
}

void MoScrollBar::stepBack(double amount)
{
    if (m_value <= m_minimum)
        return;
    m_value = std::max(m_minimum, std::min(m_maximum, m_value - amount));
    positionThumb();
}

void MoScrollBar::stepForward(double amount)
{
    if (m_value >= m_maximum)
        return;
    m_value = std::max(m_minimum, std::min(m_maximum, m_value + amount));
    positionThumb();
}

void MoScrollBar::wheel(bool up)
{
    if (up)
        stepBack(m_step);
    else
        stepForward(m_step);
}

bool MoScrollBar::key(int keyCode)
{
    const bool vertical = m_orientation == Vertical;
    const double page = m_area ? m_area->pageRatio(vertical) : m_step;
    switch (keyCode) {
    case VK_UP:
    case VK_LEFT:
        if ((keyCode == VK_UP) != vertical)
            return false;
        stepBack(m_step);
        return true;
    case VK_DOWN:
    case VK_RIGHT:
        if ((keyCode == VK_DOWN) != vertical)
            return false;
        stepForward(m_step);
        return true;
    case VK_PRIOR:
        stepBack(page);
        return true;
    case VK_NEXT:
        stepForward(page);
        return true;
    case VK_HOME:
        stepBack(m_maximum - m_minimum);
        return true;
    case VK_END:
        stepForward(m_maximum - m_minimum);
        return true;
    default:
        return false;
    }
}

void MoScrollBar::scrollBy(double delta)
{
    if (delta > 0)
        stepForward(delta);
    else
        stepBack(-delta);
}

double MoScrollBar::trackLength() const
{
    const MoAnchors *a = m_thumb->hasAnchors() ? m_thumb->anchors() : nullptr;
    if (m_orientation == Vertical)
        return height() - m_thumb->height() - (a ? a->topMargin() + a->bottomMargin() : 0);
    return width() - m_thumb->width() - (a ? a->leftMargin() + a->rightMargin() : 0);
}

double MoScrollBar::pixelsToValue(int pixels) const
{
    const double track = trackLength();
    if (pixels == 0 || width() <= kEpsilon || height() <= kEpsilon || track <= kEpsilon)
        return 0;
    return pixels / track;
}

void MoScrollBar::positionThumb()
{
    const MoAnchors *a = m_thumb->hasAnchors() ? m_thumb->anchors() : nullptr;
    if (m_orientation == Vertical)
        m_thumb->setY((a ? a->topMargin() : 0) + trackLength() * m_value);
    else
        m_thumb->setX((a ? a->leftMargin() : 0) + trackLength() * m_value);
    if (!m_area || m_maximum - m_minimum < kEpsilon)
        return;
    const double ratio = m_value / (m_maximum - m_minimum);
    if (m_orientation == Vertical)
        m_area->scrollVertically(ratio);
    else
        m_area->scrollHorizontally(ratio);
}

void MoScrollBar::trackClicked(const MoPointF &pos)
{
    const bool vertical = m_orientation == Vertical;
    const double at = vertical ? pos.y() : pos.x();
    const double start = vertical ? m_thumb->y() : m_thumb->x();
    const double end = start + (vertical ? m_thumb->height() : m_thumb->width());
    if (end < at)
        stepForward(m_step);
    else if (at < start)
        stepBack(m_step);
}

void MoScrollBar::dragThumb(const MoPointF &delta)
{
    const double pixels = m_orientation == Vertical ? delta.y() : delta.x();
    scrollBy(pixelsToValue(static_cast<int>(pixels)));
}

void MoScrollBar::onThumbDrag(MoGraphicsItem *thumb, MoEvent *event)
{
    MoScrollBar *bar = moCast<MoScrollBar>(thumb->parentItem());
    if (!bar)
        return;
    const MoPoint movement = static_cast<MoDragMoveEvent *>(event)->movement();
    bar->dragThumb(MoPointF(movement.x(), movement.y()));
    event->setAccepted(true);
}

void MoScrollBar::onThumbWheel(MoGraphicsItem *thumb, MoEvent *event)
{
    if (MoScrollBar *bar = moCast<MoScrollBar>(thumb->parentItem()))
        bar->wheel(static_cast<MoMouseWheelEvent *>(event)->isWheelUp());
}
