#include "setupv2/uninstall/taviuninstallcontrol.h"

#include "base/cfilelogger.h"
#include "base/mostringlist.h"
#include "setupv2/uninstall/itaviuninstallui.h"
#include "setupv2/uninstall/taviuninstallcore.h"
#include "toolkit/core/moapplication.h"

#include <shlwapi.h>
#include <windows.h>

TaviUninstallControl::TaviUninstallControl(ITaviUninstallUI *ui)
    : m_ui(ui), m_core(std::make_unique<TaviUninstallCore>(this))
{
    if (m_ui)
        m_ui->setControl(this);
}

TaviUninstallControl::~TaviUninstallControl() = default;

int TaviUninstallControl::uninstall()
{
    return uninstall(GetCommandLineW());
}

int TaviUninstallControl::uninstall(const std::wstring &commandLine)
{
    // Every run model logs into the work folder, and the first process deletes older
    // copies there: all of that must stay in the user's own folder.
    if (!TaviUninstallCore::isWorkFolderSafe()) {
        PostQuitMessage(UNINSTALL_WorkFolderLinked);
        return UNINSTALL_WorkFolderLinked;
    }
    m_core->sendInstallStastics();
    const TaviRunModel model = analyzeRunModel(commandLine);
    writeLog(L"TaviUninstallControl::uninstall, run model is %d.", static_cast<int>(model));
    switch (model) {
    case RM_Normal:
        if (!_initPath() || !m_ui)
            break;
        // The filter stays registered until the user has confirmed (see onCheckPassed).
        return m_ui->showPromptWindow();
    case RM_Silence:
        if (!_initPath())
            break;
        m_core->unRegsvrAxComM();
        m_core->setSilent(true);
        m_core->prepareUninstall();
        break;
    case RM_Delete:
        if (m_core->path().empty())
            break;
        return _startClean(true);
    case RM_SilenceDelete:
        if (m_core->path().empty())
            break;
        m_core->setSilent(true);
        m_core->startClean(false);
        break;
    }
    MoApplication::quit();
    return 0;
}

TaviRunModel TaviUninstallControl::analyzeRunModel(const std::wstring &commandLine)
{
    const MoStringList words =
        MoStringList::fromCommandLine(MoString::fromStdWString(commandLine));
    if (words.contains(L"-silence"))
        return RM_Silence;
    std::wstring path;
    if (words.contains(L"-delete") && _getPathParameter(words, path)) {
        m_core->setPath(path);
        return RM_Delete;
    }
    if (words.contains(L"-silencedelete") && _getPathParameter(words, path)) {
        m_core->setPath(path);
        return RM_SilenceDelete;
    }
    return RM_Normal;
}

bool TaviUninstallControl::_getPathParameter(const MoStringList &words, std::wstring &path)
{
    path = words.valueAfter(L"-path", MoString()).toStdWString();
    return !path.empty() && PathFileExistsW(path.c_str());
}

bool TaviUninstallControl::_initPath()
{
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring folder = module;
    folder.resize(folder.find_last_of(L'\\') + 1);
    writeLog(L"TaviUninstallControl::_initPath, current path is : %s", folder.c_str());
    return m_core->setPath(folder);
}

int TaviUninstallControl::_startClean(bool async)
{
    const int result = m_ui ? m_ui->showMainWindow() : 0;
    m_core->startClean(async);
    return result;
}

void TaviUninstallControl::startCheck()
{
    m_core->startCheck(true);
}

void TaviUninstallControl::onKeloTaviRunning()
{
    if (m_ui)
        m_ui->showRunningPage(std::wstring());
}

void TaviUninstallControl::onCheckPassed()
{
    if (m_ui)
        m_ui->closePromptWindow();
    m_core->unRegsvrAxComM();
    m_core->prepareUninstall();
}

void TaviUninstallControl::onShowRunningPrompt()
{
    if (m_ui)
        m_ui->showRunningPage(std::wstring());
}

void TaviUninstallControl::onDeleteProgress(const std::wstring &path, int count, int total)
{
    // Lets the progress window keep up with fast deletions.
    Sleep(1);
    if (m_ui)
        m_ui->onDeleteProgress(path, count, total);
}

void TaviUninstallControl::onCleanFinish()
{
    m_core->deleteRegeditInfo();
    m_core->deleteShortcut();
    if (m_ui)
        m_ui->onCleanFinish();
}
