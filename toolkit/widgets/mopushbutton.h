#pragma once

#include "base/mourl.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mowidgetitem.h"

class MoEvent;
class MoGraphicsPixmapItem;
class MoGraphicsSimpleTextItem;

// A widget with normal, hover and pressed background images and an optional icon and
// text, laid out side by side or stacked, nudged while the button is held down. Clicks
// reach the windows through the widget's signal table.
class MoPushButton : public MoWidgetItem
{
    MO_DECLARE_CLASS(MoPushButton)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoPushButton(MoGraphicsItem *parent = nullptr);

    void setStateImage(MoGraphicsFrameItem::State state, const MoUrl &url);
    // The normal image, and the button takes its size.
    void setBackgroundImage(const MoUrl &url);
    void setIcon(const MoUrl &url);
    void setText(const MoString &text);
    bool isHorizontalLayout() const { return m_horizontal; }
    void setHorizontalLayout(bool horizontal);
    // No icon; the text centred.
    void setTextOnlyLayout();
    // Only when both parts exist.
    void setPartMargins(double iconMargin, double textMargin, double textRightMargin);
    // Only when both parts exist: the length along the layout fits icon, text and margins.
    void adjustSize();
    // Moves the content by d, keeping its size.
    void setContentOffset(const MoPointF &d);
    const MoPointF &pressedOffset() const { return m_pressedOffset; }

    MoGraphicsItem *content() const { return m_content; }
    MoGraphicsPixmapItem *icon() const { return m_icon; }
    MoGraphicsSimpleTextItem *textItem() const { return m_text; }

    // Mouse down shows the content at the pressed offset, mouse up puts it back.
    void pressContent(bool down);
    // Hooks on the button's own handler; they leave the event to the handler.
    static void onMouseDown(MoGraphicsItem *button, MoEvent *event);
    static void onMouseUp(MoGraphicsItem *button, MoEvent *event);

private:
    void applyLayout();

    MoGraphicsItem *m_content = nullptr;
    MoGraphicsPixmapItem *m_icon = nullptr;
    MoGraphicsSimpleTextItem *m_text = nullptr;
    bool m_horizontal = true;
    MoPointF m_pressedOffset {1.0, 1.0};
};
