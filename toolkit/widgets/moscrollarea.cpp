#include "toolkit/widgets/moscrollarea.h"

#include "toolkit/core/moanchors.h"
#include "toolkit/core/moitemchangelistener.h"
#include "toolkit/core/moitemeventhandler.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/moscrollbar.h"

#include <algorithm>

MO_IMPLEMENT_CLASS(MoScrollArea, MoWidgetItem, moClassId("SLAA"))
MO_IMPLEMENT_REGISTRAR(MoScrollArea, moClassId("SLAA"))

namespace {

constexpr double kEpsilon = 0.00001;

struct Gaps
{
    double left = 0, top = 0, right = 0, bottom = 0;
};

Gaps gapsOf(MoGraphicsItem *item)
{
    if (!item->hasAnchors())
        return Gaps();
    const MoAnchors *a = item->anchors();
    return Gaps {a->leftMargin(), a->topMargin(), a->rightMargin(), a->bottomMargin()};
}

} // namespace

// Lays the area out again when the area or its content changes geometry; forgets a
// content that its creator deletes.
class MoScrollArea::Listener : public MoItemChangeListener
{
public:
    explicit Listener(MoScrollArea *area) : m_area(area)
    {
        setListenFlag(GeometryChange, true);
        setListenFlag(Destroyed, true);
    }

    void itemChanged(unsigned int change, MoGraphicsItem *item, const MoVariant &,
                     const MoVariant &) override
    {
        if (change & Destroyed)
            m_area->contentDestroyed(item);
        else if (change & GeometryChange)
            m_area->geometryChanged();
    }
    void watched(MoGraphicsItem *) override { }
    void unwatched(MoGraphicsItem *) override { }

private:
    MoScrollArea *m_area;
};

MoScrollArea::MoScrollArea(MoGraphicsItem *parent) : MoWidgetItem(parent)
{
    setName(MoString(L"scrollarea"));
    setFlag(ItemClipsChildrenToShape);
    m_listener = new Listener(this);
    m_listener->watch(this);
    if (MoItemEventHandler *handler = eventHandler())
        handler->addEventHook(MoMouseWheelEvent::staticClassInfo(), &MoScrollArea::onAreaWheel);
    background()->setZValue(-2);
    background()->setStateImage(MoGraphicsFrameItem::Normal, MoUrl("mogui:edit_normal.png"));
    background()->setMargins(MoMargins(6, 6, 6, 6));
}

MoScrollArea::~MoScrollArea()
{
    m_listener->unwatchAll();
    delete m_listener;
}

void MoScrollArea::setContentItem(MoGraphicsItem *item)
{
    if (item == m_content)
        return;
    delete m_content;
    m_content = item;
    if (!item)
        return;
    item->setParentItem(this);
    item->setZValue(-1);
    m_listener->watch(item);
    if (MoItemEventHandler *handler = item->eventHandler())
        handler->addEventHook(MoMouseWheelEvent::staticClassInfo(), &MoScrollArea::onContentWheel);
    geometryChanged();
}

void MoScrollArea::onContentWheel(MoGraphicsItem *content, MoEvent *event)
{
    if (MoScrollArea *area = moCast<MoScrollArea>(content->parentItem()))
        area->wheel(static_cast<MoMouseWheelEvent *>(event)->isWheelUp());
}

void MoScrollArea::onAreaWheel(MoGraphicsItem *area, MoEvent *event)
{
    if (MoScrollArea *self = moCast<MoScrollArea>(area))
        self->wheel(static_cast<MoMouseWheelEvent *>(event)->isWheelUp());
}

double MoScrollArea::pageRatio(bool vertical) const
{
    if (!m_content)
        return 1;
    const Gaps gaps = gapsOf(m_content);
    const double areaLength = vertical ? height() : width();
    const double hidden = (vertical ? gaps.top + m_content->height() + gaps.bottom
                                    : gaps.left + m_content->width() + gaps.right)
                          - areaLength;
    return hidden > kEpsilon ? std::min(1.0, areaLength / hidden) : 1;
}

void MoScrollArea::scrollHorizontally(double ratio)
{
    scroll(false, ratio);
}

void MoScrollArea::scrollVertically(double ratio)
{
    scroll(true, ratio);
}

void MoScrollArea::scroll(bool vertical, double ratio)
{
    if (!m_content)
        return;
    const Gaps gaps = gapsOf(m_content);
    const double areaLength = vertical ? height() : width();
    const double startGap = vertical ? gaps.top : gaps.left;
    const double extent = vertical ? gaps.top + m_content->height() + gaps.bottom
                                   : gaps.left + m_content->width() + gaps.right;
    if (areaLength >= extent) {
        m_content->setClipRect(MoRectF());
        if (vertical)
            m_content->setY(startGap);
        else
            m_content->setX(startGap);
        return;
    }
    if (areaLength < kEpsilon)
        return;
    m_busy = true;
    const double at = startGap + (areaLength - extent) * ratio;
    // A geometry listener of the content may delete this area.
    const MoWeakPointer alive(this);
    if (vertical)
        m_content->setY(at);
    else
        m_content->setX(at);
    if (!alive.isValid())
        return;
    updateContentClip();
    m_busy = false;
}

