#include "toolkit/core/moapplication.h"

#include "base/modebug.h"
#include "toolkit/atl/cappmodule.h"
#include "toolkit/atl/cmessageloop.h"
#include "toolkit/core/modeferreddeleter.h"
#include "toolkit/core/mogdiplus.h"
#include "toolkit/core/motimerservicewindow.h"
#include "toolkit/core/mowindow.h"

#include <objbase.h>

#include <algorithm>

namespace {
MoApplication *s_application = nullptr;
void (*s_initPathAliases)() = nullptr;
void (*s_clearPathAliases)() = nullptr;
void (*s_registerAccessibles)() = nullptr;
} // namespace

MO_IMPLEMENT_CLASS(MoApplication, MoRttiObject, moClassId("MAPP"))

MoApplication::MoApplication()
{
    s_application = this;
    // The main thread's apartment stays until the process ends, never released here: an
    // assistive client may still be calling the windows' objects (releasing them, for one)
    // while the last window goes, and an apartment torn down under such a call can hang
    // for good (Wine's RPC runtime may wait for a call that has already ended). Without
    // this reference the last window's destruction would end the apartment.
    const HRESULT com = ::CoInitialize(nullptr);
    if (FAILED(com))
        MoDebug() << "MoApplication, CoInitialize failed" << static_cast<int>(com);
    appModule().Init(nullptr, ::GetModuleHandleW(nullptr));
    // Timers started from other threads reach this one from now on.
    if (MoTimerServiceWindow *timers = MoTimerServiceWindow::instance())
        timers->openRequestRoute();
    if (s_initPathAliases)
        s_initPathAliases();
    moGdiplusStartup();
    initObjectServices();
    if (s_registerAccessibles)
        s_registerAccessibles();
}

MoApplication::~MoApplication()
{
    appModule().Term();
    // Each window leaves the set from its own destroy handling; one that cannot be
    // destroyed any more is dropped, so the loop always ends.
    while (!m_windows.isEmpty()) {
        MoWindow *window = m_windows.first();
        if (!window->destroy())
            removeTopLevelWindow(window);
    }
    flushDeferredDeletes();
    moGdiplusShutdown();
    if (MoTimerServiceWindow *timers = MoTimerServiceWindow::instance())
        timers->closeRequestRoute();
    if (s_clearPathAliases)
        s_clearPathAliases();
    s_application = nullptr;
}

void MoApplication::setPathAliasHooks(void (*init)(), void (*clear)())
{
    s_initPathAliases = init;
    s_clearPathAliases = clear;
}

void MoApplication::setAccessibleStartup(void (*registerFactories)())
{
    s_registerAccessibles = registerFactories;
}

MoApplication *MoApplication::instance()
{
    return s_application;
}

void MoApplication::quit()
{
    ::PostQuitMessage(0);
}

int MoApplication::exec()
{
    if (m_windows.isEmpty()) {
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            return static_cast<int>(msg.wParam);
        return 0;
    }
    CMessageLoop loop;
    appModule().AddMessageLoop(&loop);
    const int result = loop.Run();
    appModule().RemoveMessageLoop();
    return result;
}

void MoApplication::addTopLevelWindow(MoWindow *window)
{
    const auto &windows = static_cast<const MoVector<MoWindow *> &>(m_windows);
    const auto it = std::lower_bound(windows.begin(), windows.end(), window);
    if (it != windows.end() && *it == window)
        return;
    m_windows.insert(static_cast<int>(it - windows.begin()), window);
}

void MoApplication::removeTopLevelWindow(MoWindow *window)
{
    const int index = m_windows.indexOf(window);
    if (index >= 0)
        m_windows.remove(index);
    if (m_windows.isEmpty())
        quit();
}
