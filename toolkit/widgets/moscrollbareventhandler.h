#pragma once

#include "toolkit/widgets/mowidgeteventhandler.h"

class MoScrollBar;

// A scroll bar's handler: the wheel and the keys step the bar, a click on the track beside
// the thumb steps towards the click.
class MoScrollBarEventHandler : public MoWidgetEventHandler
{
    MO_DECLARE_CLASS(MoScrollBarEventHandler)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoScrollBarEventHandler(MoScrollBar *bar = nullptr,
                                     MoGraphicsFrameItem *frameItem = nullptr);

    void mouseWheelEvent(MoMouseWheelEvent *event) override;
    void mouseClickedEvent(MoMouseClickedEvent *event) override;
    void keyDownEvent(MoKeyDownEvent *event) override;
};
