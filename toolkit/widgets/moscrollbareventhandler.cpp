#include "toolkit/widgets/moscrollbareventhandler.h"

#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/widgets/moscrollbar.h"

MO_IMPLEMENT_CLASS(MoScrollBarEventHandler, MoWidgetEventHandler, moClassId("SBEH"))
MO_IMPLEMENT_REGISTRAR(MoScrollBarEventHandler, moClassId("SBEH"))

MoScrollBarEventHandler::MoScrollBarEventHandler(MoScrollBar *bar, MoGraphicsFrameItem *frameItem)
    : MoWidgetEventHandler(bar, frameItem)
{
}

void MoScrollBarEventHandler::mouseWheelEvent(MoMouseWheelEvent *event)
{
    if (MoScrollBar *bar = moCast<MoScrollBar>(item()))
        bar->wheel(event->isWheelUp());
}

void MoScrollBarEventHandler::mouseClickedEvent(MoMouseClickedEvent *event)
{
    if (MoScrollBar *bar = moCast<MoScrollBar>(item()))
        bar->trackClicked(MoPointF(event->itemPos().x(), event->itemPos().y()));
}

void MoScrollBarEventHandler::keyDownEvent(MoKeyDownEvent *event)
{
    MoScrollBar *bar = moCast<MoScrollBar>(item());
    if (bar && bar->key(event->keyCode()))
        event->setAccepted(true);
}
