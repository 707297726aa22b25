// Silent install: the built KeloTaviSetup.exe carrying the 200 MB payload (the extraction
// benchmark's archive with the demo payload's product files added) run with "-silence",
// against Debian's 7-Zip "7zz x -mmt1" of the same archive; then where one more install's
// time goes, read from the setup's own log: each line is stamped as it appears (the log's
// time stamps count whole seconds), and the steps between its lines add up to the whole
// run; its extraction step beside the same extraction called in this process. Run
// bench_extract once first: its archive is reused. The setup writes this Wine prefix's
// registry, user folders and setup log; a loopback server answers its statistics request.
// Given a setup program built from other sources, it is installed in turns with this one.
//   bench_installsetup [work folder on drive Z:] [earlier KeloTaviSetup.exe]
#include "setupv2/setup/tests/statisticsserver.h"

#include "base/fileutils.h"
#include "base/statisticsrequest.h"
#include "bench/benchprocess.h"
#include "setupv2/setup/archiveextract.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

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

// A copy of a setup program whose payload resource is the archive.
bool makeSetup(const std::wstring &program, const std::wstring &archive, const std::wstring &setup)
{
    std::string payload;
    if (!CopyFileW(program.c_str(), setup.c_str(), FALSE)
        || !readFile(archive, &payload))
        return false;
    HANDLE update = BeginUpdateResourceW(setup.c_str(), FALSE);
    return update
           && UpdateResourceW(update, L"ZIP", MAKEINTRESOURCEW(101),
                              MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), &payload[0],
                              static_cast<DWORD>(payload.size()))
           && EndUpdateResourceW(update, FALSE);
}

struct LogLine
{
    LARGE_INTEGER seen;
    std::wstring text;
};

// The lines a log file gains while it is watched, each stamped when it was first seen.
class LogWatcher
{
public:
    explicit LogWatcher(const std::wstring &path)
        : m_path(path), m_thread([this] { watch(); })
    {
    }
    ~LogWatcher() { finish(); }
    LogWatcher(const LogWatcher &) = delete;
    LogWatcher &operator=(const LogWatcher &) = delete;

    // Reads what is left and stops watching.
    const std::vector<LogLine> &finish()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_lines;
    }

private:
    void watch()
    {
        CHandle file;
        std::string pending;
        for (bool last = false; !last; Sleep(1)) {
            last = m_done;
            if (!file)
                file.reset(CreateFileW(m_path.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
            if (!file)
                continue;
            char buffer[16384];
            DWORD got = 0;
            while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got != 0) {
                const LARGE_INTEGER seen = now();
                pending.append(buffer, got);
                take(pending, seen);
            }
        }
    }

    // Moves the complete UTF-16 lines out of the bytes read so far.
    void take(std::string &pending, LARGE_INTEGER seen)
    {
        static const char lineEnd[] = {'\r', 0, '\n', 0};
        size_t start = 0;
        for (size_t end; (end = pending.find(lineEnd, start, 4)) != std::string::npos;
             start = end + 4) {
            if ((end - start) % 2 != 0)
                continue;
            std::wstring text(reinterpret_cast<const wchar_t *>(pending.data() + start),
                              (end - start) / 2);
            if (!text.empty() && text[0] == 0xFEFF)
                text.erase(0, 1);
            m_lines.push_back({seen, text});
        }
        pending.erase(0, start);
    }

    const std::wstring m_path;
    std::atomic<bool> m_done{false};
    std::vector<LogLine> m_lines;
    std::thread m_thread;
};

// One step of the install: it ends with the first line holding the marker (or, for a
// marker repeated by a step, the last such line before the next step's marker).
struct Step
{
    const wchar_t *marker;
    bool lastOfKind;
    const char *label;
};

const Step kSteps[] = {
    {L"Setup start", false, "program start and the start-up wait (100 ms)"},
    {L"TaviSetupControl::_analyzeInstallModel", false,
     "font probe, application object, controller"},
    {L"_syncDecompress begin", false, "check, machine id, install folder"},
    {L"onDecompressFinish, DR_Success", false, "extraction"},
    {L"_modifyDirStructure", true, "folder layout and copies"},
    // The first flush after extraction waits for the extracted files' write-back under way.
    {L"copyDirectory", true, "install record and effect lists (flushed saves)"},
    // Wine starts winemenubuilder for each link saved and waits for it.
    {L"_do3XUpdate begin", false, "shortcuts (4 links), old shortcuts"},
    {L"_do3XUpdate finish", false, "update wizard (none in the payload)"},
    {L"runInstallstat, run", false, "statistics tool started"},
    {L"sendInstallStastics, url", false, "statistics request (loopback server)"},
    {L"Quit application", false, "setup.ini flags"},
    {L"RegsvrAxCom, run", false, "registry entries, regsvr32 started"},
};

size_t findLine(const std::vector<LogLine> &lines, size_t from, const wchar_t *marker)
{
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].text.find(marker) != std::wstring::npos)
            return i;
    }
    return std::wstring::npos;
}

// Prints the steps between the program's start and its end, which add up to the whole.
void printBreakdown(const std::vector<LogLine> &lines, LARGE_INTEGER started, LARGE_INTEGER ended)
{
    printf("where one more silent install's time goes (%.2f s in all):\n", seconds(started, ended));
    LARGE_INTEGER mark = started;
    size_t position = 0;
    const size_t count = sizeof kSteps / sizeof kSteps[0];
    for (size_t k = 0; k < count; ++k) {
        size_t at = findLine(lines, position, kSteps[k].marker);
        if (at == std::wstring::npos) {
            printf("  %-58s  no log line, counted with the next step\n", kSteps[k].label);
            continue;
        }
        if (kSteps[k].lastOfKind) {
            const size_t next = k + 1 < count ? findLine(lines, at, kSteps[k + 1].marker)
                                              : lines.size();
            for (size_t i = at + 1; i < next && i < lines.size(); ++i) {
                if (lines[i].text.find(kSteps[k].marker) != std::wstring::npos)
                    at = i;
            }
        }
        printf("  %-58s %6.0f ms\n", kSteps[k].label, seconds(mark, lines[at].seen) * 1000);
        mark = lines[at].seen;
        position = at + 1;
    }
    printf("  %-58s %6.0f ms\n", "teardown and process end", seconds(mark, ended) * 1000);
}

