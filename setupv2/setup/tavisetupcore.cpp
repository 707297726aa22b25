#include "setupv2/setup/tavisetupcore.h"

#include "base/cfilelogger.h"
#include "base/fileutils.h"
#include "base/processutils.h"
#include "setupv2/setup/tavisetupchecker.h"
#include "setupv2/setup/tavisetupdecompressor.h"
#include "setupv2/setup/tavisetupsettings.h"
#include "toolkit/io/setupini.h"

#include <windows.h>

TaviSetupCore::TaviSetupCore(ITaviSetupListener *listener)
    : decompressor(std::make_unique<TaviSetupDecompressor>()),
      checker(std::make_unique<TaviSetupChecker>())
{
    checker->setListener(listener);
    decompressor->setListener(listener);
}

TaviSetupCore::~TaviSetupCore()
{
    // The workers end first: an install still running its actions on the extractor's
    // thread must not have its paths read half-written here.
    checker->stopTaskThread();
    decompressor->stopTaskThread();
    if (installed) {
        _writeRegedit();
        RegsvrAxCom();
    }
}

void TaviSetupCore::setSetupPath(const std::wstring &path)
{
    // Exactly one trailing backslash, however many the caller gave.
    setupPath = path;
    while (!setupPath.empty() && setupPath.back() == L'\\')
        setupPath.pop_back();
    setupPath += L'\\';
    // Seen before anything is written there: what the folder held stays the user's.
    recorder.begin(setupPath);
    _initPathTable();
    checker->setSetupPath(setupPath);
    decompressor->setSetupPath(setupPath);
}

void TaviSetupCore::_initPathTable()
{
    const auto below = [](std::wstring base, const wchar_t *more) {
        pathAppend(base, more);
        return base;
    };
    paths[PATH_InstallDir] = setupPath;
    paths[PATH_VersionDir] = below(setupPath, kProductVersion);
    paths[PATH_StableDir] = below(setupPath, L"Stable");
    paths[PATH_AppDataDir] = getAppDataDir();
    paths[PATH_VersionProgram] = below(paths[PATH_VersionDir], L"KeloTavi.exe");
    paths[PATH_InstallProgram] = below(setupPath, L"KeloTavi.exe");
    paths[PATH_Uninstaller] = below(setupPath, L"Uninstall.exe");
    paths[PATH_ReleaseNotes] = below(paths[PATH_VersionDir], L"ReleaseNotes.txt");
    paths[PATH_CheckDir] = below(setupPath, L"Check");
}

std::wstring TaviSetupCore::getPath(int index) const
{
    if (index < 0 || index > PATH_CheckDir)
        return std::wstring();
    return paths[index];
}

bool TaviSetupCore::startCheck(bool async)
{
    return checker->start(async, false);
}

bool TaviSetupCore::retryCheck(bool skipMutex)
{
    checker->stopTaskThread();
    return checker->start(true, skipMutex);
}

void TaviSetupCore::stopCheck()
{
    checker->stopTaskThread();
}

bool TaviSetupCore::startDecompress(bool async)
{
    return decompressor->start(async);
}

void TaviSetupCore::forceQuit()
{
    decompressor->forceQuit();
}

void TaviSetupCore::stopDecompress()
{
    decompressor->stopTaskThread();
}

void TaviSetupCore::setSilent(bool silent)
{
    decompressor->setSilent(silent);
}

void TaviSetupCore::doAfterDecompress()
{
    writeLog(L"TaviSetupCore::doAfterDecompress, decompress finished.");
    installed = true;
    _modifyDirStructure();
    _writeInstallRecord();
    _mergeAuraeList();
    _createShortcut();
    _fixOldShortcuts();
    _do3XUpdate();
    runInstallstat();
    sendInstallStastics();
    _writeSetupIniFlags();
}

void TaviSetupCore::_writeSetupIniFlags()
{
    setIniValue("IfInstalled", "0");
    setIniValue("NeedCleanOldVersion", "1");
    setIniValue("EnableShowGuideWindow", decompressor->isSilent() ? "0" : "1");
}

void TaviSetupCore::runKeloRun()
{
    const bool fromVersionDir = !programFile.empty();
    const std::wstring program = fromVersionDir ? programFile : paths[PATH_InstallProgram];
    _createProcess(program, L"-reg",
                   fromVersionDir ? paths[PATH_VersionDir] : paths[PATH_InstallDir], false);
    writeLog(L"TaviSetupCore::runKeloRun, run %s parameter is -reg.", program.c_str());
}

void TaviSetupCore::_createProcess(const std::wstring &program, const std::wstring &parameter,
                                   const std::wstring &workingFolder, bool wait)
{
    const std::wstring commandLine =
        quotedCommandLine(program, parameter.empty() ? parameter : L"\"" + parameter + L"\"");
    if (commandLine.size() > 1022) {
        writeLog(L"TaviSetupCore::_createProcess, command line too long, %s", program.c_str());
        return;
    }
    const CProcess process = startProcess(program, commandLine, workingFolder);
    if (process.isValid() && wait)
        WaitForSingleObject(process.process.get(), INFINITE);
}
