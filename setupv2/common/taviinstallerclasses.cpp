#include "setupv2/common/taviinstallerclasses.h"

#include "setupv2/common/tavimessagebox.h"
#include "toolkit/core/mobasepositioner.h"
#include "toolkit/core/moclassregistration.h"
#include "toolkit/core/mocolumnpositioner.h"
#include "toolkit/core/modefaultitemeventhandler.h"
#include "toolkit/core/modefaultsceneeventhandler.h"
#include "toolkit/core/modefaultvieweventhandler.h"
#include "toolkit/core/modragevent.h"
#include "toolkit/core/moeventhandler.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/mofocusevent.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mohoverevent.h"
#include "toolkit/core/moitemeventhandler.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mopropertyanimation.h"
#include "toolkit/core/morowpositioner.h"
#include "toolkit/core/mosceneevent.h"
#include "toolkit/core/mosceneeventhandler.h"
#include "toolkit/core/movieweventhandler.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/widgets/mocharformat.h"
#include "toolkit/widgets/mocheckbox.h"
#include "toolkit/widgets/modocumentvalidater.h"
#include "toolkit/widgets/moediteventlistener.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicsedittext.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicsrectitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moimagewidget.h"
#include "toolkit/widgets/moinputfocuspainter.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/molineedit.h"
#include "toolkit/widgets/momessagebox.h"
#include "toolkit/widgets/monumwidthdocvalidater.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/mopushbutton.h"
#include "toolkit/widgets/moscrollarea.h"
#include "toolkit/widgets/moscrollbar.h"
#include "toolkit/widgets/mosimpleedit.h"
#include "toolkit/widgets/mosimpleediteventhandler.h"
#include "toolkit/widgets/motextcursor.h"
#include "toolkit/widgets/motextdocument.h"
#include "toolkit/widgets/motextformat.h"
#include "toolkit/widgets/motextlayoutengine.h"
#include "toolkit/widgets/motitlebar.h"
#include "toolkit/widgets/mowidgeteventhandler.h"
#include "toolkit/widgets/mowidgetitem.h"

namespace {

// What follows the program's own classes: the shared message box before the toolkit's, then
// the toolkit's classes.
const MoClassRegistrar kSharedClasses[] = {
    &TaviMessageBox::registerClass,
    &MoGraphicsItem::registerClass,
    &MoSceneEvent::registerClass,
    &MoEventAcceptedEvent::registerClass,
    &MoMouseEvent::registerClass,
    &MoSceneMouseEvent::registerClass,
    &MoMouseDownEvent::registerClass,
    &MoMouseUpEvent::registerClass,
    &MoMouseWheelEvent::registerClass,
    &MoMouseMoveEvent::registerClass,
    &MoMouseDbClickEvent::registerClass,
    &MoMouseClickedEvent::registerClass,
    &MoMouseHoverEvent::registerClass,
    &MoMouseLeaveEvent::registerClass,
    &MoKeyEvent::registerClass,
    &MoKeyDownEvent::registerClass,
    &MoKeyUpEvent::registerClass,
    &MoCharEvent::registerClass,
    &MoHoverEvent::registerClass,
    &MoHoverEnterEvent::registerClass,
    &MoHoverGainEvent::registerClass,
    &MoHoverLeaveEvent::registerClass,
    &MoFocusEvent::registerClass,
    &MoFocusInEvent::registerClass,
    &MoFocusOutEvent::registerClass,
    &MoFocusGainEvent::registerClass,
    &MoSceneDragEvent::registerClass,
    &MoDragStartEvent::registerClass,
    &MoDragMoveEvent::registerClass,
    &MoDragEndEvent::registerClass,
    &MoDragDropEvent::registerClass,
    &MoWinEventBase::registerClass,
    &MoResizeEvent::registerClass,
    &MoMoveEvent::registerClass,
    &MoWinOnShowEvent::registerClass,
    &MoWinEvent::registerClass,
    &MoNcHitTestEvent::registerClass,
    &MoWinCommandEventBase::registerClass,
    &MoWinCommandEvent::registerClass,
    &MoWinSysCommandEvent::registerClass,
    &MoPaintEvent::registerClass,
    &MoEraseBkgndEvent::registerClass,
    &MoMouseNcToClientEvent::registerClass,
    &MoWindowEvent::registerClass,
    &MoUpdateHoverEvent::registerClass,
    &MoWidgetItem::registerClass,
    &MoPushButton::registerClass,
    &MoSimpleEdit::registerClass,
    &MoLineEdit::registerClass,
    &MoEventSignalDispatch::registerClass,
    &MoPropertyAnimation::registerClass,
    &MoBasePositioner::registerClass,
    &MoRowPositioner::registerClass,
    &MoColumnPositioner::registerClass,
    &MoGraphicsPixmapItem::registerClass,
    &MoGraphicsMarginsPixmapItem::registerClass,
    &MoGraphicsFrameItem::registerClass,
    &MoProgressBar::registerClass,
    &MoGraphicsSimpleTextItem::registerClass,
    &MoCheckBox::registerClass,
    &MoWidgetEvent::registerClass,
    &MoCheckBoxEvent::registerClass,
    &MoTextEditEvent::registerClass,
    &MoMessageBoxEvent::registerClass,
    &MoTextCursor::registerClass,
    &MoCharFormat::registerClass,
    &MoTextFormat::registerClass,
    &MoTextDocument::registerClass,
    &MoTextLayoutEngine::registerClass,
    &MoGraphicsEditText::registerClass,
    &MoScrollArea::registerClass,
    &MoEventHandler::registerClass,
    &MoItemEventHandler::registerClass,
    &MoSceneEventHandler::registerClass,
    &MoViewEventHandler::registerClass,
    &MoDefaultItemEventHandler::registerClass,
    &MoWidgetEventHandler::registerClass,
    &MoDocumentValidater::registerClass,
    &MoNumWidthDocValidater::registerClass,
    &MoScrollBar::registerClass,
    &MoLabel::registerClass,
    &MoDefaultSceneEventHandler::registerClass,
    &MoDefaultViewEventHandler::registerClass,
    &MoGraphicsRectItem::registerClass,
    &MoInputFocusPainter::registerClass,
    &MoEditEventListener::registerClass,
    &MoSimpleEditEventHandler::registerClass,
    &MoMessageBox::registerClass,
    &MoTitleBar::registerClass,
    &MoImageWidget::registerClass,
};

} // namespace

void registerInstallerClasses(const MoClassRegistrar *own, int count)
{
    MoFrameWindow::registerClass();
    moRunClassRegistrars(own, count);
    moRunClassRegistrars(kSharedClasses,
                         static_cast<int>(sizeof kSharedClasses / sizeof kSharedClasses[0]));
}
