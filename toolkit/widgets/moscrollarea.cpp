#include "toolkit/widgets/moscrollarea.h"

#include "toolkit/core/moanchors.h"
#include "toolkit/core/moitemchangelistener.h"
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

// Lays the area out again when the area or its content changes geometry.
class MoScrollArea::Listener : public MoItemChangeListener
{
public:
    explicit Listener(MoScrollArea *area) : m_area(area) { setListenFlag(GeometryChange, true); }

    void itemChanged(unsigned int change, MoGraphicsItem *, const MoVariant &,
                     const MoVariant &) override
    {
        if (change & GeometryChange)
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
    geometryChanged();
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
    if (vertical)
        m_content->setY(at);
    else
        m_content->setX(at);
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
    using Line = MoAnchorLine;
    const Gaps gaps = gapsOf(m_content);
    const bool horizontalVisible = m_horizontal && m_horizontal->isVisible();
    if (height() < gaps.top + m_content->height() + gaps.bottom) {
        if (!m_vertical) {
            m_vertical = new MoScrollBar(this);
            m_vertical->setName(MoString(L"verticalscroll"));
            m_vertical->hide();
            m_vertical->setOrientation(MoScrollBar::Vertical);
            MoAnchors *a = m_vertical->anchors();
            a->setTopMargin(1);
            a->setBottomMargin(1);
            a->setRightMargin(2);
            a->setTop(Line(this, Line::Top));
            a->setBottom(Line(this, Line::Bottom));
            a->setRight(Line(this, Line::Right));
        }
        if (!m_vertical->isVisible()) {
            m_vertical->show();
            m_vertical->anchors()->setBottom(horizontalVisible ? Line(m_horizontal, Line::Top)
                                                               : Line(this, Line::Bottom));
        }
    } else if (m_vertical) {
        m_vertical->hide();
        if (horizontalVisible && m_horizontal->anchors()->right().item == m_vertical)
            m_horizontal->anchors()->setRight(Line(this, Line::Right));
    }
    const bool verticalVisible = m_vertical && m_vertical->isVisible();
    if (width() < gaps.left + m_content->width() + gaps.right) {
        if (!m_horizontal) {
            m_horizontal = new MoScrollBar(this);
            m_horizontal->setName(MoString(L"horizontalscroll"));
            m_horizontal->hide();
            m_horizontal->setOrientation(MoScrollBar::Horizontal);
            MoAnchors *a = m_horizontal->anchors();
            a->setLeftMargin(2);
            a->setBottomMargin(2);
            a->setRightMargin(1);
            a->setLeft(Line(this, Line::Left));
            a->setBottom(Line(this, Line::Bottom));
        }
        if (!m_horizontal->isVisible()) {
            m_horizontal->show();
            m_horizontal->anchors()->setRight(verticalVisible ? Line(m_vertical, Line::Left)
                                                              : Line(this, Line::Right));
        }
    } else if (m_horizontal) {
        m_horizontal->hide();
        if (verticalVisible && m_vertical->anchors()->bottom().item == m_horizontal)
            m_vertical->anchors()->setBottom(Line(this, Line::Bottom));
    }
    if (m_horizontal && m_horizontal->isVisible())
        setFocusProxy(m_horizontal);
    else if (m_vertical && m_vertical->isVisible())
        setFocusProxy(m_vertical);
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

void MoScrollArea::wheel(bool up)
{
    MoScrollBar *bar = m_vertical ? m_vertical : m_horizontal;
    if (!bar)
        return;
    if (up)
        bar->stepBack(bar->step());
    else
        bar->stepForward(bar->step());
}
