#include "setupv2/setup/installlayout.h"

#include "base/cfilelogger.h"
#include "base/fileutils.h"

namespace {

const wchar_t *const kFilterFile = L"KeloVirtualCam.ax";
const wchar_t *const kStableFiles[] = {L"KeloVirtualCam.ax", L"mpasplitter.ax", L"avcodec-53.dll",
                                       L"swscale-2.dll", L"avutil-51.dll"};

std::wstring joined(std::wstring base, const std::wstring &more)
{
    return pathAppend(base, more) ? base : std::wstring();
}

bool copyLogged(const std::wstring &source, const std::wstring &target, bool &inUse)
{
    inUse = false;
    const bool copied = !target.empty() && copyFile(source, target, &inUse);
    writeLog(L"TaviSetupCore::_modifyDirStructure, copy [%s] to [%s] , result is %d, "
             L"bFileInUsed=%d",
             source.c_str(), target.c_str(), copied ? 1 : 0, inUse ? 1 : 0);
    return copied;
}

} // namespace

std::wstring modifyDirStructure(const std::wstring &installDir, const std::wstring &versionDir,
                                const std::wstring &stableDir)
{
    if (!fileExists(stableDir))
        createDirectoryChain(stableDir);
    copyFile(joined(versionDir, L"KeloTavi.exe"), joined(installDir, L"KeloTavi.exe"));
    copyDirectory(joined(versionDir, L"Microsoft.VC90.CRT"),
                  joined(installDir, L"Microsoft.VC90.CRT"));

    std::wstring placedFilter;
    for (const wchar_t *name : kStableFiles) {
        const std::wstring source = joined(versionDir, name);
        bool inUse = false;
        const bool copied = copyLogged(source, joined(stableDir, name), inUse);
        if (compareNoCase(name, kFilterFile) != 0)
            continue;
        if (copied) {
            placedFilter = joined(stableDir, name);
            continue;
        }
        for (int number = 1; inUse && number <= kMaxFilterCopyNumber; ++number) {
            const std::wstring target = joined(stableDir, name + std::to_wstring(number));
            if (copyLogged(source, target, inUse)) {
                placedFilter = target;
                break;
            }
        }
    }
    return placedFilter;
}
