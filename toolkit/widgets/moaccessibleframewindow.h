#pragma once

#include "toolkit/widgets/moaccessiblewidget.h"

class MoFrameWindow;

// A frame window's interface: its children come from the background, the window item
// and the popup layer.
class MoAccessibleFrameWindow : public MoAccessibleWidget
{
public:
    explicit MoAccessibleFrameWindow(MoFrameWindow *window);

    // The background's children, the window item's and the popup layer's, in that order.
    MoVector<MoGraphicsItem *> children() const override;
};
