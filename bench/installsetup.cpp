// Silent install: the built KeloTaviSetup.exe carrying the 200 MB payload (the extraction
// benchmark's archive with the demo payload's product files added) run with "-silence",
// against Debian's 7-Zip "7zz x -mmt1" of the same archive; then where the install's time
// goes: a program start, the extraction in this process, and the install actions apart
// from extraction, run again on the installed tree. Run bench_extract once first: its
// archive is reused. The setup writes this Wine prefix's registry and user folders.
//   bench_installsetup [work folder on drive Z:]
#include "bench/benchprocess.h"
#include "setupv2/setup/archiveextract.h"
#include "setupv2/setup/auraelistmerge.h"
#include "setupv2/setup/installlayout.h"
#include "setupv2/setup/installstatistics.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace bench;

namespace {

constexpr int kRuns = 3;

std::wstring fullPath(const std::wstring &path)
{
    wchar_t full[MAX_PATH] = L"";
    GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return full;
}

// The product-shaped archive: the extraction benchmark's 200 MB plus the demo's files.
bool makeArchive(const std::wstring &build, const std::wstring &archive, const std::wstring &work)
{
    const std::wstring source = build + L"\\bench-extract\\payload.7z";
    if (!CopyFileW(source.c_str(), archive.c_str(), FALSE)) {
        printf("no %ls: run bench_extract once first\n", source.c_str());
        return false;
    }
    return runUnix(L"cd '" + unixPath(build + L"\\setupv2\\demo\\stage")
                       + L"' && /usr/bin/7zz a -bso0 -bsp0 -t7z -m0=LZMA2 -mf=BCJ2 -ms=on '"
                       + unixPath(archive) + L"' install",
                   work)
           == 0;
}

// A copy of the setup program whose payload resource is the archive.
bool makeSetup(const std::wstring &bin, const std::wstring &archive, const std::wstring &setup)
{
    std::string payload;
    if (!CopyFileW((bin + L"\\KeloTaviSetup.exe").c_str(), setup.c_str(), FALSE)
        || !readFile(archive, &payload))
        return false;
    HANDLE update = BeginUpdateResourceW(setup.c_str(), FALSE);
    return update
           && UpdateResourceW(update, L"ZIP", MAKEINTRESOURCEW(101),
                              MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), &payload[0],
                              static_cast<DWORD>(payload.size()))
           && EndUpdateResourceW(update, FALSE);
}

bool measureSetup(const std::wstring &setup, const std::wstring &install,
                  const std::wstring &work, double *best)
{
    removeTree(install, work);
    const LARGE_INTEGER start = now();
    const int code = run(L"\"" + setup + L"\" -silence \"" + install + L"\"");
    const double elapsed = seconds(start, now());
    if (code != 0) {
        printf("the setup ended with %d\n", code);
        return false;
    }
    if (elapsed < *best)
        *best = elapsed;
    return true;
}

