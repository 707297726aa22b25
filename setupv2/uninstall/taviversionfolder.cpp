#include "setupv2/uninstall/taviversionfolder.h"

#include "base/cxmldocument.h"
#include "base/fileutils.h"
#include "setupv2/uninstall/taviuninstallsettings.h"

#include <windows.h>

namespace {

bool isPlainName(const std::wstring &name)
{
    return !name.empty() && name != L"." && name != L".."
        && name.find_first_of(L"\\/:*?\"<>|") == std::wstring::npos;
}

std::wstring launcherVersionFolder(const std::wstring &installFolder)
{
    CXmlDocument document;
    if (!document.loadFile(installFolder + kLauncherFileName) || !document.findElement(L"LauncherInfo")
        || !document.enterElement())
        return std::wstring();
    while (document.findElement(L"VersionInfo")) {
        const unsigned element = document.currentElement();
        for (const wchar_t *attribute : {L"Path", L"No", L"version"}) {
            const std::wstring name = document.getAttribute(element, attribute);
            if (name.empty())
                continue;
            if (isPlainName(name) && isPlainFolder(installFolder + name))
                return installFolder + name + L"\\";
            break;
        }
    }
    return std::wstring();
}

} // namespace

std::wstring productVersionFolder(const std::wstring &installFolder)
{
    const std::wstring own = installFolder + kUninstallVersion + L"\\";
    if (installFolder.empty() || isPlainFolder(own))
        return own;
    const std::wstring listed = launcherVersionFolder(installFolder);
    return listed.empty() ? own : listed;
}
