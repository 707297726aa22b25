#include "setupv2/setup/ui/tavisetupui.h"

#include "base/cfilelogger.h"
#include "setupv2/setup/ui/tavicheckwindow.h"
#include "setupv2/setup/ui/tavimainwindow.h"
#include "setupv2/setup/ui/tavisetupmessages.h"
#include "toolkit/core/mographicsview.h"

namespace {

TaviSetupUI *s_instance = nullptr;

} // namespace

ITaviSetupUI *TaviSetupUI::instance()
{
    if (!s_instance)
        s_instance = new TaviSetupUI;
    return s_instance;
}

void TaviSetupUI::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

TaviSetupUI::TaviSetupUI()
    : checkTarget(kFirstSetupMessage, kLastSetupMessage, &releaseSetupMessage),
      mainTarget(kFirstSetupMessage, kLastSetupMessage, &releaseSetupMessage)
{
}

TaviSetupUI::~TaviSetupUI()
{
    delete mainWindow;
    delete checkWindow;
}

void TaviSetupUI::showCheckWindow()
{
    if (checkWindow)
        return;
    checkWindow = new TaviCheckWindow;
    checkWindow->setObservers(this, control);
    checkWindow->show(SW_SHOWNORMAL);
    // No native window (the show failed): the target keeps taking nothing.
    checkTarget.attach(checkWindow->graphicsView()->window());
}

void TaviSetupUI::showSetupMainUI(const std::wstring &path)
{
    writeLog(L"TaviSetupUI::showSetupMainUI, setup path is %s", path.c_str());
    // A second successful check (the user retried meanwhile) finds the window made.
    if (mainWindow)
        return;
    mainWindow = new TaviMainWindow;
    mainWindow->setControl(control);
    mainWindow->setSetupPath(path);
    mainWindow->show(SW_SHOWNORMAL);
    mainTarget.attach(mainWindow->graphicsView()->window());
}

void TaviSetupUI::setControl(ITaviSetupControl *setupControl)
{
    control = setupControl;
}

void TaviSetupUI::onShowRetryUI()
{
    writeLog(L"TaviSetupUI::onShowRetryUI, post message MSG_RETRY_DECOMPRESS to main window.");
    mainTarget.post(MSG_RETRY_DECOMPRESS);
}

void TaviSetupUI::onShowKeloRunning()
{
    writeLog(L"TaviSetupUI::onShowKeloRunning, post message MSG_KELO_RUNNING to main window.");
    mainTarget.post(MSG_KELO_RUNNING);
}

void TaviSetupUI::onShowAxUsing()
{
    checkTarget.post(MSG_AX_USIMG);
}

void TaviSetupUI::showAxUsingBox()
{
    if (checkWindow)
        checkWindow->showAxUsingBox();
    else
        writeLog(L"TaviSetupUI::showAxUsingBox, no check window.");
}

void TaviSetupUI::onShowSetupExist()
{
    writeLog(L"TaviSetupUI::onShowSetupExist, post message MSG_SETUP_EXIST to check window.");
    checkTarget.post(MSG_SETUP_EXIST);
}

void TaviSetupUI::onShowSetupInvalid()
{
    writeLog(L"TaviSetupUI::onShowSetupInvalid, post message MSG_SETUP_INVALID to check window.");
    checkTarget.post(MSG_SETUP_INVALID);
}

void TaviSetupUI::onShowProgress(double fraction, const std::wstring &text)
{
    TaviDecompressProgress::post(mainTarget, fraction, text);
}

void TaviSetupUI::onPrepareShowMainUI(const std::wstring &path)
{
    TaviShowMainUI::post(checkTarget, path);
}

void TaviSetupUI::onDecompressFinish()
{
    writeLog(L"TaviSetupUI::onDecompressFinish, post message MSG_DECOMPRESS_FINISH to main window.");
    mainTarget.post(MSG_DECOMPRESS_FINISH);
}

void TaviSetupUI::onQuitSetup(TaviDecompressResult result)
{
    writeLog(L"TaviSetupUI::onQuitSetup, post message MSG_QUIT_SETUP to main window.");
    mainTarget.post(MSG_QUIT_SETUP, static_cast<WPARAM>(result));
}
