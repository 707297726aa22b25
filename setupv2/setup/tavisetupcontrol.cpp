#include "setupv2/setup/tavisetupcontrol.h"

#include "base/cfilelogger.h"
#include "base/fileutils.h"
#include "base/mostringlist.h"
#include "setupv2/setup/itavisetupui.h"
#include "setupv2/setup/tavisetupcore.h"
#include "setupv2/setup/tavisetupsettings.h"
#include "toolkit/io/machineid.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

namespace {

const wchar_t kSilenceSwitch[] = L"-silence";

// The command line's arguments as the system's programs read them: split at blanks, tabs
// and line feeds, double quotes group and are dropped. Unlike the word list, "=" does not
// split: a folder name may hold one.
std::vector<std::wstring> commandLineArguments(const std::wstring &commandLine)
{
    std::vector<std::wstring> arguments;
    std::wstring current;
    bool inArgument = false;
    bool quoted = false;
    for (const wchar_t c : commandLine) {
        if (c == L'"') {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (c == L' ' || c == L'\t' || c == L'\n')) {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

// The folder given with the silent switch: the whole argument after "-silence", or
// everything after the first "=" of "-silence=...". False when no argument is the switch.
bool silenceFolderArgument(const std::wstring &commandLine, std::wstring *folder)
{
    const std::vector<std::wstring> arguments = commandLineArguments(commandLine);
    const std::wstring joined = std::wstring(kSilenceSwitch) + L"=";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i].compare(0, joined.size(), joined) == 0) {
            *folder = arguments[i].substr(joined.size());
            return true;
        }
        if (arguments[i] != kSilenceSwitch)
            continue;
        // "-silence = D:\kt": a lone "=" still joins the switch to its folder.
        size_t next = i + 1;
        if (next < arguments.size() && arguments[next] == L"=")
            ++next;
        folder->clear();
        if (next < arguments.size())
            *folder = arguments[next];
        return true;
    }
    return false;
}

} // namespace

TaviSetupControl::TaviSetupControl(ITaviSetupUI *bridge)
    : ui(bridge), mainThreadId(GetCurrentThreadId()), core(std::make_unique<TaviSetupCore>(this))
{
    if (ui)
        ui->setControl(this);
}

TaviSetupControl::~TaviSetupControl() = default;

int TaviSetupControl::startSetup()
{
    const TaviInstallModel model = _analyzeInstallModel(GetCommandLineW());
    writeLog(L"TaviSetupControl::startSetup, install model is %d.", static_cast<int>(model));
    if (model == IM_Normal) {
        _initSetupPath();
        _startAsyncCheck();
    } else {
        core->startCheck(false);
    }
    return 0;
}

TaviInstallModel TaviSetupControl::_analyzeInstallModel(const std::wstring &commandLine)
{
    const MoStringList words = MoStringList::fromCommandLine(MoString::fromStdWString(commandLine));
    const MoString silenceSwitch(kSilenceSwitch);
    const bool silenceGiven = words.contains(silenceSwitch);
    core->setSilent(silenceGiven);
    if (!silenceGiven)
        return IM_Normal;
    if (!silenceFolderArgument(commandLine, &setupPath))
        setupPath = words.valueAfter(silenceSwitch, MoString()).toStdWString();
    if (setupPath.empty())
        _initSetupPath();
    silent = true;
    writeLog(L"TaviSetupControl::_analyzeInstallModel, silence mode, setup path is %s",
             setupPath.c_str());
    return IM_Silence;
}

void TaviSetupControl::_initSetupPath()
{
    FolderLookup lookup;
    const std::wstring folder = specialFolderPath(CSIDL_LOCAL_APPDATA, &lookup);
    std::wstring path = setupPath;
    if (lookup == FolderLookup::NoLocation)
        path = L"C:\\Program Files\\marlo\\kelotavi";
    else if (lookup == FolderLookup::Found)
        path = folder + L"\\marlo\\kelotavi";
    setSetupPath(path);
    writeLog(L"Initialized setup path is %s", setupPath.c_str());
}

void TaviSetupControl::_startAsyncCheck()
{
    writeLog(L"Async check environment.");
    if (ui)
        ui->showCheckWindow();
    core->startCheck(true);
}

void TaviSetupControl::_silentDecompress()
{
    if (!isValidInstallPath(setupPath)) {
        writeLog(L"TaviSetupControl::_silentDecompress, invalid setup path %s", setupPath.c_str());
        _quitApplication(EXIT_InvalidPath);
        return;
    }
    // Interactive installs make the machine id in the main window; the statistics request
    // of a silent one names the machine too.
    ensureMacId();
    core->setSetupPath(setupPath);
    core->startDecompress(false);
}

