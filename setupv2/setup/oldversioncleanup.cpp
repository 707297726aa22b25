#include "setupv2/setup/oldversioncleanup.h"

#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "base/cxmldocument.h"
#include "base/fileutils.h"
#include "setupv2/product/cinstallrecord.h"
#include "setupv2/setup/tavisetupsettings.h"

#include <windows.h>

namespace {

// File names of the maker's older client programs, once installed into the same folder.
const wchar_t *const kOldClientFiles[] = {
    L"KeloBase.dll", L"KeloCore.dll", L"KeloNet.dll", L"KeloUI.dll", L"KeloSkin.dll",
    L"KeloRes.dll", L"KeloLog.dll", L"KeloConfig.dll", L"KeloUpdate.dll", L"KeloPlayer.dll",
    L"KeloRecorder.dll", L"KeloChat.dll", L"KeloRoom.dll", L"KeloGift.dll", L"KeloFace.dll",
    L"KeloBeauty.dll", L"KeloEffect.dll", L"KeloAurae.dll", L"KeloMusic.dll", L"KeloSound.dll",
    L"KeloAudio.dll", L"KeloVideo.dll", L"KeloCapture.dll", L"KeloCamera.dll",
    L"KeloDevice.dll", L"KeloEncoder.dll", L"KeloDecoder.dll", L"KeloStream.dll",
    L"KeloRtmp.dll", L"KeloP2P.dll", L"KeloCrash.dll", L"KeloReport.dll", L"KeloStat.dll",
    L"KeloHttp.dll", L"KeloDns.dll", L"KeloSocket.dll", L"KeloProto.dll", L"KeloLogin.dll",
    L"KeloAccount.dll", L"KeloUser.dll", L"KeloFriend.dll", L"KeloMessage.dll",
    L"KeloNotify.dll", L"KeloTray.dll", L"KeloHotkey.dll", L"KeloSetting.dll",
    L"KeloTheme.dll", L"KeloFont.dll", L"KeloImage.dll", L"KeloGif.dll", L"KeloPng.dll",
    L"KeloJpeg.dll", L"KeloZip.dll", L"KeloXml.dll", L"KeloJson.dll", L"KeloScript.dll",
    L"KeloPlugin.dll", L"KeloWeb.dll", L"KeloBrowser.dll", L"KeloFlash.dll", L"KeloMedia.dll",
    L"KeloMixer.dll", L"KeloFilter.dll", L"KeloOverlay.dll", L"KeloText.dll", L"KeloEmoji.dll",
    L"KeloSticker.dll", L"KeloGame.dll", L"KeloShare.dll", L"KeloUpload.dll",
    L"KeloDownload.dll", L"KeloCache.dll", L"KeloStore.dll", L"KeloDb.dll", L"KeloCrypt.dll",
    L"KeloSign.dll", L"KeloIpc.dll", L"KeloThread.dll", L"KeloTimer.dll", L"KeloWatch.dll",
    L"KeloDaemon.dll", L"KeloHelper.dll", L"KeloBridge.dll", L"KeloLauncher.dll",
    L"KeloLegacy.dll", L"KeloTaviOld.exe", L"KeloTaviLite.exe", L"KeloUpdater.exe",
    L"KeloCrashReport.exe", L"KeloHelperHost.exe", L"KeloDaemonHost.exe", L"KeloLiveTool.exe",
    L"KeloCamTool.exe", L"KeloRepair.exe", L"KeloDiag.exe", L"KeloTray.exe", L"KeloMini.exe",
    L"KeloBroadcast.exe", L"KeloSkinTool.exe", L"KeloSkin.zip", L"KeloConfig.xml",
    L"KeloReadme.txt", L"KeloSkin.rcc",
};

const wchar_t *const kVersionAttributes[] = {L"Path", L"No", L"version"};

// The "InstallDir" value of the product key under the root; empty when absent.
std::wstring readInstallDir(HKEY root)
{
    CRegKey key;
    if (RegOpenKeyExW(root, STR_KELO_REG_LOCATION, 0, KEY_QUERY_VALUE, key.receive())
        != ERROR_SUCCESS)
        return std::wstring();
    wchar_t buffer[1024] = {};
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    DWORD type = 0;
    const LONG result = RegQueryValueExW(key.get(), L"InstallDir", nullptr, &type,
                                         reinterpret_cast<BYTE *>(buffer), &size);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::wstring();
    return buffer;
}

void deleteFileLogged(const std::wstring &path)
{
    DeleteFileW(path.c_str());
    writeLog(L"TaviSetupCore::cleanUpFile, Delete temp directory %s", path.c_str());
}

} // namespace

void deleteOldClientFiles(const std::wstring &folder)
{
    for (const wchar_t *name : kOldClientFiles) {
        const std::wstring path = folder + name;
        if (DeleteFileW(path.c_str()))
            continue;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            continue;
        // Held by a running program or read-only: out of the way, to go with the next start.
        const std::wstring aside = path + L".old";
        if (!MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING))
            writeLog(L"deleteOldClientFiles, cannot remove %s, error %lu.", path.c_str(),
                     GetLastError());
    }
}

