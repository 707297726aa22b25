// For the demo: prints the target and working folder of each shortcut file given, as
// UTF-8 lines "<link>" / "  -> <target>" / "  in <working folder>".
#include "base/ccomscope.h"

#include <windows.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <cstdio>
#include <string>

namespace {

void printUtf8(const std::wstring &text)
{
    const std::wstring line = text + L"\n";
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? size : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), &utf8[0], size,
                        nullptr, nullptr);
    fwrite(utf8.data(), 1, utf8.size(), stdout);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    const CComScope com;
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        Microsoft::WRL::ComPtr<IShellLinkW> link;
        Microsoft::WRL::ComPtr<IPersistFile> file;
        wchar_t target[MAX_PATH] = {};
        wchar_t folder[MAX_PATH] = {};
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)))
            || FAILED(link.As(&file)) || FAILED(file->Load(argv[i], STGM_READ))) {
            printUtf8(std::wstring(argv[i]) + L"\n  (not a readable shortcut)");
            status = 1;
            continue;
        }
        link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
        link->GetWorkingDirectory(folder, MAX_PATH);
        printUtf8(std::wstring(argv[i]) + L"\n  -> " + target + L"\n  in " + folder);
    }
    return status;
}
