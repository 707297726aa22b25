#include "setupv2/uninstall/taviuninstallchecker.h"

#include "base/cfilelogger.h"
#include "base/processutils.h"
#include "setupv2/uninstall/itaviuninstalllistener.h"
#include "setupv2/uninstall/taviuninstallsettings.h"
#include "setupv2/uninstall/toolhelpsnapshot.h"

#include <windows.h>

#include <vector>

TaviUninstallChecker::TaviUninstallChecker() = default;

TaviUninstallChecker::~TaviUninstallChecker()
{
    stop();
}

void TaviUninstallChecker::start(bool async)
{
    if (!async) {
        execute();
        return;
    }
    if (isRunning()) {
        // "重试" while the pass waits: let that pass look again.
        m_answered.store(true);
        return;
    }
    CThreadBase::stop();
    if (!CThreadBase::start(0, false))
        writeLog(L"TaviUninstallChecker::start, cannot start the thread.");
}

void TaviUninstallChecker::execute()
{
    if (_check()) {
        if (m_listener)
            m_listener->onCheckPassed();
        return;
    }
    endProcess();
}

int TaviUninstallChecker::askUser(const std::wstring &text)
{
    return MessageBoxW(nullptr, text.c_str(), L"KeloTavi卸载程序", MB_YESNO | MB_ICONWARNING);
}

void TaviUninstallChecker::endProcess()
{
    TerminateProcess(GetCurrentProcess(), 0);
}

bool TaviUninstallChecker::_check()
{
    if (!m_listener)
        return true;
    while (_isKeloTaviRunning()) {
        m_answered.store(false);
        m_listener->onKeloTaviRunning();
        _waitAnswer();
        if (isStopping())
            return false;
    }
    std::wstring text;
    while (_getAxUsingText(text)) {
        if (askUser(text) == IDNO)
            return false;
    }
    return true;
}

void TaviUninstallChecker::_waitAnswer()
{
    while (!m_answered.load() && !isStopping())
        Sleep(10);
}

bool TaviUninstallChecker::_isKeloTaviRunning()
{
    const ToolhelpSnapshot processes;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (bool more = processes.firstProcess(entry); more; more = processes.nextProcess(entry)) {
        if (wcscmp(entry.szExeFile, kProgramFileName) != 0)
            continue;
        const std::wstring exePath = mainModulePath(entry.th32ProcessID);
        writeLog(L"TaviUninstallChecker::_isKeloTaviRunning, exePath is : %s", exePath.c_str());
        return true;
    }
    return false;
}

bool TaviUninstallChecker::_getAxUsingText(std::wstring &text)
{
    std::vector<std::wstring> users;
    if (!listProcessesUsingModule(kFilterFileName, users) || users.empty())
        return false;
    std::wstring names;
    for (const std::wstring &user : users) {
        if (!names.empty())
            names += L'\n';
        names += user;
    }
    text = L"检测到以下程序正在使用keloTavi虚拟摄像头，请先关闭以下程序:";
    text += L"\r\n\r\n[" + names + L"]\r\n\r\n";
    text += L"点击“是”重试，点击“否”退出卸载程序。";
    return true;
}