void cleanSingleDirectoryOldFiles(const std::wstring &folder)
{
    std::wstring withSeparator = folder;
    if (!withSeparator.empty() && withSeparator.back() != L'\\')
        withSeparator += L'\\';
    deleteOldClientFiles(withSeparator);
}

bool isPlainFolderName(const std::wstring &name)
{
    if (name.empty() || name.find_first_of(L"\\/") != std::wstring::npos
        || hasInvalidPathChar(name))
        return false;
    for (wchar_t c : name) {
        if (c < 0x20)
            return false;
    }
    // Windows drops trailing dots and blanks, so "..", ". ." and "x." all name another folder.
    return name.back() != L'.' && name.back() != L' ';
}

void collectLauncherVersionFolders(CXmlDocument &document, const std::wstring &folder,
                                   std::vector<std::wstring> &list)
{
    while (document.findElement(L"VersionInfo")) {
        std::wstring name;
        for (const wchar_t *attribute : kVersionAttributes) {
            name = document.getAttribute(document.currentElement(), attribute);
            if (!name.empty())
                break;
        }
        if (name.empty())
            continue;
        if (!isPlainFolderName(name)) {
            writeLog(L"collectLauncherVersionFolders, ignored version folder name [%s].",
                     name.c_str());
            continue;
        }
        const std::wstring versionFolder = pathJoined(folder, name);
        if (!versionFolder.empty() && isFolder(versionFolder))
            list.push_back(versionFolder);
    }
}

bool readLauncherVersionFolders(const std::wstring &folder, std::vector<std::wstring> &list)
{
    const std::wstring launcher = pathJoined(folder, L"Launcher.xml");
    CXmlDocument document;
    if (launcher.empty() || !document.loadFile(launcher) || !document.findElement(L"LauncherInfo"))
        return false;
    document.enterElement();
    collectLauncherVersionFolders(document, folder, list);
    return !list.empty();
}

bool isOldInstallFolder(const std::wstring &folder)
{
    if (!isValidInstallPath(folder) || !isFolder(folder) || isLink(folder))
        return false;
    return fileExists(pathJoined(folder, L"Launcher.xml"))
           || isFolder(pathJoined(folder, kProductVersion));
}

void cleanOldDirectories(const std::wstring &folder)
{
    if (!isOldInstallFolder(folder)) {
        writeLog(L"cleanOldDirectories, [%s] is not an install folder of the product, kept.",
                 folder.c_str());
        return;
    }
    // An install that recorded what it put there loses exactly that: the user's files
    // beside it stay.
    std::wstring withSeparator = folder;
    if (withSeparator.back() != L'\\')
        withSeparator += L'\\';
    CInstallRecord record;
    switch (record.load(withSeparator)) {
    case CInstallRecord::Loaded:
        removeInstalledFiles(withSeparator, &record);
        RemoveDirectoryW(folder.c_str());
        return;
    case CInstallRecord::Unreadable:
        writeLog(L"cleanOldDirectories, the install record of [%s] is unreadable, kept.",
                 folder.c_str());
        return;
    case CInstallRecord::NoRecord:
        break;
    }
    std::vector<std::wstring> versionFolders;
    readLauncherVersionFolders(folder, versionFolders);
    for (const std::wstring &versionFolder : versionFolders) {
        deleteDirectoryTree(versionFolder);
        RemoveDirectoryW(versionFolder.c_str());
    }
    deleteDirectoryTree(folder);
}

std::wstring previousInstallDir()
{
    std::wstring folder = readInstallDir(HKEY_CURRENT_USER);
    if (folder.empty() || !isFolder(folder)) {
        const std::wstring machineFolder = readInstallDir(HKEY_LOCAL_MACHINE);
        if (!machineFolder.empty())
            folder = machineFolder;
    }
    return !folder.empty() && isFolder(folder) ? folder : std::wstring();
}

void cleanUpOldInstall(const std::wstring &setupPath)
{
    const std::wstring dataDir = getInstallDataDir(setupPath);
    if (!dataDir.empty()) {
        const std::wstring temp = dataDir + L"temp";
        deleteDirectoryTree(temp);
        writeLog(L"TaviSetupCore::cleanUpFile, delete temp directory %s", temp.c_str());
        const std::wstring updateFiles = dataDir + L"updatefiles";
        deleteDirectoryTree(updateFiles);
        writeLog(L"TaviSetupCore::cleanUpFile, Delete temp directory %s", updateFiles.c_str());
    }
    deleteFileLogged(setupPath + L"\\oem.txt");
    if (!dataDir.empty())
        deleteFileLogged(dataDir + L"ProductInfo.txt");
    cleanSingleDirectoryOldFiles(setupPath);
    writeLog(L"TaviSetupCore::cleanUpFile, clean single directory old files.");
    const std::wstring previous = previousInstallDir();
    cleanOldDirectories(previous.empty() ? setupPath : previous);
    writeLog(L"TaviSetupCore::cleanUpFile, clean old directories before install.");
}
