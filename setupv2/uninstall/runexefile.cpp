#include "setupv2/uninstall/runexefile.h"

#include "base/cfilelogger.h"
#include "base/processutils.h"

#include <windows.h>

namespace {
constexpr size_t kCommandLineChars = 4096;
constexpr DWORD kWaitMs = 10000;
} // namespace

bool runExeFile(const std::wstring &program, const std::wstring &commandLine, bool wait)
{
    if (commandLine.size() >= kCommandLineChars) {
        writeLog(L"runExeFile, command line too long for %s.", program.c_str());
        return false;
    }
    const CProcess process = startProcess(program, commandLine);
    if (!process.isValid())
        return false;
    if (wait && WaitForSingleObject(process.process.get(), kWaitMs) == WAIT_TIMEOUT)
        writeLog(L"runExeFile, WaitForSingleObject timeout.");
    return true;
}