bool measure7zz(const std::wstring &archive, const std::wstring &work, double *best)
{
    const std::wstring out = work + L"\\out";
    const std::wstring report = work + L"\\report.txt";
    removeTree(out, work);
    const int code = runUnix(L"/usr/bin/time -f '%e' -o '" + unixPath(report)
                                 + L"' /usr/bin/7zz x -mmt1 -y -bso0 -bsp0 '-o" + unixPath(out)
                                 + L"' '" + unixPath(archive) + L"'",
                             work);
    std::string text;
    double elapsed = 0;
    if (code != 0 || !readFile(report, &text) || sscanf(text.c_str(), "%lf", &elapsed) != 1)
        return false;
    if (elapsed < *best)
        *best = elapsed;
    return true;
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // A program start and end with nothing between, timed by the parent.
    if (argc == 2 && std::wstring(argv[1]) == L"--nothing")
        return 0;
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring bin = std::wstring(self).substr(0, std::wstring(self).rfind(L'\\'));
    const std::wstring build = fullPath(bin + L"\\..");
    const std::wstring work = fullPath(argc > 1 ? argv[1] : build + L"\\bench-install");
    if (work.compare(0, 2, L"Z:") != 0) {
        printf("the work folder must be on drive Z:\n");
        return 2;
    }
    SHCreateDirectoryExW(nullptr, work.c_str(), nullptr);
    const std::wstring archive = work + L"\\payload.7z";
    const std::wstring setup = work + L"\\KeloTaviSetup.exe";
    const std::wstring install = work + L"\\install";
    if (GetFileAttributesW(archive.c_str()) == INVALID_FILE_ATTRIBUTES
        && !makeArchive(build, archive, work))
        return 1;
    if (!makeSetup(bin, archive, setup)) {
        printf("cannot put the payload into a copy of the setup program\n");
        return 1;
    }
    // No 3 s wait for a starter's event, and the statistics to loopback where nobody listens.
    const CHandle startupEvent(
        CreateEventW(nullptr, TRUE, TRUE, L"DEF_SINGLE_VARIDURO_EVENT_20140227"));
    SetEnvironmentVariableW(kStatisticsHostVariable, L"127.0.0.1:9");

    double setupSeconds = 1e30, sevenZipSeconds = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        if (!measureSetup(setup, install, work, &setupSeconds)
            || !measure7zz(archive, work, &sevenZipSeconds)) {
            printf("a measurement failed\n");
            return 1;
        }
    }
    removeTree(work + L"\\out", work);

    double startSeconds = 1e30, extractSeconds = 1e30;
    std::string packed;
    readFile(archive, &packed);
    for (int i = 0; i < kRuns; ++i) {
        LARGE_INTEGER at = now();
        run(L"\"" + std::wstring(self) + L"\" --nothing");
        startSeconds = std::min(startSeconds, seconds(at, now()));
        const std::wstring out = work + L"\\out";
        removeTree(out, work);
        at = now();
        decompressFromMemory(packed.data(), packed.size(), out, nullptr, nullptr, true);
        extractSeconds = std::min(extractSeconds, seconds(at, now()));
    }
    removeTree(work + L"\\out", work);

    // The actions once more on the installed tree, each timed.
    const std::wstring folder = install + L"\\";
    const std::wstring version = folder + L"3.8.0.4";
    const std::wstring userData = work + L"\\userdata";
    removeTree(userData, work);
    LARGE_INTEGER mark = now();
    const auto lap = [&mark] {
        const LARGE_INTEGER at = now();
        const double elapsed = seconds(mark, at);
        mark = at;
        return elapsed;
    };
    modifyDirStructure(folder, version, folder + L"Stable");
    const double layout = lap();
    mergeAuraeList(version, userData);
    const double effects = lap();
    runUpdateWizard(folder);
    const double wizard = lap();
    sendStatisticsRequest(statisticsUrl(statisticsHost(), L"bench"));
    const double statistics = lap();

    const double actions = layout + effects + wizard + statistics;
    printf("silent install, best of %d: %.2f s; 7zz x -mmt1 (native Linux): %.2f s\n", kRuns,
           setupSeconds, sevenZipSeconds);
    printf("install actions apart from extraction: %.1f ms (layout %.1f, effect lists %.1f, "
           "update wizard %.1f, statistics request %.1f)\n",
           actions * 1000, layout * 1000, effects * 1000, wizard * 1000, statistics * 1000);
    const double rest = setupSeconds - startSeconds - 0.1 - extractSeconds - actions;
    printf("where the silent install's time goes (best of %d each): program start and end %.0f ms, "
           "start-up wait 100 ms (as specified), extraction %.0f ms, install actions above "
           "%.0f ms, the rest %.0f ms (shortcuts, filter registration and the statistics tool "
           "under Wine, the durable save of the effect list, the engine's start and end)\n",
           kRuns, startSeconds * 1000, extractSeconds * 1000, actions * 1000, rest * 1000);
    printf("silent install / 7zz x -mmt1: %.2fx (goal: within 1.3x)\n",
           setupSeconds / sevenZipSeconds);
    return 0;
}
