#include "setupv2/uninstall/ui/tavipromptwindow.h"

#include "setupv2/uninstall/itaviuninstallcontrol.h"
#include "setupv2/uninstall/ui/taviuninstallmessages.h"
#include "setupv2/uninstall/ui/taviuninstallresources.h"
#include "toolkit/core/moanchors.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moloadimage.h"
#include "toolkit/widgets/mopushbutton.h"

MO_IMPLEMENT_CLASS(TaviPromptWindow, MoFrameWindow, moClassId("KCWW"))

namespace {

using namespace TaviSetupStyle;

const MoColor kTextColor(51, 51, 51);

MoGraphicsItem *createPage(MoGraphicsItem *body)
{
    auto *page = new MoGraphicsItem(body);
    page->anchors()->setFill(body);
    return page;
}

MoGraphicsPixmapItem *createIcon(MoGraphicsItem *page, const char *url, double left)
{
    auto *icon = new MoGraphicsPixmapItem(page);
    icon->setImage(loadImage(MoUrl(url)));
    pin(icon, page, MoAnchorLine::Left, MoAnchorLine::Left, left);
    pin(icon, page, MoAnchorLine::Top, MoAnchorLine::Top, 32);
    return icon;
}

} // namespace

TaviPromptWindow::TaviPromptWindow(MoObject *parent) : MoFrameWindow(parent)
{
    _initWindow();
    m_titleBar = new TaviTitleBar(this, MoString(L"KeloTavi卸载"), uninstallTitleBarLook());
    m_titleBar->closeButton()->eventSignalDispatch()->connect(
        MoMouseClickedEvent::staticClassInfo(), this, &TaviPromptWindow::onCloseClicked);
    _createBody();
    setMode(QuestionMode);
}

TaviPromptWindow::~TaviPromptWindow() = default;

void TaviPromptWindow::_initWindow()
{
    initUninstallResources();
    setUpWindow(this, uninstallWindowLook(MoString(L"KeloTavi 卸载"), MoColor(255, 255, 255, 255)));
    eventSignalDispatch()->connect(MoWindowEvent::staticClassInfo(), this,
                                   &TaviPromptWindow::onWindowEvent);
}

void TaviPromptWindow::_createBody()
{
    m_body = new MoGraphicsItem(this);
    pin(m_body, m_titleBar, MoAnchorLine::Top, MoAnchorLine::Bottom, 0);
    pin(m_body, this, MoAnchorLine::Left, MoAnchorLine::Left, 0);
    pin(m_body, this, MoAnchorLine::Right, MoAnchorLine::Right, 0);
    pin(m_body, this, MoAnchorLine::Bottom, MoAnchorLine::Bottom, 0);

    m_questionPage = createPage(m_body);
    MoGraphicsPixmapItem *question = createIcon(m_questionPage, "uninstall:question_icon.png", 80);
    MoGraphicsSimpleTextItem *ask
        = text(m_questionPage, MoString(L"确定卸载KeloTavi吗？"), 12, kTextColor);
    ask->anchors()->setLeft(MoAnchorLine(question, MoAnchorLine::Right));
    ask->anchors()->setVerticalCenter(MoAnchorLine(question, MoAnchorLine::VCenter));
    ask->anchors()->setMargins(16);

    m_runningPage = createPage(m_body);
    MoGraphicsPixmapItem *warning = createIcon(m_runningPage, "uninstall:warning_icon.png", 33);
    MoGraphicsSimpleTextItem *notice
        = text(m_runningPage,
               MoString(L"检测到KeloTavi正在运行，卸载无法继续！\n请关闭KeloTavi，并"
                        L"单击[重试]。\n或者单击[取消]退出卸载。"),
               12, kTextColor);
    pin(notice, warning, MoAnchorLine::Left, MoAnchorLine::Right, 10);
    pin(notice, m_runningPage, MoAnchorLine::Top, MoAnchorLine::Top, 30);

    m_cancel = button(this,
                      {"uninstall:cancelbtn_normal.png", "uninstall:cancelbtn_hover.png",
                       "uninstall:cancelbtn_down.png"},
                      MoString(L"取消"), 12, MoColor(62, 62, 62));
    pin(m_cancel, this, MoAnchorLine::Right, MoAnchorLine::Right, 84);
    pin(m_cancel, this, MoAnchorLine::Bottom, MoAnchorLine::Bottom, 20);
    m_cancel->eventSignalDispatch()->connect(MoMouseClickedEvent::staticClassInfo(), this,
                                             &TaviPromptWindow::onCloseClicked);

    m_confirm = button(this,
                       {"uninstall:confirmbtn_normal.png", "uninstall:confirmbtn_hover.png",
                        "uninstall:confirmbtn_down.png"},
                       MoString(L"确定"), 12, MoColor(255, 255, 255));
    pin(m_confirm, m_cancel, MoAnchorLine::Right, MoAnchorLine::Left, 10);
    m_confirm->anchors()->setVerticalCenter(MoAnchorLine(m_cancel, MoAnchorLine::VCenter));
    m_confirm->eventSignalDispatch()->connect(MoMouseClickedEvent::staticClassInfo(), this,
                                              &TaviPromptWindow::onConfirmClicked);
}

void TaviPromptWindow::setMode(Mode mode)
{
    if (mode != QuestionMode && mode != RunningMode)
        return;
    m_mode = mode;
    // Both pages fit the window's one height, so the window keeps its size.
    if (mode == RunningMode)
        setButtonLabel(m_confirm, MoString(L"重试"), 12, MoColor(255, 255, 255));
    m_questionPage->setVisible(mode == QuestionMode);
    m_runningPage->setVisible(mode == RunningMode);
}

void TaviPromptWindow::onWindowEvent(MoGraphicsItem *, MoEvent *event)
{
    auto *windowEvent = static_cast<MoWindowEvent *>(event);
    switch (windowEvent->message()) {
    case MSG_PROMPT_RUNNING:
        setMode(RunningMode);
        show(SW_SHOWNORMAL);
        break;
    case MSG_PROMPT_CLOSE: close(); break;
    default: return;
    }
    event->setAccepted(true);
}

void TaviPromptWindow::onConfirmClicked(MoGraphicsItem *, MoEvent *event)
{
    event->setAccepted(true);
    hide();
    if (m_control)
        m_control->startCheck();
}

void TaviPromptWindow::onCloseClicked(MoGraphicsItem *, MoEvent *event)
{
    event->setAccepted(true);
    close();
}
