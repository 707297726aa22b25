#include "setupv2/uninstall/ui/taviuninstallui.h"

#include "setupv2/uninstall/ui/tavimainwindow.h"
#include "setupv2/uninstall/ui/tavipromptwindow.h"
#include "setupv2/uninstall/ui/taviuninstallmessages.h"
#include "toolkit/core/mographicsview.h"

TaviUninstallUI::TaviUninstallUI()
    : m_promptTarget(kFirstUninstallMessage, kLastUninstallMessage, &releaseUninstallMessage),
      m_mainTarget(kFirstUninstallMessage, kLastUninstallMessage, &releaseUninstallMessage)
{
}

TaviUninstallUI::~TaviUninstallUI()
{
    delete m_main;
    delete m_prompt;
}

int TaviUninstallUI::showPromptWindow()
{
    if (!m_prompt) {
        m_prompt = new TaviPromptWindow();
        m_prompt->setListener(m_control);
    }
    m_prompt->show(SW_SHOWNORMAL);
    // No native window (the show failed): the target keeps taking nothing.
    m_promptTarget.attach(m_prompt->graphicsView()->window());
    return 0;
}

void TaviUninstallUI::showRunningPage(const std::wstring &)
{
    m_promptTarget.post(MSG_PROMPT_RUNNING);
}

void TaviUninstallUI::closePromptWindow()
{
    m_promptTarget.post(MSG_PROMPT_CLOSE);
}

int TaviUninstallUI::showMainWindow()
{
    if (!m_main)
        m_main = new TaviMainWindow();
    m_main->show(SW_SHOWNORMAL);
    m_mainTarget.attach(m_main->graphicsView()->window());
    return 0;
}

void TaviUninstallUI::onDeleteProgress(const std::wstring &path, int count, int total)
{
    TaviCleanProgress::post(m_mainTarget, path,
                            total > 0 ? static_cast<double>(count) / total : 1.0);
}

void TaviUninstallUI::onCleanFinish()
{
    m_mainTarget.post(MSG_CLEAN_FINISH);
}

void TaviUninstallUI::setControl(ITaviUninstallControl *control)
{
    m_control = control;
}
