#pragma once

#include "toolkit/widgets/mopushbutton.h"

// A push button without visible background whose icon is the check indicator for its
// checked and interaction state. Every change of the checked state is announced once
// with a MoCheckBoxEvent sent to the check box.
class MoCheckBox : public MoPushButton
{
    MO_DECLARE_CLASS(MoCheckBox)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoCheckBox(MoGraphicsItem *parent = nullptr);

    bool isChecked() const { return m_checked == 1; }
    void setChecked(bool on);
    // From the background's state bits: disabled 4, pressed 2, focused 3, hovered 1, else 0.
    MoGraphicsFrameItem::State stateIndex() const;
    void updateIndicator();
    void setIndicator(const MoUrl &url);

private:
    int m_checked = 0;
};
