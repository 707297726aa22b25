#include "setupv2/setup/ui/tavicheckwindow.h"

#include "base/cfilelogger.h"
#include "base/processutils.h"
#include "setupv2/common/tavisetupstyle.h"
#include "setupv2/common/tavititlebar.h"
#include "setupv2/setup/itavisetupcontrol.h"
#include "setupv2/setup/tavisetupsettings.h"
#include "setupv2/setup/ui/tavisetupmessages.h"
#include "setupv2/setup/ui/tavisetupresourcepack.h"
#include "setupv2/setup/ui/tavisetupui.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/mofont.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moloadimage.h"
#include "toolkit/widgets/mopushbutton.h"

#include <shellapi.h>

#include <vector>

MO_IMPLEMENT_CLASS(TaviCheckWindow, MoFrameWindow, moClassId("KCWW"))

namespace {

using Line = MoAnchorLine;
using namespace TaviSetupStyle;

const wchar_t kAxUsingText[] = L"检测到以下程序正在使用keloTavi虚拟摄像头，\n请先关闭以下程序后再重新运行安装程序。";

// The dialog buttons of the setup: a confirm button is green with a white label, the others
// white with the body's text colour.
enum ButtonLook { PlainLook, ConfirmLook };

void setDialogButtonLook(MoPushButton *button, ButtonLook look, const MoString &label)
{
    const bool confirm = look == ConfirmLook;
    if (confirm)
        setButtonImages(button,
                        setupButtonImages("setup:confirmbtn_normal.png",
                                          "setup:confirmbtn_hover.png",
                                          "setup:confirmbtn_down.png"));
    else
        setButtonImages(button,
                        setupButtonImages("setup:cancelbtn_normal.png", "setup:cancelbtn_hover.png",
                                          "setup:cancelbtn_down.png"));
    setButtonLabel(button, label, 12, confirm ? kWhite : kBodyText);
}

MoPushButton *makeButton(MoGraphicsItem *parent, const wchar_t *accessibleName, ButtonLook look,
                         const wchar_t *label)
{
    auto *button = new MoPushButton(parent);
    button->setAccessibleName(MoString(accessibleName));
    setDialogButtonLook(button, look, MoString(label));
    return button;
}

void placeButton(MoPushButton *button, MoGraphicsItem *rightOf, Line::Line rightEdge,
                 double rightMargin, MoGraphicsItem *body)
{
    pin(button, rightOf, Line::Right, rightEdge, rightMargin);
    pin(button, body, Line::Top, Line::Top, 90);
}

} // namespace

TaviCheckWindow::TaviCheckWindow(MoObject *parent) : MoFrameWindow(parent)
{
    setupResourcePack();
    _initWindow();
    _initProcessNames();
}

void TaviCheckWindow::setObservers(TaviSetupUI *setupBridge, ITaviSetupControl *setupControl)
{
    bridge = setupBridge;
    control = setupControl;
}

void TaviCheckWindow::_initWindow()
{
    MoFont::setDefaultPixelSize(12);
    assignSetupAlias();
    setUpWindow(this, setupWindowLook(351, 192));
    _createTitleBar();
    _createBody();
    eventSignalDispatch()->connect(MoWindowEvent::staticClassInfo(), this, &TaviCheckWindow::onWindowEvent);
}

void TaviCheckWindow::_createTitleBar()
{
    // No picture of its own; the close button belongs to the window.
    const TaviTitleBar::Look look
        = {nullptr,
           MoMargins(9, 0, 8, 0),
           6,
           setupButtonImages("setup:normal_close.png", "setup:hover_close.png",
                             "setup:press_close.png"),
           3,
           6,
           true};
    titleBar = new TaviTitleBar(this, MoString(L"安装检测"), look);
    closeButton = titleBar->closeButton();
    closeButton->setAccessibleName(MoString(L"closeBtn"));
    closeButton->eventSignalDispatch()->connect(MoMouseClickedEvent::staticClassInfo(), this,
                                                &TaviCheckWindow::onCancelClicked);
}

