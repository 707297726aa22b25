#pragma once

#include "toolkit/widgets/mowidgetitem.h"

class MoEvent;
class MoScrollBar;

// Shows one content item through a clipped viewport, with a vertical and a horizontal
// scroll bar that appear while the content is taller or wider than the area. The
// content's anchor margins are the gaps kept to the area's edges.
class MoScrollArea : public MoWidgetItem
{
    MO_DECLARE_CLASS(MoScrollArea)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoScrollArea(MoGraphicsItem *parent = nullptr);
    ~MoScrollArea() override;

    MoGraphicsItem *contentItem() const { return m_content; }
    // Takes the item (deleting the previous content). A content deleted by someone else
    // is forgotten.
    void setContentItem(MoGraphicsItem *item);
    MoScrollBar *horizontalScrollBar() const { return m_horizontal; }
    MoScrollBar *verticalScrollBar() const { return m_vertical; }

    // 0 shows the start of the content, 1 its end.
    void scrollHorizontally(double ratio);
    void scrollVertically(double ratio);
    void updateScrollBars();
    // Keeps both bars hidden however large the content; the area still scrolls.
    void setScrollBarsHidden(bool hidden);
    // Wheel up steps back, down forward: the vertical bar, else the horizontal one.
    void wheel(bool up);
    // Wheel hook on the content's handler.
    static void onContentWheel(MoGraphicsItem *content, MoEvent *event);
    // Wheel hook on the area's own handler: the wheel over the area's gaps and over
    // content without a handler of its own.
    static void onAreaWheel(MoGraphicsItem *area, MoEvent *event);
    // The part of the scrolled range one viewport covers along the bar; 1 when the
    // content fits.
    double pageRatio(bool vertical) const;

private:
    class Listener;

    void scroll(bool vertical, double ratio);
    MoScrollBar *createBar(bool vertical);
    void updateBar(bool vertical, bool overflows);
    void updateContentClip();
    void geometryChanged();
    void contentDestroyed(MoGraphicsItem *item);

    MoGraphicsItem *m_content = nullptr;
    MoScrollBar *m_horizontal = nullptr;
    MoScrollBar *m_vertical = nullptr;
    Listener *m_listener = nullptr;
    bool m_busy = false;
    bool m_barsHidden = false;
};
