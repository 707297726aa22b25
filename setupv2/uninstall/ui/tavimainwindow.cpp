#include "setupv2/uninstall/ui/tavimainwindow.h"

#include "base/cfilelogger.h"
#include "setupv2/uninstall/ui/taviprogresspanel.h"
#include "setupv2/uninstall/ui/tavititlebar.h"
#include "setupv2/uninstall/ui/taviuninstallmessages.h"
#include "setupv2/uninstall/ui/taviwindowstyle.h"
#include "toolkit/core/moanchors.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/mopushbutton.h"

MO_IMPLEMENT_CLASS(TaviMainWindow, MoFrameWindow, moClassId("KCWW"))

namespace {

const MoColor kButtonTextColor(255, 255, 255);
// The button cannot be used while files are deleted, and looks it.
constexpr double kDisabledOpacity = 0.45;

} // namespace

TaviMainWindow::TaviMainWindow(MoObject *parent) : MoFrameWindow(parent)
{
    _initWindow();
    m_titleBar = new TaviTitleBar(this, MoString(L"KeloTavi卸载"));
    m_titleBar->closeButton()->hide();
    m_titleBar->closeButton()->eventSignalDispatch()->connect(
        MoMouseClickedEvent::staticClassInfo(), this, &TaviMainWindow::onCloseClicked);
    _createBody();
}

TaviMainWindow::~TaviMainWindow() = default;

void TaviMainWindow::_initWindow()
{
    initUninstallWindow(this, MoString(L"KeloTavi卸载"), MoColor(255, 255, 255, 246));
    eventSignalDispatch()->connect(MoWindowEvent::staticClassInfo(), this,
                                   &TaviMainWindow::onWindowEvent);
}

void TaviMainWindow::_createBody()
{
    m_panel = new TaviProgressPanel(this);
    m_panel->anchors()->setTop(MoAnchorLine(m_titleBar, MoAnchorLine::Bottom));
    m_panel->anchors()->setLeft(MoAnchorLine(this, MoAnchorLine::Left));
    m_panel->anchors()->setRight(MoAnchorLine(this, MoAnchorLine::Right));
    m_panel->anchors()->setBottom(MoAnchorLine(this, MoAnchorLine::Bottom));
    const MoRectF status = m_panel->statusText()->geometry();
    writeLog(L"rect is: %f,%f,%f,%f", status.x(), status.y(), status.width(), status.height());

    m_button = createUninstallButton(this, MoString(L"取消"), kButtonTextColor,
                                     {"uninstall:confirmbtn_normal.png",
                                      "uninstall:confirmbtn_hover.png",
                                      "uninstall:confirmbtn_down.png"});
    m_button->setStateImage(MoGraphicsFrameItem::Focus, MoUrl("uninstall:confirmbtn_hover.png"));
    m_button->anchors()->setRight(MoAnchorLine(this, MoAnchorLine::Right));
    m_button->anchors()->setBottom(MoAnchorLine(this, MoAnchorLine::Bottom));
    m_button->anchors()->setRightMargin(125);
    m_button->anchors()->setBottomMargin(20);
    m_button->setEnabled(false);
    m_button->setOpacity(kDisabledOpacity);
    m_button->eventSignalDispatch()->connect(MoMouseClickedEvent::staticClassInfo(), this,
                                             &TaviMainWindow::onCloseClicked);
}

void TaviMainWindow::onWindowEvent(MoGraphicsItem *, MoEvent *event)
{
    auto *windowEvent = static_cast<MoWindowEvent *>(event);
    switch (windowEvent->message()) {
    case MSG_CLEAN_PROGRESS: {
        const TaviCleanProgress data
            = TaviCleanProgress::take(windowEvent->wParam(), windowEvent->lParam());
        m_panel->reportProgress(MoString::fromStdWString(*data.path), *data.fraction);
        break;
    }
    case MSG_CLEAN_FINISH: onCleanFinish(); break;
    default: return;
    }
    event->setAccepted(true);
}

void TaviMainWindow::onCleanFinish()
{
    m_panel->finish();
    setUninstallButtonText(m_button, MoString(L"完成"), kButtonTextColor);
    m_button->setEnabled(true);
    m_button->setOpacity(1.0);
    m_titleBar->closeButton()->show();
}

void TaviMainWindow::onCloseClicked(MoGraphicsItem *item, MoEvent *event)
{
    event->setAccepted(true);
    if (item->isEnabled())
        close();
}