void TaviCheckWindow::_createBody()
{
    // The body keeps the window's outer size, so the button row lies centred on the white
    // content between the shadow margins.
    body = new MoGraphicsMarginsPixmapItem(this);
    body->setMargins(MoMargins(0, 1, 1, 0));
    body->resize(351, 158);
    pin(body, titleBar, Line::Top, Line::Bottom, 0);
    pin(body, this, Line::Left, Line::Left, 0);

    warningIcon = new MoGraphicsPixmapItem(body);
    warningIcon->setImage(loadImage(MoUrl("setup:warning_icon.png")));
    pin(warningIcon, body, Line::Left, Line::Left, 35);
    pin(warningIcon, body, Line::Top, Line::Top, 19);

    statusText = text(body, MoString(L"正在检测安装环境，请稍等..."), 12, kBodyText);
    statusText->setAccessibleName(MoString(L"statusText"));
    pin(statusText, warningIcon, Line::Left, Line::Right, 5);
    pin(statusText, body, Line::Top, Line::Top, 28);

    detailText = text(body, MoString(), 12, kBodyText);
    detailText->setAccessibleName(MoString(L"detailText"));
    pin(detailText, warningIcon, Line::Left, Line::Right, 5);
    pin(detailText, body, Line::Top, Line::Top, 10);
    detailText->hide();

    cancelButton = makeButton(body, L"cancelBtn", PlainLook, L"取消");
    placeButton(cancelButton, body, Line::Right, 58, body);
    retryButton = makeButton(body, L"retryBtn", ConfirmLook, L"重试");
    placeButton(retryButton, cancelButton, Line::Left, 18, body);
    retryButton->hide();
    helpButton = makeButton(body, L"helpBtn", PlainLook, L"帮助");
    placeButton(helpButton, retryButton, Line::Left, 18, body);
    helpButton->hide();

    cancelButton->eventSignalDispatch()->connect(MoMouseClickedEvent::staticClassInfo(), this,
                                                 &TaviCheckWindow::onCancelClicked);
    retryButton->eventSignalDispatch()->connect(MoMouseClickedEvent::staticClassInfo(), this,
                                                &TaviCheckWindow::onRetryClicked);
    helpButton->eventSignalDispatch()->connect(MoMouseClickedEvent::staticClassInfo(), this,
                                               &TaviCheckWindow::onHelpClicked);
}

void TaviCheckWindow::_initProcessNames()
{
    processNames[L"KeloTavi.exe"] = L"KeloTavi";
    processNames[L"Kelo.exe"] = L"Kelo语音";
    processNames[L"QQ.exe"] = L"腾讯QQ";
}

std::wstring TaviCheckWindow::axUsingNames() const
{
    std::vector<std::wstring> programs;
    if (!listProcessesUsingModule(L"KeloVirtualCam.ax", programs))
        return std::wstring();
    std::wstring names;
    for (const std::wstring &program : programs) {
        if (!names.empty())
            names += L"\n";
        // The lookup is exact: another letter case shows the executable's name.
        const auto known = processNames.find(program);
        names += known != processNames.end() && !known->second.empty() ? known->second : program;
    }
    return names;
}

void TaviCheckWindow::showAxUsingBox()
{
    const std::wstring names = axUsingNames();
    if (names.empty())
        return;
    const std::wstring message = std::wstring(kAxUsingText) + L"\r\n\r\n[" + names + L"]";
    MessageBoxW(winId(), message.c_str(), L"KeloTavi安装程序", MB_ICONWARNING);
}

void TaviCheckWindow::onWindowEvent(MoGraphicsItem *, MoEvent *event)
{
    auto *windowEvent = static_cast<MoWindowEvent *>(event);
    const UINT message = windowEvent->message();
    if (message != MSG_SHOW_MAIN_UI) {
        show(SW_SHOWNORMAL);
        // A notice waits for the user: it must not stay behind another window, such as the
        // running setup's own at the same place, also one that setup shows later.
        if (HWND window = winId()) {
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetForegroundWindow(window);
        }
    }
    switch (message) {
    case MSG_SETUP_INVALID:
        cancelButton->setText(MoString(L"确定"));
        statusText->setText(MoString(L"你的KeloTavi安装程序存在风险，\n请到官网下载。"));
        statusText->adjustSize();
        break;
    case MSG_SETUP_EXIST:
        cancelButton->setText(MoString(L"确定"));
        setDialogButtonLook(cancelButton, ConfirmLook, MoString(L"确定"));
        statusText->setText(MoString(L"KeloTavi安装程序已经在运行。"));
        statusText->adjustSize();
        break;
    case MSG_SHOW_MAIN_UI: {
        const TaviShowMainUI data
            = TaviShowMainUI::take(windowEvent->wParam(), windowEvent->lParam());
        // Taken over: the window's deleter must not free it again.
        event->setAccepted(true);
        if (!data.path) {
            writeLog(L"TaviCheckWindow::onWindowEvent, MSG_SHOW_MAIN_UI without a setup path.");
            break;
        }
        if (bridge)
            bridge->showSetupMainUI(*data.path);
        close();
        break;
    }
    case MSG_AX_USIMG: {
        const std::wstring names = axUsingNames();
        if (names.empty())
            break;
        detailText->setText(MoString(kAxUsingText) + MoString(L"\n[") + MoString(names.c_str()) + MoString(L"]"));
        detailText->adjustSize();
        detailText->show();
        statusText->hide();
        retryButton->show();
        helpButton->show();
        cancelButton->setText(MoString(L"取消"));
        break;
    }
    default:
        break;
    }
}

void TaviCheckWindow::onCancelClicked(MoGraphicsItem *, MoEvent *)
{
    close();
}

void TaviCheckWindow::onRetryClicked(MoGraphicsItem *, MoEvent *)
{
    if (control)
        control->retryCheck(true);
}

void TaviCheckWindow::onHelpClicked(MoGraphicsItem *, MoEvent *)
{
    ShellExecuteW(nullptr, L"open", kHelpPageUrl, nullptr, nullptr, SW_SHOWNORMAL);
}
