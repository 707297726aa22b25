#include "setupv2/setup/installlayout.h"

#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "base/fileutils.h"

#include <windows.h>

namespace {

const wchar_t *const kFilterFile = L"KeloVirtualCam.ax";
const wchar_t *const kStableFiles[] = {L"KeloVirtualCam.ax", L"mpasplitter.ax", L"avcodec-53.dll",
                                       L"swscale-2.dll", L"avutil-51.dll"};

// The files of the target tree that a copy of the source tree put there.
void collectCopiedTree(const std::wstring &source, const std::wstring &target,
                       std::vector<std::wstring> &placed)
{
    WIN32_FIND_DATAW data = {};
    const CFindHandle find(FindFirstFileW((source + L"\\*").c_str(), &data));
    if (!find)
        return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L".." || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            collectCopiedTree(pathJoined(source, name), pathJoined(target, name), placed);
        else if (fileExists(pathJoined(target, name)))
            placed.push_back(pathJoined(target, name));
    } while (FindNextFileW(find.get(), &data));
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
                                const std::wstring &stableDir, std::vector<std::wstring> *placed)
{
    std::vector<std::wstring> copied;
    if (!fileExists(stableDir))
        createDirectoryChain(stableDir);
    const std::wstring program = pathJoined(installDir, L"KeloTavi.exe");
    if (copyFile(pathJoined(versionDir, L"KeloTavi.exe"), program))
        copied.push_back(program);
    const std::wstring runtime = pathJoined(versionDir, L"Microsoft.VC90.CRT");
    const std::wstring runtimeCopy = pathJoined(installDir, L"Microsoft.VC90.CRT");
    copyDirectory(runtime, runtimeCopy);
    collectCopiedTree(runtime, runtimeCopy, copied);

    std::wstring placedFilter;
    for (const wchar_t *name : kStableFiles) {
        const std::wstring source = pathJoined(versionDir, name);
        bool inUse = false;
        const std::wstring target = pathJoined(stableDir, name);
        const bool done = copyLogged(source, target, inUse);
        if (done)
            copied.push_back(target);
        if (compareNoCase(name, kFilterFile) != 0)
            continue;
        if (done) {
            placedFilter = target;
            continue;
        }
        for (int number = 1; inUse && number <= kMaxFilterCopyNumber; ++number) {
            const std::wstring numbered = pathJoined(stableDir, name + std::to_wstring(number));
            if (copyLogged(source, numbered, inUse)) {
                placedFilter = numbered;
                copied.push_back(numbered);
                break;
            }
        }
    }
    if (placed)
        placed->insert(placed->end(), copied.begin(), copied.end());
    return placedFilter;
}
