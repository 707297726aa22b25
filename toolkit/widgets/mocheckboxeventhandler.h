#pragma once

#include "toolkit/widgets/mowidgeteventhandler.h"

class MoCheckBox;

// A check box's handler: the indicator follows hover, press and focus although the
// check box's background is hidden, and a click toggles the box.
class MoCheckBoxEventHandler : public MoWidgetEventHandler
{
    MO_DECLARE_CLASS(MoCheckBoxEventHandler)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoCheckBoxEventHandler(MoCheckBox *checkBox = nullptr,
                                    MoGraphicsFrameItem *frameItem = nullptr);

    void mouseDownEvent(MoMouseDownEvent *event) override;
    void mouseUpEvent(MoMouseUpEvent *event) override;
    void mouseClickedEvent(MoMouseClickedEvent *event) override;
    void hoverEnterEvent(MoHoverEnterEvent *event) override;
    void hoverLeaveEvent(MoHoverLeaveEvent *event) override;
    void focusInEvent(MoFocusInEvent *event) override;
    void focusOutEvent(MoFocusOutEvent *event) override;

private:
    void updateIndicator();
};
