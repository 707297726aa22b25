// Uninstall: removes the installed product. The first process confirms and checks, then
// starts a copy of itself from a work folder; the copy deletes the install folder.
#include "base/cfilelogger.h"
#include "setupv2/common/setupfont.h"
#include "setupv2/uninstall/taviuninstallcontrol.h"
#include "setupv2/uninstall/ui/taviuninstallresources.h"
#include "setupv2/uninstall/ui/taviuninstallui.h"
#include "toolkit/core/moapplication.h"

#include <shlwapi.h>
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    setLogFileName(L"unistV2.log");
    writeLog(L"\r\n\r\nUninstall start, command line is %s", PathGetArgsW(GetCommandLineW()));

    MoApplication *application = new MoApplication;
    probeSetupFont();
    TaviUninstallControl *control = new TaviUninstallControl(new TaviUninstallUI);
    control->uninstall();
    const int result = application->exec();
    delete control;
    delete application;
    return result;
}
