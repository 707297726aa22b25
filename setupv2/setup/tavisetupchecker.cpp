#include "setupv2/setup/tavisetupchecker.h"

#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "base/fileutils.h"
#include "base/processutils.h"
#include "setupv2/setup/itavisetuplistener.h"
#include "setupv2/setup/tavisetupdecompressor.h"
#include "setupv2/setup/tavisetupresult.h"
#include "setupv2/setup/tavisetupsettings.h"

#include <shlwapi.h>

#include <vector>

namespace {

constexpr int kCheckStepMs = 1000;
const wchar_t kFilterName[] = L"KeloVirtualCam.ax";

// The setup's own mutex: created once, kept open until the process ends, so that every
// later setup finds it.
HANDLE g_setupMutex = nullptr;

std::wstring versionText(const WORD parts[4])
{
    return std::to_wstring(parts[0]) + L"." + std::to_wstring(parts[1]) + L"."
        + std::to_wstring(parts[2]) + L"." + std::to_wstring(parts[3]);
}

} // namespace

TaviSetupChecker::TaviSetupChecker()
{
    checkTimer.timeout.connect(this, &TaviSetupChecker::_onCheckTimer);
}

TaviSetupChecker::~TaviSetupChecker()
{
    stop();
    checkTimer.stop();
    delete checkDecompressor;
}

bool TaviSetupChecker::start(bool async, bool skip)
{
    if (!async) {
        execute();
        return true;
    }
    skipMutex = skip;
    return CThreadBase::start();
}

void TaviSetupChecker::stopTaskThread()
{
    stop();
}

void TaviSetupChecker::setListener(ITaviSetupListener *newListener)
{
    listener = newListener;
}

void TaviSetupChecker::setSetupPath(const std::wstring &path)
{
    setupPath = path;
}

void TaviSetupChecker::execute()
{
    if (!skipMutex && _isSetupExist()) {
        writeLog(L"Check step, _isSetupExist return false [CR_SetupExist].");
        if (listener)
            listener->onCheckResult(CR_SetupExist);
        return;
    }
    if (listener && listener->isSilent()) {
        writeLog(L"Check step finish, return [CR_Success].");
        listener->onCheckResult(CR_Success);
        return;
    }
    if (!checkFilePath.empty() && PathFileExistsW(checkFilePath.c_str())) {
        _onCheckTimer();
        return;
    }
    _extractCheckFiles(setupPath);
    checkTimer.start(kCheckStepMs);
}

bool TaviSetupChecker::_isSetupExist()
{
    CHandle mutex(CreateMutexW(nullptr, FALSE, kSetupMutexName));
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS)
        return true;
    if (mutex)
        g_setupMutex = mutex.release();
    return false;
}

void TaviSetupChecker::_extractCheckFiles(const std::wstring &folder)
{
    delete checkDecompressor;
    checkDecompressor = new TaviSetupDecompressor;
    checkDecompressor->decompressCheckFile(folder);
}

void TaviSetupChecker::_onCheckTimer()
{
    if (checkTimer.isActive())
        checkTimer.stop();
    checkFilePath = setupPath;
    pathAppend(checkFilePath, L"Check");
    pathAppend(checkFilePath, kFilterName);

    // Only for the log: which filter versions meet and who holds the installed one.
    std::wstring stableFile = setupPath;
    pathAppend(stableFile, L"Stable");
    pathAppend(stableFile, kFilterName);
    WORD installedVersion[4] = {};
    WORD newVersion[4] = {};
    std::vector<std::wstring> users;
    listProcessesUsingModule(kFilterName, users);
    std::wstring userText;
    for (const std::wstring &user : users)
        userText += (userText.empty() ? L"" : L", ") + user;
    writeLog(L"TaviSetupChecker::_onCheckTimer, installed filter %s, new filter %s, used by [%s].",
             _getFileVersion(stableFile, installedVersion) ? versionText(installedVersion).c_str() : L"none",
             _getFileVersion(checkFilePath, newVersion) ? versionText(newVersion).c_str() : L"none",
             userText.c_str());

    if (listener)
        listener->onCheckResult(CR_Success);
}

bool TaviSetupChecker::_getFileVersion(const std::wstring &path, WORD parts[4])
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return false;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return false;
    VS_FIXEDFILEINFO *info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&info), &length) || !info
        || length < sizeof(VS_FIXEDFILEINFO))
        return false;
    parts[0] = HIWORD(info->dwFileVersionMS);
    parts[1] = LOWORD(info->dwFileVersionMS);
    parts[2] = HIWORD(info->dwFileVersionLS);
    parts[3] = LOWORD(info->dwFileVersionLS);
    return true;
}
