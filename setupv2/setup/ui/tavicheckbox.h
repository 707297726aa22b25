#pragma once

#include "toolkit/widgets/mopushbutton.h"
#include "toolkit/widgets/mowidgeteventhandler.h"

// The setup's check box: the toolkit check box's behaviour with the setup pack's
// indicators. Every change of the checked state is announced once with a MoCheckBoxEvent.
class TaviCheckBox : public MoPushButton
{
    MO_DECLARE_CLASS(TaviCheckBox)
    MO_DECLARE_REGISTRAR()

public:
    explicit TaviCheckBox(MoGraphicsItem *parent = nullptr);

    static TaviCheckBox *cast(MoGraphicsItem *item);

    bool isChecked() const { return m_checked == 1; }
    void setChecked(bool on);
    // The label, in the label part's font, with the box's width fitted to indicator and label.
    void setText(const MoString &text);
    // The indicator of the checked state and the visual state (normal, hovered, pressed,
    // focused, disabled), then the size fitted to it.
    void _updateImages();

private:
    int m_checked = 0;
};

// Its handler: the indicator follows hover, press and focus; a click toggles the box.
class TaviCheckBoxEventHandler : public MoWidgetEventHandler
{
    MO_DECLARE_CLASS(TaviCheckBoxEventHandler)

public:
    explicit TaviCheckBoxEventHandler(TaviCheckBox *checkBox = nullptr, MoGraphicsFrameItem *frameItem = nullptr);

    void mouseDownEvent(MoMouseDownEvent *event) override;
    void mouseUpEvent(MoMouseUpEvent *event) override;
    void mouseClickedEvent(MoMouseClickedEvent *event) override;
    void hoverEnterEvent(MoHoverEnterEvent *event) override;
    void hoverLeaveEvent(MoHoverLeaveEvent *event) override;
    void focusInEvent(MoFocusInEvent *event) override;
    void focusOutEvent(MoFocusOutEvent *event) override;

private:
    void updateImages();
};
