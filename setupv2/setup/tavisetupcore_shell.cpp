// The install actions that leave traces in the shell and the registry: registry entries,
// filter registration, shortcuts and the optional shell actions. The uninstaller removes
// exactly these, so every key, value and file name here is fixed.
#include "setupv2/setup/tavisetupcore.h"

#include "base/ccomscope.h"
#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "base/fileutils.h"
#include "base/processutils.h"
#include "setupv2/setup/tavisetupsettings.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace {

// REG_SZ without the terminating null, as the uninstaller and the product read it.
void setStringValue(HKEY key, const wchar_t *name, const std::wstring &value)
{
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                   static_cast<DWORD>(value.size() * sizeof(wchar_t)));
}

} // namespace

void TaviSetupCore::_writeRegedit()
{
    CRegKey key;
    if (RegCreateKeyW(HKEY_CURRENT_USER, STR_KELO_REG_LOCATION, key.receive()) != ERROR_SUCCESS) {
        writeLog(L"TaviSetupCore::_writeRegedit, RegCreateKey STR_KELO_REG_LOCATION fail.");
    } else {
        setStringValue(key.get(), L"InstallDir", setupPath);
        setStringValue(key.get(), L"AxFile", paths[PATH_AxFile]);
        setStringValue(key.get(), L"keloTaviFile", programFile);
    }

    if (RegCreateKeyW(HKEY_CURRENT_USER, STR_KELOTAVI_COM_REG_LOCATION, key.receive())
        != ERROR_SUCCESS) {
        writeLog(L"TaviSetupCore::_writeRegedit, RegCreateKey STR_KELOTAVI_COM_REG_LOCATION fail.");
    } else {
        setStringValue(key.get(), L"InstallDir", paths[PATH_InstallProgram]);
    }

    if (RegCreateKeyW(HKEY_LOCAL_MACHINE, STR_UNINSTALL_REG_LOCATION, key.receive())
        != ERROR_SUCCESS) {
        writeLog(L"TaviSetupCore::_writeRegedit, RegCreateKey strUninstallKey fail.");
    } else {
        // Run as a command line: unquoted, a blank in the folder would let the system
        // start "C:\Program.exe" and its like instead.
        setStringValue(key.get(), L"UninstallString", L"\"" + paths[PATH_Uninstaller] + L"\"");
        setStringValue(key.get(), L"DisplayName", L"KeloTavi");
        setStringValue(key.get(), L"DisplayIcon", paths[PATH_Uninstaller]);
        setStringValue(key.get(), L"Publisher", L"Marlo");
        setStringValue(key.get(), L"URLInfoAbout", kMakerWebSite);
        setStringValue(key.get(), L"DisplayVersion", kProductVersion);
    }
}

void TaviSetupCore::RegsvrAxCom()
{
    // By full path from the system folder and as wide text: a regsvr32 found through the
    // search path, or a filter path squeezed through the ANSI code page, could be another file.
    wchar_t systemFolder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(systemFolder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        writeLog(L"TaviSetupCore::RegsvrAxCom, GetSystemDirectory fail, last error is %d.",
                 static_cast<int>(GetLastError()));
        return;
    }
    std::wstring program = systemFolder;
    pathAppend(program, L"regsvr32.exe");
    const std::wstring command = quotedCommandLine(program, L"-s \"" + paths[PATH_AxFile] + L"\"");
    const bool started = startProcess(program, command, std::wstring(), SW_HIDE).isValid();
    writeLog(L"TaviSetupCore::RegsvrAxCom, run %s, result is %d.", command.c_str(),
             started ? 1 : 0);
}

void TaviSetupCore::_createShortcut()
{
    const CComScope com;
    if (!com.isInitialized())
        return;

    FolderLookup lookup;
    const std::wstring desktop = specialFolderPath(CSIDL_DESKTOPDIRECTORY, &lookup);
    switch (lookup) {
    case FolderLookup::NoLocation:
        writeLog(L"TaviSetupCore::_createShortcut, SHGetSpecialFolderLocation fail.");
        return;
    case FolderLookup::NoPath:
        writeLog(L"TaviSetupCore::_createShortcut, SHGetPathFromIDList fail.");
        return;
    case FolderLookup::Found:
        break;
    }

    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&link)))) {
        writeLog(L"TaviSetupCore::_createShortcut, CoCreateInstance fail.");
        return;
    }
    link->SetPath(paths[PATH_VersionProgram].c_str());
    programFile = paths[PATH_VersionProgram];
    link->SetWorkingDirectory(paths[PATH_AppDataDir].c_str());

    ComPtr<IPersistFile> file;
    if (FAILED(link.As(&file))) {
        writeLog(L"TaviSetupCore::_createShortcut, QueryInterface fail.");
        return;
    }
    file->Save(pathJoined(desktop, L"KeloTavi.lnk").c_str(), TRUE);

    std::wstring programs;
    std::wstring startMenu;
    for (auto [csidl, folder] : {std::pair<int, std::wstring *>{CSIDL_PROGRAMS, &programs},
                                 {CSIDL_STARTMENU, &startMenu}}) {
        *folder = specialFolderPath(csidl, &lookup);
        switch (lookup) {
        case FolderLookup::NoLocation:
            writeLog(L"TaviSetupCore::_createShortcut, SHGetSpecialFolderLocation fail after ppf->Save.");
            return;
        case FolderLookup::NoPath:
            writeLog(L"TaviSetupCore::_createShortcut, SHGetPathFromIDList fail after ppf->Save.");
            return;
        case FolderLookup::Found:
            break;
        }
    }

    const std::wstring programsGroup = pathJoined(programs, L"KeloTavi");
    SHCreateDirectory(nullptr, programsGroup.c_str());
    file->Save(pathJoined(programsGroup, L"KeloTavi.lnk").c_str(), TRUE);
    file->Save(pathJoined(startMenu, L"KeloTavi.lnk").c_str(), TRUE);
    link->SetPath(paths[PATH_Uninstaller].c_str());
    file->Save(pathJoined(programsGroup, L"卸载KeloTavi.lnk").c_str(), TRUE);
}

