#include "toolkit/widgets/mowidgetitem.h"

#include "toolkit/core/moanchors.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mowidgeteventhandler.h"

MO_IMPLEMENT_CLASS(MoWidgetItem, MoGraphicsItem, moClassId("WTIM"))
MO_IMPLEMENT_REGISTRAR(MoWidgetItem, moClassId("WTIM"))

MoWidgetItem::MoWidgetItem(MoGraphicsItem *parent) : MoGraphicsItem(parent)
{
    setFlag(ItemIsFocusable | ItemAcceptsHover);
    setFocusPolicy(ClickFocus);
    setFlag(ItemStopsClickFocus | ItemStopsMouseSearch | ItemContainsChildrenInShape
            | ItemHasNoContents);
    setAcceptedMouseButtons(MoMouseEvent::LeftButton, true);
    m_background = new MoGraphicsFrameItem(this);
    m_background->setName(MoString(L"background"));
    m_background->anchors()->setFill(this);
    setEventHandler(new MoWidgetEventHandler(this, m_background));
    setWidgetFlag(true);
}

MoEventSignalDispatch *MoWidgetItem::eventSignalDispatch()
{
    MoWidgetEventHandler *handler = moCast<MoWidgetEventHandler>(eventHandler());
    return handler ? handler->signalDispatch() : nullptr;
}

void MoWidgetItem::registerProperties()
{
    MoGraphicsItem::registerProperties();
}
