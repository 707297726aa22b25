#include "toolkit/widgets/mocheckbox.h"

#include "toolkit/core/mowidgetevent.h"
#include "toolkit/widgets/mocheckboxeventhandler.h"
#include "toolkit/widgets/mographicsframeitem.h"

MO_IMPLEMENT_CLASS(MoCheckBox, MoPushButton, moClassId("CBOX"))
MO_IMPLEMENT_REGISTRAR(MoCheckBox, moClassId("CBOX"))

namespace {

// By visual state; focus shows the pressed look.
const char *const kIndicators[2][MoGraphicsFrameItem::StateCount] = {
    {"mogui:checkbox_default_normal.png", "mogui:checkbox_default_hover.png",
     "mogui:checkbox_default_pressdown.png", "mogui:checkbox_default_pressdown.png",
     "mogui:checkbox_default_disable.png"},
    {"mogui:checkbox_selected_normal.png", "mogui:checkbox_selected_hover.png",
     "mogui:checkbox_selected_pressdown.png", "mogui:checkbox_selected_pressdown.png",
     "mogui:checkbox_selected_disable.png"},
};

} // namespace

MoCheckBox::MoCheckBox(MoGraphicsItem *parent) : MoPushButton(parent)
{
    setFlag(ItemIsFocusable, false);
    background()->hide();
    setEventHandler(new MoCheckBoxEventHandler(this, background()));
    updateIndicator();
    setText(MoString());
    adjustSize();
    setPartMargins(2.0, 2.0, 2.0);
}

void MoCheckBox::setChecked(bool on)
{
    const int value = on ? 1 : 0;
    if (value == m_checked)
        return;
    m_checked = value;
    updateIndicator();
    MoCheckBoxEvent event;
    event.setState(value);
    sendEvent(&event);
}

MoGraphicsFrameItem::State MoCheckBox::stateIndex() const
{
    return background()->visualState();
}

void MoCheckBox::updateIndicator()
{
    setIndicator(MoUrl(kIndicators[m_checked][stateIndex()]));
}

void MoCheckBox::setIndicator(const MoUrl &url)
{
    setIcon(url);
    adjustSize();
}
