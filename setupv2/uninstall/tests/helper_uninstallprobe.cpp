// Test helper, copied under the names of the product's programs.
//   helper_uninstallprobe wait <name> [module]  loads the module, sets "<name>-ready" and
//                                               waits for "<name>-quit" (at most 30 s)
//   anything else                               records its command line under HKCU
//                                               "Software\KeloTaviUninstallTest\<file name>"
#include "base/chandle.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {
void recordCall()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = path;
    name = name.substr(name.find_last_of(L'\\') + 1);
    const std::wstring key = L"Software\\KeloTaviUninstallTest\\" + name;
    const std::wstring line = GetCommandLineW();
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"CommandLine", REG_SZ, line.c_str(),
                    static_cast<DWORD>((line.size() + 1) * sizeof(wchar_t)));
}
} // namespace

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3 || std::wstring(argv[1]) != L"wait") {
        recordCall();
        return 0;
    }
    const std::wstring name = argv[2];
    if (argc > 3 && !LoadLibraryW(argv[3]))
        return 3;
    const CHandle quit(CreateEventW(nullptr, TRUE, FALSE, (name + L"-quit").c_str()));
    const CHandle ready(CreateEventW(nullptr, TRUE, FALSE, (name + L"-ready").c_str()));
    SetEvent(ready.get());
    WaitForSingleObject(quit.get(), 30000);
    return 0;
}
