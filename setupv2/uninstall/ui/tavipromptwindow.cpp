#include "setupv2/uninstall/ui/tavipromptwindow.h"

#include "setupv2/uninstall/itaviuninstallcontrol.h"
#include "setupv2/uninstall/ui/tavititlebar.h"
#include "setupv2/uninstall/ui/taviuninstallmessages.h"
#include "setupv2/uninstall/ui/taviwindowstyle.h"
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
    icon->anchors()->setLeft(MoAnchorLine(page, MoAnchorLine::Left));
    icon->anchors()->setTop(MoAnchorLine(page, MoAnchorLine::Top));
    icon->anchors()->setLeftMargin(left);
    icon->anchors()->setTopMargin(32);
    return icon;
}

} // namespace

TaviPromptWindow::TaviPromptWindow(MoObject *parent) : MoFrameWindow(parent)
{
    _initWindow();
    m_titleBar = new TaviTitleBar(this, MoString(L"KeloTavi卸载"));
    m_titleBar->closeButton()->eventSignalDispatch()->connect(
        MoMouseClickedEvent::staticClassInfo(), this, &TaviPromptWindow::onCloseClicked);
    _createBody();
    setMode(QuestionMode);
}

TaviPromptWindow::~TaviPromptWindow() = default;

void TaviPromptWindow::_initWindow()
{
    initUninstallWindow(this, MoString(L"KeloTavi 卸载"), MoColor(255, 255, 255, 255));
    eventSignalDispatch()->connect(MoWindowEvent::staticClassInfo(), this,
                                   &TaviPromptWindow::onWindowEvent);
}

void TaviPromptWindow::_createBody()
{
    m_body = new MoGraphicsItem(this);
    m_body->anchors()->setTop(MoAnchorLine(m_titleBar, MoAnchorLine::Bottom));
    m_body->anchors()->setLeft(MoAnchorLine(this, MoAnchorLine::Left));
    m_body->anchors()->setRight(MoAnchorLine(this, MoAnchorLine::Right));
    m_body->anchors()->setBottom(MoAnchorLine(this, MoAnchorLine::Bottom));

    m_questionPage = createPage(m_body);
    MoGraphicsPixmapItem *question = createIcon(m_questionPage, "uninstall:question_icon.png", 80);
    MoGraphicsSimpleTextItem *ask
        = createUninstallText(m_questionPage, MoString(L"确定卸载KeloTavi吗？"), kTextColor);
    ask->anchors()->setLeft(MoAnchorLine(question, MoAnchorLine::Right));
    ask->anchors()->setVerticalCenter(MoAnchorLine(question, MoAnchorLine::VCenter));
    ask->anchors()->setMargins(16);

    m_runningPage = createPage(m_body);
    MoGraphicsPixmapItem *warning = createIcon(m_runningPage, "uninstall:warning_icon.png", 33);
    MoGraphicsSimpleTextItem *notice
        = createUninstallText(m_runningPage,
                              MoString(L"检测到KeloTavi正在运行，卸载无法继续！\n请关闭KeloTavi，并"
                                       L"单击[重试]。\n或者单击[取消]退出卸载。"),
                              kTextColor);
    notice->anchors()->setLeft(MoAnchorLine(warning, MoAnchorLine::Right));
    notice->anchors()->setTop(MoAnchorLine(m_runningPage, MoAnchorLine::Top));
    notice->anchors()->setLeftMargin(10);
    notice->anchors()->setTopMargin(30);

    m_cancel
        = createUninstallButton(this, MoString(L"取消"), MoColor(62, 62, 62),
                                {"uninstall:cancelbtn_normal.png", "uninstall:cancelbtn_hover.png",
                                 "uninstall:cancelbtn_down.png"});
    m_cancel->anchors()->setRight(MoAnchorLine(this, MoAnchorLine::Right));
    m_cancel->anchors()->setBottom(MoAnchorLine(this, MoAnchorLine::Bottom));
    m_cancel->anchors()->setRightMargin(84);
    m_cancel->anchors()->setBottomMargin(20);
    m_cancel->eventSignalDispatch()->connect(MoMouseClickedEvent::staticClassInfo(), this,
                                             &TaviPromptWindow::onCloseClicked);

    m_confirm = createUninstallButton(this, MoString(L"确定"), MoColor(255, 255, 255),
                                      {"uninstall:confirmbtn_normal.png",
                                       "uninstall:confirmbtn_hover.png",
                                       "uninstall:confirmbtn_down.png"});
    m_confirm->anchors()->setRight(MoAnchorLine(m_cancel, MoAnchorLine::Left));
    m_confirm->anchors()->setVerticalCenter(MoAnchorLine(m_cancel, MoAnchorLine::VCenter));
    m_confirm->anchors()->setRightMargin(10);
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
        setUninstallButtonText(m_confirm, MoString(L"重试"), MoColor(255, 255, 255));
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
