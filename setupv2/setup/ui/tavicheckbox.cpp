#include "setupv2/setup/ui/tavicheckbox.h"

#include "toolkit/core/mowidgetevent.h"
#include "toolkit/widgets/mographicsframeitem.h"

MO_IMPLEMENT_CLASS(TaviCheckBox, MoPushButton, moClassId("CBOX"))
MO_IMPLEMENT_REGISTRAR(TaviCheckBox, moClassId("CBOX"))
MO_IMPLEMENT_CLASS(TaviCheckBoxEventHandler, MoWidgetEventHandler, moClassId("CBER"))

namespace {

// By visual state; a disabled ticked box shows the dimmed tick.
const char *const kIndicators[2][MoGraphicsFrameItem::StateCount] = {
    {"setup:checkbox_uncheckednormal.png", "setup:checkbox_uncheckedhover.png",
     "setup:checkbox_uncheckedhover.png", "setup:checkbox_uncheckedhover.png",
     "setup:checkbox_uncheckednormal.png"},
    {"setup:checkbox_checkednormal.png", "setup:checkbox_checkedhover.png", "setup:checkbox_checkedhover.png",
     "setup:checkbox_checkedhover.png", "setup:checkbox_checkeddown.png"},
};

} // namespace

TaviCheckBox::TaviCheckBox(MoGraphicsItem *parent) : MoPushButton(parent)
{
    setFlag(ItemIsFocusable, false);
    background()->hide();
    setEventHandler(new TaviCheckBoxEventHandler(this, background()));
    _updateImages();
    setText(MoString());
    setPartMargins(2.0, 2.0, 2.0);
}

TaviCheckBox *TaviCheckBox::cast(MoGraphicsItem *item)
{
    return moCast<TaviCheckBox>(item);
}

void TaviCheckBox::setChecked(bool on)
{
    const int value = on ? 1 : 0;
    if (value == m_checked)
        return;
    m_checked = value;
    _updateImages();
    MoCheckBoxEvent event;
    event.setState(value);
    sendEvent(&event);
}

void TaviCheckBox::setText(const MoString &text)
{
    MoPushButton::setText(text);
    adjustSize();
}

void TaviCheckBox::_updateImages()
{
    // Disabled is a widget state the frame item does not show: the painter greys it.
    const int state = isEnabled() ? background()->visualState() : MoGraphicsFrameItem::Disabled;
    setIcon(MoUrl(kIndicators[m_checked][state]));
    adjustSize();
}

TaviCheckBoxEventHandler::TaviCheckBoxEventHandler(TaviCheckBox *checkBox, MoGraphicsFrameItem *frameItem)
    : MoWidgetEventHandler(checkBox, frameItem)
{
}

void TaviCheckBoxEventHandler::updateImages()
{
    if (TaviCheckBox *checkBox = TaviCheckBox::cast(item()))
        checkBox->_updateImages();
}

void TaviCheckBoxEventHandler::mouseDownEvent(MoMouseDownEvent *event)
{
    MoWidgetEventHandler::mouseDownEvent(event);
    updateImages();
}

void TaviCheckBoxEventHandler::mouseUpEvent(MoMouseUpEvent *event)
{
    MoWidgetEventHandler::mouseUpEvent(event);
    updateImages();
}

void TaviCheckBoxEventHandler::mouseClickedEvent(MoMouseClickedEvent *)
{
    if (TaviCheckBox *checkBox = TaviCheckBox::cast(item()))
        checkBox->setChecked(!checkBox->isChecked());
}

void TaviCheckBoxEventHandler::hoverEnterEvent(MoHoverEnterEvent *event)
{
    MoWidgetEventHandler::hoverEnterEvent(event);
    updateImages();
}

void TaviCheckBoxEventHandler::hoverLeaveEvent(MoHoverLeaveEvent *event)
{
    MoWidgetEventHandler::hoverLeaveEvent(event);
    updateImages();
}

void TaviCheckBoxEventHandler::focusInEvent(MoFocusInEvent *event)
{
    MoWidgetEventHandler::focusInEvent(event);
    updateImages();
}

void TaviCheckBoxEventHandler::focusOutEvent(MoFocusOutEvent *event)
{
    MoWidgetEventHandler::focusOutEvent(event);
    updateImages();
}
