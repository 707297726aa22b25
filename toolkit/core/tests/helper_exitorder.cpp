// Exits with toolkit objects alive in singletons, as the setup program does: a
// singleton made before the object services (like the path aliases) and a weak
// pointer kept until exit. Its destructor records whether the weak registry still
// exists at that point; the process must end cleanly.
#include "base/moglobalstatic.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/core/moweakregistry.h"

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

} // namespace

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2)
        return 2;
    g_reportPath = argv[1];
    LocalFree(argv);
    EarlySingleton *early = s_early.instance();
    {
        MoApplication app;
        s_keptUntilExit = MoWeakPointer(early);
        app.exec();
    }
    return 0;
}
