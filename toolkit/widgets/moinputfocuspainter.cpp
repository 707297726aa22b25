#include "toolkit/widgets/moinputfocuspainter.h"

#include "base/moglobal.h"
#include "base/moglobalstatic.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mopainter.h"

MO_IMPLEMENT_CLASS(MoInputFocusPainter, MoRttiObject, moClassId("IFPR"))
MO_IMPLEMENT_REGISTRAR(MoInputFocusPainter, moClassId("IFPR"))

namespace {

MoGlobalStatic<MoInputFocusPainter> s_painter;

MoPoint toPoint(const MoPointF &point)
{
    return MoPoint(moRound(point.x()), moRound(point.y()));
}

} // namespace

MoInputFocusPainter::MoInputFocusPainter()
{
    m_timer.timeout.connect(this, &MoInputFocusPainter::tick);
}

MoInputFocusPainter::~MoInputFocusPainter()
{
    m_timer.timeout.disconnect(this);
    m_timer.stop();
}

MoInputFocusPainter *MoInputFocusPainter::instance()
{
    return s_painter.instance();
}

MoGraphicsItem *MoInputFocusPainter::focusedItem() const
{
    return static_cast<MoGraphicsItem *>(m_focused.data());
}

void MoInputFocusPainter::focusIn(MoGraphicsItem *widget)
{
    m_hiddenPhase = false;
    m_focused = MoWeakPointer(widget);
    if (!m_timer.isActive()) {
        m_pending = kBlinkInterval;
        m_timer.start(kBlinkInterval);
    }
}

void MoInputFocusPainter::focusOut(MoGraphicsItem *)
{
    if (m_timer.isActive())
        m_timer.stop();
    if (MoGraphicsItem *previous = focusedItem())
        previous->update();
    m_focused.reset();
}

void MoInputFocusPainter::setBlinking(bool on)
{
    if (!on) {
        m_hiddenPhase = true;
        m_pending = 0;
        m_timer.stop();
        return;
    }
    if (m_pending == kBlinkInterval)
        return;
    m_pending = kBlinkInterval;
    m_hiddenPhase = false;
    // Another interval than the running one restarts the phase; the same one would not.
    m_timer.stop();
    m_timer.start(kBlinkInterval);
}

void MoInputFocusPainter::tick()
{
    MoGraphicsItem *focused = focusedItem();
    if (!focused || !focused->hasFocus())
        return;
    focused->update();
    m_pending = kBlinkInterval;
}

bool MoInputFocusPainter::paintCaret(MoPainter *painter, const MoGraphicsItem *textItem,
                                     const MoPointF &from, const MoPointF &to, const MoColor &color)
{
    MoGraphicsItem *focused = focusedItem();
    if (!textItem || !focused || m_pending != kBlinkInterval)
        return true;
    if (textItem->parentItem() && textItem->parentItem() != focused)
        return true;
    if (!m_hiddenPhase && focused->hasFocus())
        painter->drawLine(toPoint(from), toPoint(to), color);
    m_pending = 0;
    m_hiddenPhase = !m_hiddenPhase;
    return true;
}
