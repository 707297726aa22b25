#pragma once

#include "toolkit/core/mocolor.h"
#include "toolkit/core/morttiobject.h"
#include "toolkit/core/motimer.h"
#include "toolkit/core/motrackable.h"
#include "toolkit/core/moweakpointer.h"

class MoGraphicsItem;
class MoPainter;
class MoPointF;

// The blinking caret of the process: at most one widget has it. A tick every 600 ms
// repaints that widget; the first caret paint after a tick draws or hides the caret, so
// the caret shows for one period and is hidden for the next. Further paints within the
// same period draw no caret.
class MoInputFocusPainter : public MoRttiObject, public MoTrackable
{
    MO_DECLARE_CLASS(MoInputFocusPainter)
    MO_DECLARE_REGISTRAR()

public:
    static constexpr int kBlinkInterval = 600;

    MoInputFocusPainter();
    ~MoInputFocusPainter() override;

    // Null after exit-time destruction.
    static MoInputFocusPainter *instance();

    void focusIn(MoGraphicsItem *widget);
    void focusOut(MoGraphicsItem *widget);
    // True shows the caret at the next paint and starts a new blink cycle (unless a caret
    // paint is already due); false hides it and stops blinking.
    void setBlinking(bool on);
    void tick();
    // Draws the caret of the text item when it belongs to the focused widget and a caret
    // paint is due; always true.
    bool paintCaret(MoPainter *painter, const MoGraphicsItem *textItem, const MoPointF &from,
                    const MoPointF &to, const MoColor &color);

    MoGraphicsItem *focusedItem() const;
    // 1 when the next caret paint hides the caret.
    bool isHiddenPhase() const { return m_hiddenPhase; }
    // kBlinkInterval while a caret paint is due, 0 once one has acted.
    int pending() const { return m_pending; }
    const MoTimer &blinkTimer() const { return m_timer; }
    MoTimer &blinkTimer() { return m_timer; }

private:
    MoWeakPointer m_focused;
    MoTimer m_timer;
    bool m_hiddenPhase = false;
    int m_pending = kBlinkInterval;
};