void TaviSetupControl::_quitApplication(int exitCode)
{
    writeLog(L"Quit application, exit code is %d", exitCode);
    // A result reported on a worker thread must still end the main thread's loop.
    if (GetCurrentThreadId() == mainThreadId)
        PostQuitMessage(exitCode);
    else
        PostThreadMessageW(mainThreadId, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

void TaviSetupControl::retryCheck(bool skipMutex)
{
    core->retryCheck(skipMutex);
}

void TaviSetupControl::stopCheck()
{
    core->stopCheck();
}

void TaviSetupControl::setSetupPath(const std::wstring &path)
{
    setupPath = path;
    core->setSetupPath(path);
}

void TaviSetupControl::forceQuit()
{
    core->forceQuit();
}

void TaviSetupControl::startDecompress(bool async)
{
    core->startDecompress(async);
}

void TaviSetupControl::stopDecompress()
{
    core->stopDecompress();
}

void TaviSetupControl::runKeloRun()
{
    core->runKeloRun();
}

void TaviSetupControl::setAutoRun()
{
    core->setAutoRun();
}

void TaviSetupControl::viewReleaseNote()
{
    core->viewReleaseNote();
}

void TaviSetupControl::collectMarlo()
{
    core->collectMarlo();
}

void TaviSetupControl::reservedCommand()
{
}

void TaviSetupControl::downloadFullSetup()
{
    wchar_t url[1024] = {};
    _snwprintf(url, 1023, kFullSetupUrlFormat, kProductVersion, kProductVersion);
    ShellExecuteW(nullptr, nullptr, url, nullptr, nullptr, SW_SHOWNORMAL);
}

void TaviSetupControl::setStartPage()
{
    core->setStartPage();
}

void TaviSetupControl::sendInstallStastics()
{
    core->sendInstallStastics();
}

void TaviSetupControl::onCheckResult(TaviCheckResult result)
{
    switch (result) {
    case CR_Success:
        writeLog(L"Check result is CR_Success, and then prepare to decompress.");
        if (silent)
            _silentDecompress();
        else if (ui)
            ui->onPrepareShowMainUI(setupPath);
        break;
    case CR_SetupExist:
        writeLog(L"Check result is CR_SetupExist");
        if (silent)
            _quitApplication(EXIT_SetupExist);
        else if (ui)
            ui->onShowSetupExist();
        break;
    case CR_SetupVirtualCamUsing:
        writeLog(L"Check result is CR_SetupVirtualCamUsing.");
        if (ui)
            ui->showAxUsingBox();
        _quitApplication(EXIT_VirtualCamUsing);
        break;
    case CR_SetupInvalid:
        writeLog(L"Check result is CR_SetupInvalid");
        if (silent)
            _quitApplication(EXIT_SetupInvalid);
        else if (ui)
            ui->onShowSetupInvalid();
        break;
    default:
        break;
    }
}

void TaviSetupControl::onKeloRunning()
{
    if (silent)
        _quitApplication(EXIT_KeloRunning);
    else if (ui)
        ui->onShowKeloRunning();
}

void TaviSetupControl::onDecompressProgress(double fraction, const std::wstring &text)
{
    if (!silent && ui)
        ui->onShowProgress(fraction, text);
}

void TaviSetupControl::onDecompressFail(const std::wstring &file)
{
    writeLog(L"TaviSetupControl::onDecompressFail, decompress fail, file is %s", file.c_str());
    if (silent)
        _quitApplication(EXIT_DecompressFailed);
    else if (ui)
        ui->onShowRetryUI();
}

void TaviSetupControl::onDecompressFinish(TaviDecompressResult result)
{
    switch (result) {
    case DR_Success:
        writeLog(L"TaviSetupControl::onDecompressFinish, DR_Success.");
        core->doAfterDecompress();
        if (silent)
            _quitApplication(EXIT_Success);
        else if (ui)
            ui->onDecompressFinish();
        return;
    case DR_DecompressInstallFailed:
        writeLog(L"TaviSetupControl::onDecompressFinish, DR_DecompressInstallFailed.");
        break;
    case DR_DecompressComponentFailed:
        writeLog(L"TaviSetupControl::onDecompressFinish, DR_DecompressComponentFailed.");
        break;
    case DR_DownloadComponentFailed:
        writeLog(L"TaviSetupControl::onDecompressFinish, DR_DownloadComponentFailed.");
        break;
    default:
        return;
    }
    if (silent)
        _quitApplication(EXIT_DecompressFailed);
    else if (ui)
        ui->onQuitSetup(result);
}

bool TaviSetupControl::isSilent()
{
    return silent;
}
