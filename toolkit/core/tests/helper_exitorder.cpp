// Exits with toolkit objects alive in singletons, as the setup program does: a
// singleton made before the object services (like the path aliases) and a weak
// pointer kept until exit. Its destructor records whether the weak registry still
// exists at that point; the process must end cleanly.
// With "animations" after the report path it also leaves two animations running, the
// first of which deletes the second when the animation timer stops it at exit.
#include "base/moglobalstatic.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/movariantanimation.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/core/moweakregistry.h"
#include "toolkit/core/tests/poisoned.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::wstring g_reportPath;

class EarlySingleton : public MoRttiObject
{
public:
    ~EarlySingleton() override
    {
        if (FILE *f = _wfopen(g_reportPath.c_str(), L"w")) {
            fputs(MoWeakRegistry::instance() ? "registry alive" : "registry gone", f);
            fclose(f);
        }
    }
};

MoGlobalStatic<EarlySingleton> s_early;
MoWeakPointer s_keptUntilExit;

class PartnerAnimation : public MoVariantAnimation
{
public:
    PartnerAnimation *partner = nullptr;

protected:
    void updateCurrentValue(const MoVariant &) override {}
    void updateState(State newState, State) override
    {
        if (newState == Stopped && partner) {
            PartnerAnimation *doomed = partner;
            partner = nullptr;
            delete doomed;
        }
    }
};

void leaveAnimationsRunning()
{
    PartnerAnimation *const both[] = {new Poisoned<PartnerAnimation>, new Poisoned<PartnerAnimation>};
    both[0]->partner = both[1];
    for (PartnerAnimation *animation : both) {
        animation->setDuration(100000);
        animation->setStartValue(MoVariant(0));
        animation->setEndValue(MoVariant(1));
        animation->start();
    }
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2)
        return 2;
    g_reportPath = argv[1];
    const bool animations = argc > 2 && std::wstring(argv[2]) == L"animations";
    LocalFree(argv);
    EarlySingleton *early = s_early.instance();
    {
        MoApplication app;
        s_keptUntilExit = MoWeakPointer(early);
        if (animations)
            leaveAnimationsRunning();
        app.exec();
    }
    return 0;
}