void MoScrollArea::updateContentClip()
{
    if (!m_content || !m_content->testFlag(ItemClipsChildrenToShape | ItemClipsToShape))
        return;
    const Gaps gaps = gapsOf(m_content);
    const MoPointF topLeft(gaps.left, gaps.top);
    const MoPointF bottomRight(std::min(width() - gaps.right, gaps.left + m_content->width()),
                               std::min(height() - gaps.bottom, gaps.top + m_content->height()));
    const MoTransform toContent = m_content->transform().inverted();
    const MoPointF from = toContent.map(topLeft);
    const MoPointF to = toContent.map(bottomRight);
    m_content->setClipRect(MoRectF(from.x(), from.y(), to.x() - from.x(), to.y() - from.y()));
}

void MoScrollArea::updateScrollBars()
{
    if (m_busy || !m_content)
        return;
    const Gaps gaps = gapsOf(m_content);
    updateBar(true, height() < gaps.top + m_content->height() + gaps.bottom);
    updateBar(false, width() < gaps.left + m_content->width() + gaps.right);
    if (m_horizontal && m_horizontal->isVisible())
        setFocusProxy(m_horizontal);
    else if (m_vertical && m_vertical->isVisible())
        setFocusProxy(m_vertical);
}

void MoScrollArea::setScrollBarsHidden(bool hidden)
{
    m_barsHidden = hidden;
    geometryChanged();
}

MoScrollBar *MoScrollArea::createBar(bool vertical)
{
    using Line = MoAnchorLine;
    MoScrollBar *bar = new MoScrollBar(this);
    bar->setName(MoString(vertical ? L"verticalscroll" : L"horizontalscroll"));
    bar->hide();
    bar->setOrientation(vertical ? MoScrollBar::Vertical : MoScrollBar::Horizontal);
    MoAnchors *a = bar->anchors();
    if (vertical) {
        a->setTopMargin(1);
        a->setBottomMargin(1);
        a->setRightMargin(2);
        a->setTop(Line(this, Line::Top));
        a->setBottom(Line(this, Line::Bottom));
        a->setRight(Line(this, Line::Right));
    } else {
        a->setLeftMargin(2);
        a->setBottomMargin(2);
        a->setRightMargin(1);
        a->setLeft(Line(this, Line::Left));
        a->setBottom(Line(this, Line::Bottom));
    }
    return bar;
}

// The bar shows while the content overflows along it. Its far end (the vertical bar's
// bottom, the horizontal bar's right) meets the other bar when that one shows, else the
// area's edge; a hidden bar hands the other bar's far end back to the area.
void MoScrollArea::updateBar(bool vertical, bool overflows)
{
    using Line = MoAnchorLine;
    MoScrollBar *&bar = vertical ? m_vertical : m_horizontal;
    MoScrollBar *other = vertical ? m_horizontal : m_vertical;
    const bool otherVisible = other && other->isVisible();
    const auto setFarEnd = [](MoScrollBar *target, bool targetVertical, const Line &line) {
        if (targetVertical)
            target->anchors()->setBottom(line);
        else
            target->anchors()->setRight(line);
    };
    if (overflows && !m_barsHidden) {
        if (!bar)
            bar = createBar(vertical);
        if (!bar->isVisible()) {
            bar->show();
            const int edge = vertical ? Line::Bottom : Line::Right;
            setFarEnd(bar, vertical,
                      otherVisible ? Line(other, vertical ? Line::Top : Line::Left)
                                   : Line(this, edge));
        }
    } else if (bar) {
        bar->hide();
        const int otherEdge = vertical ? Line::Right : Line::Bottom;
        if (otherVisible && other->anchors()->anchor(otherEdge).item == bar)
            setFarEnd(other, !vertical, Line(this, otherEdge));
    }
}

void MoScrollArea::geometryChanged()
{
    if (!m_content || m_busy)
        return;
    updateScrollBars();
    for (MoScrollBar *bar : {m_vertical, m_horizontal})
        if (bar)
            bar->setValue(bar->value());
    updateContentClip();
}

void MoScrollArea::contentDestroyed(MoGraphicsItem *item)
{
    if (item != m_content)
        return;
    m_content = nullptr;
    updateBar(true, false);
    updateBar(false, false);
}

void MoScrollArea::wheel(bool up)
{
    if (MoScrollBar *bar = m_vertical ? m_vertical : m_horizontal)
        bar->wheel(up);
}
