#include "setupv2/uninstall/taviuninstallui.h"

#include "setupv2/uninstall/tavimainwindow.h"
#include "setupv2/uninstall/tavipromptwindow.h"
#include "setupv2/uninstall/taviuninstallmessages.h"

namespace {

// A window without native window yet takes nothing: PostMessageW would hand the message
// to the posting worker thread's own queue.
void postTo(HWND window, UINT message)
{
    if (window)
        PostMessageW(window, message, 0, 0);
}

} // namespace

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
    m_promptHandle = m_prompt->winId();
    return 0;
}

void TaviUninstallUI::showRunningPage(const std::wstring &)
{
    postTo(m_promptHandle, MSG_PROMPT_RUNNING);
}

void TaviUninstallUI::closePromptWindow()
{
    postTo(m_promptHandle, MSG_PROMPT_CLOSE);
}

int TaviUninstallUI::showMainWindow()
{
    if (!m_main)
        m_main = new TaviMainWindow();
    m_main->open();
    m_mainHandle = m_main->winId();
    return 0;
}

void TaviUninstallUI::onDeleteProgress(const std::wstring &path, int count, int total)
{
    TaviCleanProgress::post(m_mainHandle, path,
                            total > 0 ? static_cast<double>(count) / total : 1.0);
}

void TaviUninstallUI::onCleanFinish()
{
    postTo(m_mainHandle, MSG_CLEAN_FINISH);
}

void TaviUninstallUI::setControl(ITaviUninstallControl *control)
{
    m_control = control;
}