void TaviSetupCore::_fixOldShortcuts()
{
    wchar_t quickLaunch[MAX_PATH] = {};
    const DWORD length = ExpandEnvironmentStringsW(
        L"%APPDATA%\\Microsoft\\Internet Explorer\\Quick Launch", quickLaunch, MAX_PATH);
    if (length == 0 || length > MAX_PATH)
        return;
    const std::wstring newTarget = setupPath + L"kelotavi.exe";
    const std::wstring folder = quickLaunch;
    for (const std::wstring &candidate :
         {folder, folder + L"\\User Pinned\\StartMenu", folder + L"\\User Pinned\\TaskBar"}) {
        if (fileExists(candidate))
            _fixShortcutsInFolder(candidate, newTarget);
    }
}

void TaviSetupCore::_fixShortcutsInFolder(const std::wstring &folder, const std::wstring &newTarget)
{
    WIN32_FIND_DATAW found = {};
    const CFindHandle search(FindFirstFileW(pathJoined(folder, L"*.lnk").c_str(), &found));
    if (!search)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            _fixShortcut(pathJoined(folder, found.cFileName), newTarget);
    } while (FindNextFileW(search.get(), &found));
}

bool TaviSetupCore::_fixShortcut(const std::wstring &linkPath, const std::wstring &newTarget)
{
    const CComScope com;
    if (!com.isInitialized())
        return false;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&link)))
        || FAILED(link.As(&file)))
        return false;
    if (FAILED(file->Load(linkPath.c_str(), STGM_READ)))
        return false;
    wchar_t target[MAX_PATH] = {};
    if (FAILED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)))
        return false;
    if (!_isOldProgramFile(target) || !_isSameFolder(target, newTarget))
        return false;
    link->SetPath(newTarget.c_str());
    link->SetWorkingDirectory(paths[PATH_AppDataDir].c_str());
    return SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}

bool TaviSetupCore::_isOldProgramFile(const std::wstring &path)
{
    wchar_t copy[MAX_PATH] = {};
    lstrcpynW(copy, path.c_str(), MAX_PATH);
    const wchar_t *name = PathFindFileNameW(copy);
    return lstrcmpiW(name, L"kelolauncher.exe") == 0 || lstrcmpiW(name, L"KeloTavi.exe") == 0;
}

bool TaviSetupCore::_isSameFolder(const std::wstring &a, const std::wstring &b)
{
    wchar_t first[MAX_PATH] = {};
    wchar_t second[MAX_PATH] = {};
    lstrcpynW(first, a.c_str(), MAX_PATH);
    lstrcpynW(second, b.c_str(), MAX_PATH);
    PathRemoveFileSpecW(first);
    PathRemoveFileSpecW(second);
    return lstrcmpiW(first, second) == 0;
}

void TaviSetupCore::setAutoRun()
{
    CRegKey key;
    if (RegOpenKeyW(HKEY_CURRENT_USER, STR_RUN_REG_LOCATION, key.receive()) != ERROR_SUCCESS)
        return;
    writeLog(L"TaviSetupCore::setAutoRun, write REGEDIT (auto run Kelo).");
    setStringValue(key.get(), L"KeloTavi", L"\"" + paths[PATH_InstallProgram] + L"\"");
}

void TaviSetupCore::viewReleaseNote()
{
    writeLog(L"TaviSetupCore::viewReleaseNote, view releaseNote.txt.");
    ShellExecuteW(nullptr, L"open", paths[PATH_ReleaseNotes].c_str(), nullptr, nullptr, SW_SHOW);
}

void TaviSetupCore::collectMarlo()
{
    writeLog(L"TaviSetupCore::collectMarlo, collect official website.");
    const std::wstring favourites = specialFolderPath(CSIDL_FAVORITES);
    if (favourites.empty())
        return;
    const CHandle file(CreateFileW(pathJoined(favourites, L"Marlo.url").c_str(), GENERIC_ALL, 0,
                                   nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    const std::wstring text = std::wstring(L"[InternetShortcut]\nURL=") + kMakerWebPage;
    DWORD written = 0;
    WriteFile(file.get(), text.c_str(), static_cast<DWORD>(text.size() * sizeof(wchar_t)),
              &written, nullptr);
}

void TaviSetupCore::setStartPage()
{
    CRegKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\Main", 0,
                      KEY_WRITE, key.receive()) != ERROR_SUCCESS)
        return;
    setStringValue(key.get(), L"Start Page", kMakerWebSite);
}
