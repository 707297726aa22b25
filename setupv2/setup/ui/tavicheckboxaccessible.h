#pragma once

#include "toolkit/widgets/moaccessiblewidget.h"

class MoRttiObject;
class TaviCheckBox;

// The setup's check box as a reader sees it: a push button that says whether it is ticked,
// as the toolkit's check box does, and ticks or unticks on its default action.
class TaviCheckBoxAccessible : public MoAccessibleWidget
{
public:
    explicit TaviCheckBoxAccessible(TaviCheckBox *box);

    // The factory for TaviCheckBox; null for any other object.
    static MoAccessibleInterface *create(MoRttiObject *object);

    int state(int child) const override;
    bool hasDefaultAction() const override { return true; }

protected:
    bool press(MoGraphicsItem *self) override;
    MoString valueText() const override;
};
