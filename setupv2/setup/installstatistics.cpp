#include "setupv2/setup/installstatistics.h"

#include "base/cfilelogger.h"
#include "base/fileutils.h"
#include "base/processutils.h"
#include "setupv2/setup/tavisetupsettings.h"

#include <sstream>

std::wstring installstatProgram(const std::wstring &setupPath)
{
    return setupPath + kProductVersion + L"\\installstat.exe";
}

std::wstring installstatParameter(int statValue, unsigned char statFlag)
{
    std::wostringstream parameter;
    parameter << L"\"|" << kProductVersion << L"|" << 1 << L"|i|" << statValue << L"|"
              << static_cast<int>(statFlag) << L"|\"";
    return parameter.str();
}

std::wstring statisticsUrl(const std::wstring &host, const std::wstring &macId)
{
    return statisticsRequestUrl(host, macId, kProductVersion, true);
}

void runUpdateWizard(const std::wstring &setupPath, DWORD timeoutMs)
{
    writeLog(L"TaviSetupCore::_do3XUpdate begin.");
    const std::wstring wizard = setupPath + L"kelowizard.exe";
    const CProcess process = fileExists(wizard)
        ? startProcess(wizard, quotedCommandLine(wizard, std::wstring()))
        : CProcess();
    if (process.isValid()) {
        if (WaitForSingleObject(process.process.get(), timeoutMs) == WAIT_OBJECT_0)
            writeLog(L"TaviSetupCore::_do3XUpdate, wait finish.");
        else
            writeLog(L"TaviSetupCore::_do3XUpdate, still running after %lu ms, not waited for.",
                     timeoutMs);
    }
    writeLog(L"TaviSetupCore::_do3XUpdate finish.");
}
