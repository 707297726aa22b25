// The install actions of TaviSetupCore that arrange files and report the install.
#include "setupv2/setup/tavisetupcore.h"

#include "base/cfilelogger.h"
#include "base/fileutils.h"
#include "setupv2/setup/auraelistmerge.h"
#include "setupv2/setup/installlayout.h"
#include "setupv2/setup/installstatistics.h"
#include "setupv2/setup/tavisetupdecompressor.h"
#include "toolkit/io/setupini.h"

#include <windows.h>

void TaviSetupCore::_modifyDirStructure()
{
    layoutFiles.clear();
    const std::wstring filter = modifyDirStructure(setupPath, paths[PATH_VersionDir],
                                                   paths[PATH_StableDir], &layoutFiles);
    if (!filter.empty())
        paths[PATH_AxFile] = filter;
}

void TaviSetupCore::_writeInstallRecord()
{
    std::vector<std::wstring> written = layoutFiles;
    std::vector<std::wstring> targets;
    if (!decompressor->payloadTargets(targets))
        writeLog(L"TaviSetupCore::_writeInstallRecord, cannot list the payload.");
    for (const std::wstring &target : targets)
        written.push_back(setupPath + target);
    recorder.finish(written);
}

void TaviSetupCore::_mergeAuraeList()
{
    mergeAuraeList(paths[PATH_VersionDir], paths[PATH_AppDataDir]);
}

void TaviSetupCore::_do3XUpdate()
{
    runUpdateWizard(setupPath);
}

void TaviSetupCore::runInstallstat()
{
    const std::wstring program = installstatProgram(setupPath);
    const std::wstring parameter =
        installstatParameter(decompressor->statValue(), decompressor->statFlag());
    _createProcess(program, parameter, setupPath, false);
    writeLog(L"TaviSetupCore::runInstallstat, run %s parameter is %s.", program.c_str(),
             parameter.c_str());
}

void TaviSetupCore::sendInstallStastics()
{
    const std::string macId = readMacId();
    sendStatisticsRequest(
        statisticsUrl(statisticsHost(), toWideString(macId.c_str(), -1, CP_ACP)));
}
