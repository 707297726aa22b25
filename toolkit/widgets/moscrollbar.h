#pragma once

#include "toolkit/widgets/mowidgetitem.h"

class MoEvent;
class MoPushButton;
class MoScrollArea;

// A track with a draggable thumb; the value, a fraction between 0 and 1, places the
// thumb and, when the bar belongs to a scroll area, the area's content.
class MoScrollBar : public MoWidgetItem
{
    MO_DECLARE_CLASS(MoScrollBar)
    MO_DECLARE_REGISTRAR()

public:
    enum Orientation : int { Horizontal = 1, Vertical = 2 };

    explicit MoScrollBar(MoGraphicsItem *parent = nullptr);

    Orientation orientation() const { return m_orientation; }
    // Any other value than Horizontal or Vertical is ignored.
    void setOrientation(Orientation orientation);
    double value() const { return m_value; }
    // Stored as it is, not clamped.
    void setValue(double value);
    double step() const { return m_step; }
    // Nothing at the minimum (maximum); otherwise the value moves and is clamped.
    void stepBack(double amount);
    void stepForward(double amount);
    void scrollBy(double delta);
    // Wheel up steps back by the step, down forward.
    void wheel(bool up);
    double trackLength() const;
    double pixelsToValue(int pixels) const;

    // A click on the track beside the thumb steps towards the click (bar coordinates).
    void trackClicked(const MoPointF &pos);
    // A drag of the thumb by delta pixels along the bar.
    void dragThumb(const MoPointF &delta);
    // Drag-move hook on the thumb: drags the thumb's bar and takes the event.
    static void onThumbDrag(MoGraphicsItem *thumb, MoEvent *event);
    // Wheel hook on the thumb: the wheel over the thumb steps its bar.
    static void onThumbWheel(MoGraphicsItem *thumb, MoEvent *event);
    // The arrow keys along the bar step, Page Up and Page Down move a page (the area's
    // viewport, else the step), Home and End go to the ends; whether the key was one.
    bool key(int keyCode);

    MoPushButton *thumb() const { return m_thumb; }
    MoScrollArea *area() const { return m_area; }

private:
    void positionThumb();

    double m_minimum = 0.0;
    double m_maximum = 1.0;
    double m_value = 0.0;
    double m_step = 0.1;
    Orientation m_orientation = Vertical;
    MoPushButton *m_thumb = nullptr;
    MoScrollArea *m_area = nullptr;
};
