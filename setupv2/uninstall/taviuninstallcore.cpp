#include "setupv2/uninstall/taviuninstallcore.h"

#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "base/fileutils.h"
#include "base/statisticsrequest.h"
#include "setupv2/uninstall/privateworkfolder.h"
#include "setupv2/uninstall/runexefile.h"
#include "setupv2/uninstall/tavifilecleaner.h"
#include "setupv2/uninstall/taviinstallfolder.h"
#include "setupv2/uninstall/taviuninstallchecker.h"
#include "setupv2/uninstall/taviuninstallsettings.h"
#include "setupv2/uninstall/taviversionfolder.h"
#include "toolkit/io/setupini.h"

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

namespace {

std::wstring systemProgram(const wchar_t *name)
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (!length || length >= MAX_PATH)
        return std::wstring();
    return std::wstring(folder) + L"\\" + name;
}

std::wstring newGuidText()
{
    GUID guid = {};
    if (FAILED(CoCreateGuid(&guid)))
        return std::wstring();
    wchar_t text[64] = {};
    if (!StringFromGUID2(guid, text, 64))
        return std::wstring();
    return text;
}

} // namespace

TaviUninstallCore::TaviUninstallCore(ITaviUninstallListener *listener)
    : m_cleaner(std::make_unique<TaviFileCleaner>()),
      m_checker(std::make_unique<TaviUninstallChecker>())
{
    m_checker->setListener(listener);
    m_cleaner->setListener(listener);
}

TaviUninstallCore::~TaviUninstallCore()
{
    m_checker->stop();
}

bool TaviUninstallCore::setPath(const std::wstring &folder)
{
    writeLog(L"TaviUninstallCore::setPath, path is %s", folder.c_str());
    m_path.clear();
    std::wstring checked;
    if (!checkInstallFolder(folder, checked)) {
        writeLog(L"TaviUninstallCore::setPath, %s is not an install folder, nothing is deleted.",
                 folder.c_str());
        return false;
    }
    m_path = checked;
    return true;
}

void TaviUninstallCore::setSilent(bool silent)
{
    m_silent = silent;
    if (silent) {
        m_checker->setListener(nullptr);
        m_cleaner->setListener(nullptr);
    }
}

void TaviUninstallCore::startCheck(bool async)
{
    m_checker->setPath(m_path);
    m_checker->start(async);
}

void TaviUninstallCore::startClean(bool async)
{
    m_cleaner->setPath(m_path);
    m_cleaner->start(async);
}

void TaviUninstallCore::deleteRegeditInfo()
{
    CRegKey run;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, STR_RUN_REG_LOCATION, 0, KEY_ALL_ACCESS, run.receive())
        == ERROR_SUCCESS)
        RegDeleteValueW(run.get(), kProductWord);
    if (RegDeleteKeyW(HKEY_CURRENT_USER, STR_KELOTAVI_COM_REG_LOCATION) != ERROR_SUCCESS)
        writeLog(L"TaviUninstallCore::deleteRegeditInfo, Failed to delete "
                 L"STR_KELOTAVI_COM_REG_LOCATION");
    RegDeleteKeyW(HKEY_CURRENT_USER, STR_KELO_REG_LOCATION);
    // The setup writes the uninstall entry for the machine; an older one may be per user.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, STR_UNINSTALL_REG_LOCATION);
    RegDeleteKeyW(HKEY_CURRENT_USER, STR_UNINSTALL_REG_LOCATION);
}

void TaviUninstallCore::deleteShortcut()
{
    const std::wstring link = std::wstring(kProductWord) + L".lnk";
    const std::wstring desktop = specialFolderPath(CSIDL_DESKTOPDIRECTORY);
    if (desktop.empty())
        return;
    DeleteFileW((desktop + L"\\" + link).c_str());

    const std::wstring programs = specialFolderPath(CSIDL_PROGRAMS);
    if (programs.empty())
        return;
    const std::wstring group = programs + L"\\" + kProductWord;
    DeleteFileW((group + L"\\" + link).c_str());
    DeleteFileW((group + L"\\卸载" + link).c_str());
    RemoveDirectoryW(group.c_str());

    const std::wstring startMenu = specialFolderPath(CSIDL_STARTMENU);
    if (!startMenu.empty())
        DeleteFileW((startMenu + L"\\" + link).c_str());
}

void TaviUninstallCore::unRegsvrAxComM()
{
    if (m_path.empty())
        return;
    const std::wstring filter = productVersionFolder(m_path) + kFilterFileName;
    if (!fileExists(filter)) {
        writeLog(L"KeloUninstallCore::unRegsvrAxComM, file %s not exist.", filter.c_str());
        return;
    }
    // The system's regsvr32 by its full path; the filter path stays wide and quoted.
    const std::wstring regsvr32 = systemProgram(L"regsvr32.exe");
    const std::wstring order = L"\"" + regsvr32 + L"\" -s -u \"" + filter + L"\"";
    writeLog(L"KeloUninstallCore::unRegsvrAxComM, order is %s", order.c_str());
    const bool started = runExeFile(regsvr32, order, false);
    writeLog(L"KeloUninstallCore::unRegsvrAxComM, ret is %d", started ? 1 : 0);
}

void TaviUninstallCore::prepareUninstall()
{
    if (m_path.empty()) {
        writeLog(L"TaviUninstallCore::prepareUninstall, no install folder.");
        return;
    }
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    const std::wstring guid = newGuidText();
    // A link on the way to the work folder would carry the deletion below and the copy
    // somewhere else.
    if (!isWorkFolderSafe())
        return;
    const std::wstring workDir = getWorkDirPath() + L"\\";
    deleteDirectoryTree(workDir);
    createDirectoryChain(workDir);

    // A folder made now under an unguessable name, which only administrators may change
    // when this run is elevated; it and the copy stay open until the copy has started.
    if (guid.empty()) {
        writeLog(L"TaviUninstallCore::prepareUninstall, no GUID for the copy's folder.");
        return;
    }
    PrivateWorkFolder copyDir;
    if (!copyDir.create(workDir + guid))
        return;
    const std::wstring copy = copyDir.addCopy(module, L"uninstall.exe");
    if (copy.empty()) {
        writeLog(L"TaviUninstallCore::prepareUninstall, copy file fail dest file is %s, last "
                 L"error is %d",
                 (copyDir.path() + L"\\uninstall.exe").c_str(), static_cast<int>(GetLastError()));
        return;
    }

    const std::wstring folder = m_path.substr(0, m_path.size() - 1);
    const std::wstring parameter =
        std::wstring(m_silent ? L"-silencedelete" : L"-delete") + L" -path \"" + folder + L"\"";
    writeLog(L"para is %s", parameter.c_str());
    runExeFile(copy, parameter, false);
}

bool TaviUninstallCore::isWorkFolderSafe()
{
    const std::wstring workDir = getWorkDirPath();
    if (workDir.empty()) {
        writeLog(L"TaviUninstallCore::isWorkFolderSafe, no application-data folder.");
        return false;
    }
    if (hasLinkOnPath(workDir)) {
        writeLog(L"TaviUninstallCore::isWorkFolderSafe, %s is reached through a link, nothing "
                 L"is changed.",
                 workDir.c_str());
        return false;
    }
    return true;
}

void TaviUninstallCore::sendInstallStastics()
{
    const std::string macId = readMacId();
    sendStatisticsRequest(statisticsRequestUrl(
        statisticsHost(), toWideString(macId.c_str(), static_cast<int>(macId.size()), CP_ACP),
        kUninstallVersion, false));
}
