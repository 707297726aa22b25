// Start of the setup: from the process start of KeloTaviSetup.exe (no switch) to the check
// window's first painted frame on the screen, against a bare program that opens a layered
// window of the same size and paints one GDI+ frame; both measured side by side in one run,
// by watching the screen's centre pixel (where both windows appear) turn from the display's
// black. The setup's fixed wait (100 ms after the start-up event, held signalled here) is
// subtracted and printed apart. The setup writes this Wine prefix's setup.ini.
//   bench_setupstart
#include "base/processutils.h"
#include "bench/benchprocess.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace bench;

namespace {

constexpr int kRuns = 5;
constexpr double kFixedWaitSeconds = 0.100;

std::wstring besideThisProgram(const wchar_t *name)
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder + name;
}

bool screenCentreLit()
{
    const HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    ReleaseDC(nullptr, screen);
    return colour != CLR_INVALID && (colour & 0xFFFFFF) != 0;
}

// Seconds from the process start to its first frame on the screen; negative when it never
// shows within 30 s. The program is ended afterwards and the screen is black again.
double timeToFirstFrame(const std::wstring &program)
{
    const LARGE_INTEGER start = now();
    const CProcess process = startProcess(program, quotedCommandLine(program, std::wstring()));
    if (!process.isValid())
        return -1;
    double elapsed = -1;
    while (seconds(start, now()) < 30) {
        if (screenCentreLit()) {
            elapsed = seconds(start, now());
            break;
        }
        Sleep(1);
    }
    TerminateProcess(process.process.get(), 0);
    WaitForSingleObject(process.process.get(), 10000);
    for (int i = 0; i < 5000 && screenCentreLit(); ++i)
        Sleep(1);
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    // Held signalled: the setup waits its fixed 100 ms instead of 3 s.
    const CHandle startupEvent(
        CreateEventW(nullptr, TRUE, TRUE, L"DEF_SINGLE_VARIDURO_EVENT_20140227"));
    const std::wstring setup = besideThisProgram(L"KeloTaviSetup.exe");
    const std::wstring bare = besideThisProgram(L"bench_bareframe.exe");
    if (screenCentreLit()) {
        printf("the screen's centre is not black: close what is shown there first\n");
        return 1;
    }
    std::vector<double> setupTimes;
    std::vector<double> bareTimes;
    for (int run = 0; run < kRuns; ++run) {
        const double s = timeToFirstFrame(setup);
        const double b = timeToFirstFrame(bare);
        if (s < 0 || b < 0) {
            printf("run %d: a window never showed (setup %.3f s, bare %.3f s)\n", run, s, b);
            return 1;
        }
        setupTimes.push_back(s - kFixedWaitSeconds);
        bareTimes.push_back(b);
    }
    const double setupMedian = median(setupTimes);
    const double bareMedian = median(bareTimes);
    printf("start to first painted frame, median of %d runs\n", kRuns);
    printf("  KeloTaviSetup check window   %8.1f ms  (its fixed wait of %.0f ms subtracted)\n", setupMedian * 1000,
           kFixedWaitSeconds * 1000);
    printf("  bare layered GDI+ window     %8.1f ms\n", bareMedian * 1000);
    printf("  ratio setup / bare           %8.2f  (goal: 2 or less)\n", setupMedian / bareMedian);
    return 0;
}
