#pragma once

#include "base/movector.h"
#include "toolkit/core/moobject.h"
#include "toolkit/core/morttiobject.h"

class MoWindow;

// The one application object of a GUI program: starts the process-wide services,
// runs the main thread's message loop and keeps the set of top-level windows.
class MoApplication : public MoObject, public MoRttiObject
{
    MO_DECLARE_CLASS(MoApplication)

public:
    MoApplication();
    ~MoApplication() override;

    // The application, or null before its construction and after its destruction.
    static MoApplication *instance();

    // Posts the quit request with code 0.
    static void quit();
    // With no top-level window: the code of a pending quit request, else 0, at once.
    // Otherwise runs the loop until WM_QUIT and returns its code.
    int exec();

    void addTopLevelWindow(MoWindow *window);
    // When the set is empty afterwards, posts the quit request with code 0.
    void removeTopLevelWindow(MoWindow *window);
    // A shared copy of the set, ordered by address.
    MoVector<MoWindow *> topLevelWindows() const { return m_windows; }

    // The path aliases' start-up and exit steps. The resource library sits above this one
    // and installs them when a program links it.
    static void setPathAliasHooks(void (*init)(), void (*clear)());
    // The accessibility layer's start-up step (its factories), installed the same way.
    static void setAccessibleStartup(void (*registerFactories)());

private:
    MoVector<MoWindow *> m_windows;
};
