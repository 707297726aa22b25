#include "setupv2/uninstall/tavifilecleaner.h"

#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "base/fileutils.h"
#include "base/formatwidestring.h"
#include "base/processutils.h"
#include "setupv2/product/cinstallrecord.h"
#include "setupv2/uninstall/itaviuninstalllistener.h"
#include "setupv2/uninstall/runexefile.h"
#include "setupv2/uninstall/taviinstallfolder.h"
#include "setupv2/uninstall/taviuninstallsettings.h"
#include "setupv2/uninstall/taviversionfolder.h"
#include "setupv2/uninstall/toolhelpsnapshot.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace {
int g_progressCount = 0;

constexpr DWORD kProcessGraceMs = 500;
constexpr DWORD kProductInfoLineBytes = 1023;

std::wstring folderOf(const std::wstring &path)
{
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring realFolder(const std::wstring &folder)
{
    if (folder.size() <= 3)
        return std::wstring();
    return finalFolder(folder.back() == L'\\' ? folder.substr(0, folder.size() - 1) : folder);
}

// True when the program lies directly in the folder (with a trailing backslash): whole
// folder paths are compared, as given and as they really are (long names, links
// resolved), so "C:\App2\" never counts as "C:\App\".
bool runsDirectlyFrom(const std::wstring &program, const std::wstring &folder,
                      const std::wstring &realInstallFolder)
{
    const std::wstring programFolder = folderOf(program);
    if (programFolder.empty())
        return false;
    if (compareNoCase(programFolder, folder) == 0)
        return true;
    const std::wstring real = realFolder(programFolder);
    return !real.empty() && compareNoCase(real, realInstallFolder) == 0;
}
} // namespace

TaviFileCleaner::TaviFileCleaner() = default;

TaviFileCleaner::~TaviFileCleaner()
{
    stop();
    if (!m_path.empty())
        RemoveDirectoryW(getInstallDataDir(m_path).c_str());
}

void TaviFileCleaner::setPath(const std::wstring &folder)
{
    if (folder.empty()) {
        writeLog(L"TaviFileCleaner::setPath, path is empty.");
        return;
    }
    writeLog(L"TaviFileCleaner::setPath, path is %s.", folder.c_str());
    m_path = folder;
}

void TaviFileCleaner::start(bool async)
{
    if (!async) {
        execute();
        return;
    }
    if (!isRunning()) {
        CThreadBase::stop();
        if (!CThreadBase::start(0, false))
            writeLog(L"TaviFileCleaner::start, cannot start the thread.");
    }
}

void TaviFileCleaner::execute()
{
    writeLog(L"TaviFileCleaner::execute begin.");
    // Nothing may be ended or run on behalf of an unknown folder.
    if (m_path.empty()) {
        writeLog(L"Begin delete files, directory is %s", m_path.c_str());
        writeLog(L"Exception case.");
        return;
    }
    _setCurrentDirectory();
    _notifyProgress(m_path + L"UnInstall.exe");
    _startInstallstat();
    _killProcesses(m_path);

    writeLog(L"Begin delete files, directory is %s", m_path.c_str());
    _deleteDirectory(m_path);
    writeLog(L"End delete files.");
    if (!RemoveDirectoryW(m_path.c_str()))
        writeLog(L"RemoveDirectory %s fail, last error is %d", m_path.c_str(),
                 static_cast<int>(GetLastError()));
    if (m_listener)
        m_listener->onCleanFinish();
}

void TaviFileCleaner::_notifyProgress(const std::wstring &path)
{
    if (!m_listener)
        return;
    ++g_progressCount;
    m_listener->onDeleteProgress(path, g_progressCount, kProgressTotal);
}

void TaviFileCleaner::_setCurrentDirectory()
{
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring folder = folderOf(module);
    if (folder.size() > 3)
        folder.pop_back();
    SetCurrentDirectoryW(folder.c_str());
}

void TaviFileCleaner::_startInstallstat()
{
    const int n = _readProductInfo();
    const std::wstring parameter = formatWideString(L"\"|%s|%d|u|\"", kUninstallVersion, n);
    const std::wstring program = productVersionFolder(m_path) + L"installstat.exe";
    _notifyProgress(program);
    runExeFile(program, parameter, true);
    writeLog(L"TaviFileCleaner::_startInstallstat, path is %s, parameter is %s", program.c_str(),
             parameter.c_str());
}

int TaviFileCleaner::_readProductInfo()
{
    const std::wstring dataDir = getInstallDataDir(m_path);
    if (dataDir.empty())
        return 1;
    const std::wstring file = dataDir + L"ProductInfo.txt";
    const CHandle handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle)
        return 1;
    char buffer[3 + kProductInfoLineBytes + 1] = {};
    DWORD read = 0;
    if (!ReadFile(handle.get(), buffer, sizeof(buffer) - 1, &read, nullptr) || read <= 3)
        return 1;
    std::string line(buffer + 3, read - 3);
    const size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos)
        line.resize(end);
    const std::wstring text = toWideString(line.c_str(), static_cast<int>(line.size()), CP_UTF8);
    const size_t equals = text.find(L'=');
    if (equals == std::wstring::npos)
        return 1;
    const long value = std::wcstol(text.c_str() + equals + 1, nullptr, 10);
    return value == 0 ? 1 : static_cast<int>(value);
}

void TaviFileCleaner::_killProcesses(const std::wstring &folder)
{
    const DWORD self = GetCurrentProcessId();
    const std::wstring realInstallFolder = realFolder(folder);
    const ToolhelpSnapshot processes;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (bool more = processes.firstProcess(entry); more; more = processes.nextProcess(entry)) {
        if (entry.th32ProcessID == self)
            continue;
        // The id may name another process by now: what the opened handle runs decides,
        // and that same handle is ended.
        const CHandle process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE
                                              | PROCESS_QUERY_LIMITED_INFORMATION,
                                          FALSE, entry.th32ProcessID));
        if (!process)
            continue;
        const std::wstring program = processImagePath(process.get());
        if (!runsDirectlyFrom(program, folder, realInstallFolder))
            continue;
        if (WaitForSingleObject(process.get(), kProcessGraceMs) == WAIT_TIMEOUT) {
            writeLog(L"TaviFileCleaner::_killProcesses, terminate %s.", program.c_str());
            TerminateProcess(process.get(), 0);
        }
    }
}

void TaviFileCleaner::_deleteDirectory(const std::wstring &folder)
{
    if (folder.empty()) {
        writeLog(L"TaviFileCleaner::_deleteDirectory, directory is empty.");
        return;
    }
    // A setup that recorded what it installed gets exactly that removed: the user's own
    // files in a folder that was there before stay. An older install without a record
    // goes whole.
    CInstallRecord record;
    const CInstallRecord::LoadResult loaded = record.load(folder);
    if (loaded == CInstallRecord::Unreadable)
        writeLog(L"TaviFileCleaner::_deleteDirectory, the install record is unreadable, the "
                 L"files stay.");
    else if (loaded == CInstallRecord::NoRecord)
        writeLog(L"TaviFileCleaner::_deleteDirectory, no install record, everything goes.");
    removeInstalledFiles(folder, loaded == CInstallRecord::NoRecord ? nullptr : &record,
                         [this](const std::wstring &path, bool removed) {
                             if (removed)
                                 writeLog(L"delete file %s success", path.c_str());
                             else
                                 writeLog(L"delete file %s fail, last error is %d", path.c_str(),
                                          static_cast<int>(GetLastError()));
                             _notifyProgress(path);
                         });
}
