#include "toolkit/widgets/mocheckboxeventhandler.h"

#include "toolkit/widgets/mocheckbox.h"

MO_IMPLEMENT_CLASS(MoCheckBoxEventHandler, MoWidgetEventHandler, moClassId("CBER"))
MO_IMPLEMENT_REGISTRAR(MoCheckBoxEventHandler, moClassId("CBER"))

MoCheckBoxEventHandler::MoCheckBoxEventHandler(MoCheckBox *checkBox, MoGraphicsFrameItem *frameItem)
    : MoWidgetEventHandler(checkBox, frameItem)
{
}

void MoCheckBoxEventHandler::updateIndicator()
{
    if (MoCheckBox *checkBox = moCast<MoCheckBox>(item()))
        checkBox->updateIndicator();
}

void MoCheckBoxEventHandler::mouseDownEvent(MoMouseDownEvent *event)
{
    MoWidgetEventHandler::mouseDownEvent(event);
    updateIndicator();
}

void MoCheckBoxEventHandler::mouseUpEvent(MoMouseUpEvent *event)
{
    MoWidgetEventHandler::mouseUpEvent(event);
    updateIndicator();
}

void MoCheckBoxEventHandler::mouseClickedEvent(MoMouseClickedEvent *)
{
    if (MoCheckBox *checkBox = moCast<MoCheckBox>(item()))
        checkBox->setChecked(!checkBox->isChecked());
}

void MoCheckBoxEventHandler::hoverEnterEvent(MoHoverEnterEvent *event)
{
    MoWidgetEventHandler::hoverEnterEvent(event);
    updateIndicator();
}

void MoCheckBoxEventHandler::hoverLeaveEvent(MoHoverLeaveEvent *event)
{
    MoWidgetEventHandler::hoverLeaveEvent(event);
    updateIndicator();
}

void MoCheckBoxEventHandler::focusInEvent(MoFocusInEvent *event)
{
    MoWidgetEventHandler::focusInEvent(event);
    updateIndicator();
}

void MoCheckBoxEventHandler::focusOutEvent(MoFocusOutEvent *event)
{
    MoWidgetEventHandler::focusOutEvent(event);
    updateIndicator();
}