// Runs the silent install into a fresh folder; false when it does not end with 0.
bool runSetup(const std::wstring &setup, const std::wstring &install, const std::wstring &work,
              LARGE_INTEGER *started, LARGE_INTEGER *ended)
{
    removeTree(install, work);
    actionstest::StatisticsServer server;
    SetEnvironmentVariableW(kStatisticsHostVariable, server.host().c_str());
    *started = now();
    const int code = run(L"\"" + setup + L"\" -silence \"" + install + L"\"");
    *ended = now();
    if (code != 0)
        printf("the setup ended with %d\n", code);
    return code == 0;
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
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring bin = std::wstring(self).substr(0, std::wstring(self).rfind(L'\\'));
    const std::wstring build = fullPath(bin + L"\\..");
    const std::wstring work = fullPath(argc > 1 ? argv[1] : build + L"\\bench-install");
    if (work.compare(0, 2, L"Z:") != 0) {
        printf("the work folder must be on drive Z:\n");
        return 2;
    }
    SYSTEM_INFO system;
    GetNativeSystemInfo(&system);
    printf("%lu processors; load average before: %s\n", system.dwNumberOfProcessors,
           loadAverage().c_str());

    // Windows always has a desktop; under Wine the first program that touches the screen
    // starts one and it ends a moment after its last user. Held here for the whole run.
    LARGE_INTEGER at = now();
    const HDC screen = GetDC(nullptr);
    const double desktopStart = seconds(at, now());
    printf("Wine's desktop process, started by this benchmark's first use of the screen and "
           "held: %.0f ms\n",
           desktopStart * 1000);

    SHCreateDirectoryExW(nullptr, work.c_str(), nullptr);
    const std::wstring archive = work + L"\\payload.7z";
    const std::wstring setup = work + L"\\KeloTaviSetup.exe";
    const std::wstring install = work + L"\\install";
    if (!readyArchive(archive, work, [&](const std::wstring &part) {
            return makeArchive(build, part, work);
        }))
        return 1;
    const std::wstring earlierSetup = work + L"\\earlier\\KeloTaviSetup.exe";
    const bool earlier = argc > 2;
    if (earlier)
        CreateDirectoryW((work + L"\\earlier").c_str(), nullptr);
    if (!makeSetup(bin + L"\\KeloTaviSetup.exe", archive, setup)
        || (earlier && !makeSetup(argv[2], archive, earlierSetup))) {
        printf("cannot put the payload into a copy of the setup program\n");
        return 1;
    }
    // No 3 s wait for a starter's event.
    const CHandle startupEvent(
        CreateEventW(nullptr, TRUE, TRUE, L"DEF_SINGLE_VARIDURO_EVENT_20140227"));

    double setupSeconds = 1e30, earlierSeconds = 1e30, sevenZipSeconds = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        LARGE_INTEGER started, ended, earlierStarted, earlierEnded;
        if ((earlier && !runSetup(earlierSetup, install, work, &earlierStarted, &earlierEnded))
            || !runSetup(setup, install, work, &started, &ended)
            || !measure7zz(archive, work, &sevenZipSeconds)) {
            printf("a measurement failed\n");
            return 1;
        }
        setupSeconds = std::min(setupSeconds, seconds(started, ended));
        if (earlier)
            earlierSeconds = std::min(earlierSeconds, seconds(earlierStarted, earlierEnded));
    }
    // The setup's extraction step against the same call in this process, archive in memory.
    double extractSeconds = 1e30;
    {
        std::string packed;
        readFile(archive, &packed);
        for (int i = 0; i < kRuns; ++i) {
            removeTree(work + L"\\out", work);
            const LARGE_INTEGER from = now();
            decompressFromMemory(packed.data(), packed.size(), work + L"\\out", nullptr, nullptr,
                                 true);
            extractSeconds = std::min(extractSeconds, seconds(from, now()));
        }
    }
    removeTree(work + L"\\out", work);

    const std::wstring log = getWorkDirPath() + L"\\setupV2.log";
    DeleteFileW(log.c_str());
    LARGE_INTEGER started, ended;
    std::vector<LogLine> lines;
    {
        LogWatcher watcher(log);
        if (!runSetup(setup, install, work, &started, &ended))
            return 1;
        lines = watcher.finish();
    }
    ReleaseDC(nullptr, screen);

    printf("silent install, best of %d: %.2f s; 7zz x -mmt1 (native Linux): %.2f s\n", kRuns,
           setupSeconds, sevenZipSeconds);
    if (earlier)
        printf("the earlier setup program's silent install, best of %d: %.2f s, %.2fx of 7zz\n",
               kRuns, earlierSeconds, earlierSeconds / sevenZipSeconds);
    printBreakdown(lines, started, ended);
    printf("the same extraction called in this process (archive in memory), best of %d: %.0f ms\n",
           kRuns, extractSeconds * 1000);
    printf("silent install / 7zz x -mmt1: %.2fx (goal: within 1.3x); load average after: %s\n",
           setupSeconds / sevenZipSeconds, loadAverage().c_str());
    return 0;
}
