#include "setupv2/setup/tavisetupchecker.h"

#include "base/cfilelogger.h"
#include "base/fileutils.h"
#include "base/processutils.h"
#include "setupv2/setup/itavisetuplistener.h"
#include "setupv2/setup/tavisetupdecompressor.h"
#include "setupv2/setup/tavisetupresult.h"
#include "setupv2/setup/tavisetupsettings.h"

#include <shlwapi.h>

#include <vector>

namespace {

const wchar_t kTimerWindowClass[] = L"TaviSetupCheckerTimer";
constexpr UINT kArmCheckTimer = WM_APP + 1;
constexpr UINT_PTR kCheckTimerId = 1;
constexpr UINT kCheckStepMs = 1000;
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

TaviSetupChecker::TaviSetupChecker() = default;

TaviSetupChecker::~TaviSetupChecker()
{
    stop();
    if (timerWindow) {
        KillTimer(timerWindow, kCheckTimerId);
        DestroyWindow(timerWindow);
    }
    delete checkDecompressor;
}

bool TaviSetupChecker::start(bool async, bool skip)
{
    if (!async) {
        execute();
        return true;
    }
    skipMutex = skip;
    _createTimerWindow();
    return CThreadBase::start();
}

void TaviSetupChecker::_createTimerWindow()
{
    if (timerWindow)
        return;
    HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TaviSetupChecker::timerWindowProc;
    windowClass.hInstance = module;
    windowClass.lpszClassName = kTimerWindowClass;
    RegisterClassExW(&windowClass);
    timerWindow = CreateWindowExW(0, kTimerWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, module, nullptr);
    if (!timerWindow) {
        writeLog(L"TaviSetupChecker::_createTimerWindow, CreateWindowEx fail, last error is %d.",
                 static_cast<int>(GetLastError()));
        return;
    }
    SetWindowLongPtrW(timerWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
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
    if (!timerWindow || !PostMessageW(timerWindow, kArmCheckTimer, 0, 0))
        writeLog(L"TaviSetupChecker::execute, arming the check step fail, last error is %d.",
                 static_cast<int>(GetLastError()));
}

bool TaviSetupChecker::_isSetupExist()
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kSetupMutexName);
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return true;
    }
    if (mutex)
        g_setupMutex = mutex;
    return false;
}

void TaviSetupChecker::_extractCheckFiles(const std::wstring &folder)
{
    delete checkDecompressor;
    checkDecompressor = new TaviSetupDecompressor;
    checkDecompressor->decompressCheckFile(folder);
}

LRESULT CALLBACK TaviSetupChecker::timerWindowProc(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam)
{
    auto *checker = reinterpret_cast<TaviSetupChecker *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (checker && message == kArmCheckTimer) {
        SetTimer(window, kCheckTimerId, kCheckStepMs, nullptr);
        return 0;
    }
    if (checker && message == WM_TIMER && wParam == kCheckTimerId) {
        checker->_onCheckTimer();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TaviSetupChecker::_onCheckTimer()
{
    if (timerWindow)
        KillTimer(timerWindow, kCheckTimerId);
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
