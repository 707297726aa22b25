#include "setupv2/uninstall/runexefile.h"

#include "base/cfilelogger.h"
#include "base/chandle.h"

#include <windows.h>

#include <vector>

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
    std::vector<wchar_t> buffer(kCommandLineChars, L'\0');
    commandLine.copy(buffer.data(), commandLine.size());

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info)) {
        writeLog(L"runExeFile, CreateProcess return false, last error is %d.",
                 static_cast<int>(GetLastError()));
        return false;
    }
    const CHandle process(info.hProcess), thread(info.hThread);
    if (wait && WaitForSingleObject(process.get(), kWaitMs) == WAIT_TIMEOUT)
        writeLog(L"runExeFile, WaitForSingleObject timeout.");
    return true;
}
