#include "setupv2/uninstall/ui/tavimainwindow.h"

#include "base/cfilelogger.h"
#include "setupv2/uninstall/ui/taviprogresspanel.h"
#include "setupv2/uninstall/ui/taviuninstallmessages.h"
#include "setupv2/uninstall/ui/taviuninstallresources.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/mopushbutton.h"

MO_IMPLEMENT_CLASS(TaviMainWindow, MoFrameWindow, moClassId("KCWW"))

namespace {

using namespace TaviSetupStyle;

const MoColor kButtonTextColor(255, 255, 255);
// The button cannot be used while files are deleted, and looks it.
constexpr double kDisabledOpacity = 0.45;

} // namespace

TaviMainWindow::TaviMainWindow(MoObject *parent) : MoFrameWindow(parent)
{
    _initWindow();
    m_titleBar = new TaviTitleBar(this, MoString(L"KeloTavi卸载"), uninstallTitleBarLook());
    m_titleBar->closeButton()->hide();
    m_titleBar->closeButton()->eventSignalDispatch()->connect(
        MoMouseClickedEvent::staticClassInfo(), this, &TaviMainWindow::onCloseClicked);
    _createBody();
}

TaviMainWindow::~TaviMainWindow() = default;

void TaviMainWindow::_initWindow()
{
    initUninstallResources();
    setUpWindow(this, uninstallWindowLook(MoString(L"KeloTavi卸载"), MoColor(255, 255, 255, 246)));
    eventSignalDispatch()->connect(MoWindowEvent::staticClassInfo(), this,
                                   &TaviMainWindow::onWindowEvent);
}

void TaviMainWindow::_createBody()
{
    m_panel = new TaviProgressPanel(this);
    pin(m_panel, m_titleBar, MoAnchorLine::Top, MoAnchorLine::Bottom, 0);
    pin(m_panel, this, MoAnchorLine::Left, MoAnchorLine::Left, 0);
    pin(m_panel, this, MoAnchorLine::Right, MoAnchorLine::Right, 0);
    pin(m_panel, this, MoAnchorLine::Bottom, MoAnchorLine::Bottom, 0);
    const MoRectF status = m_panel->statusText()->geometry();
    writeLog(L"rect is: %f,%f,%f,%f", status.x(), status.y(), status.width(), status.height());

    m_button = button(this,
                      {"uninstall:confirmbtn_normal.png", "uninstall:confirmbtn_hover.png",
                       "uninstall:confirmbtn_down.png", "uninstall:confirmbtn_hover.png"},
                      MoString(L"取消"), 12, kButtonTextColor);
    pin(m_button, this, MoAnchorLine::Right, MoAnchorLine::Right, 125);
    pin(m_button, this, MoAnchorLine::Bottom, MoAnchorLine::Bottom, 20);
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
        // Any program can post this number; one of another process carries no payload.
        if (data.path && data.fraction)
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
    setButtonLabel(m_button, MoString(L"完成"), 12, kButtonTextColor);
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
