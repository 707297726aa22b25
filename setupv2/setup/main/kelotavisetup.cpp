// Entry of the setup program.
#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "setupv2/common/setupfont.h"
#include "setupv2/setup/tavisetupcontrol.h"
#include "setupv2/setup/tavisetupsettings.h"
#include "setupv2/setup/ui/tavisetupclasses.h"
#include "setupv2/setup/ui/tavisetupui.h"
#include "toolkit/core/moapplication.h"

#include <windows.h>

namespace {

// Before anything else builds a class record: the order decides which class keeps a shared id.
const bool s_classesRegistered = (registerSetupClasses(), true);

// The setup runs as administrator: DLLs are taken from the system folder only, never
// from the download folder it was started from nor from the current folder.
void restrictDllSearch()
{
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI *)(DWORD);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void *>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefault)
        setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetDllDirectoryW(L"");
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    restrictDllSearch();

    // Whoever starts the setup may hold it back briefly; without that event it waits 3 s.
    const CHandle startupEvent(OpenEventW(EVENT_ALL_ACCESS, FALSE, kStartupEventName));
    if (startupEvent) {
        WaitForSingleObject(startupEvent.get(), 3000);
        Sleep(100);
    } else {
        Sleep(3000);
    }

    setLogFileName(L"setupV2.log");
    writeLog(L"Setup start, command line is %s", commandLine);
    probeSetupFont();

    int exitCode = 0;
    {
        MoApplication application;
        TaviSetupControl *control = new TaviSetupControl(TaviSetupUI::instance());
        control->startSetup();
        exitCode = application.exec();
        // The core writes the registry and registers the filter as it goes, after its
        // workers ended; only then do the windows go.
        delete control;
        TaviSetupUI::destroyInstance();
    }
    return exitCode;
}
