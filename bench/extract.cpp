// Payload extraction: decompressFromMemory (the setup's extractor, archive in memory as
// the resource is) against Debian's 7-Zip "7zz x -mmt1" of the same archive, and against
// the SDK's plain decode loop (file in, files out, as its 7zDec sample does). The payload
// is 200 MB of text, x86 programs and incompressible "media", LZMA2 + BCJ2, solid; it is
// made once below the work folder (default: <build>/bench-extract) and reused.
// Each measurement runs in its own process, so its peak memory is its own.
//   bench_extract [work folder on drive Z:]
#include "bench/benchprocess.h"
#include "setupv2/setup/archiveextract.h"

#include <7z.h>
#include <7zCrc.h>
#include <7zFile.h>
#include <Alloc.h>

#include <windows.h>
#include <psapi.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr long long kPayloadBytes = 200ll << 20;
constexpr int kRuns = 3;

std::wstring g_self;

class Random
{
public:
    unsigned long long next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 2685821657736338717ull;
    }

private:
    unsigned long long m_state = 88172645463325252ull;
};

// The programs of the build (tests and helpers), as the payload's x86 binaries.
std::vector<std::string> buildPrograms()
{
    const std::wstring folder = g_self.substr(0, g_self.rfind(L'\\') + 1);
    std::vector<std::string> programs;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"*.exe").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return programs;
    do {
        std::string data;
        if (folder + found.cFileName != g_self && readFile(folder + found.cFileName, &data))
            programs.push_back(data);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return programs;
}

// A third each: log-like text from a small vocabulary, the build's programs with a
// random tail, and random bytes standing for already-compressed media.
void makePayloadTree(const std::wstring &root)
{
    Random random;
    const std::vector<std::string> programs = buildPrograms();
    static const char *const words[] = {"camera", "effect", "frame",  "filter", "audio",
                                        "video",  "render", "device", "buffer", "sample",
                                        "install", "update", "kelo",  "tavi",   "config"};
    long long total = 0;
    long long kindBytes[3] = {0, 0, 0};
    for (int index = 0; total < kPayloadBytes; ++index) {
        const int kind = static_cast<int>(std::min_element(kindBytes, kindBytes + 3) - kindBytes);
        const std::wstring folder = root + L"install\\3.8.0.4\\part" + std::to_wstring(index / 40);
        SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
        std::string data;
        std::wstring name;
        if (kind == 0) {
            name = L"notes" + std::to_wstring(index) + L".txt";
            while (data.size() < 400000) {
                data += std::to_string(random.next() % 100000);
                for (int w = 0; w < 8; ++w) {
                    data += ' ';
                    data += words[random.next() % (sizeof words / sizeof *words)];
                }
                data += "\r\n";
            }
        } else if (kind == 1 && !programs.empty()) {
            name = L"module" + std::to_wstring(index) + L".dll";
            data = programs[(index / 3) % programs.size()];
            for (int i = 0; i < 4096; ++i)
                data += static_cast<char>(random.next() >> 56);
        } else {
            name = L"clip" + std::to_wstring(index) + L".mp4";
            data.resize(1 << 20);
            for (size_t i = 0; i < data.size(); i += 8) {
                const unsigned long long bits = random.next();
                memcpy(&data[i], &bits, 8);
            }
        }
        writeFile(folder + L"\\" + name, data);
        total += static_cast<long long>(data.size());
        kindBytes[kind] += static_cast<long long>(data.size());
    }
}

// --- child modes: each prints "<seconds> <peak working set in KB>", the plain loop also
// the bytes it wrote

int childOurs(const std::wstring &archive, const std::wstring &out)
{
    std::string data;
    if (!readFile(archive, &data))
        return 2;
    const LARGE_INTEGER start = now();
    const bool ok = decompressFromMemory(data.data(), data.size(), out, nullptr, nullptr, true);
    const double elapsed = seconds(start, now());
    PROCESS_MEMORY_COUNTERS memory = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    printf("%.3f %llu\n", elapsed, static_cast<unsigned long long>(memory.PeakWorkingSetSize >> 10));
    return ok ? 0 : 1;
}

int childPlain(const std::wstring &archive, const std::wstring &out)
{
    const LARGE_INTEGER start = now();
    CFileInStream input;
    if (InFile_OpenW(&input.file, archive.c_str()) != 0)
        return 2;
    FileInStream_CreateVTable(&input);
    input.wres = 0;
    CLookToRead2 look;
    LookToRead2_CreateVTable(&look, False);
    look.buf = static_cast<Byte *>(ISzAlloc_Alloc(&g_Alloc, 1 << 18));
    look.bufSize = 1 << 18;
    look.realStream = &input.vt;
    LookToRead2_INIT(&look);
    CrcGenerateTable();
    CSzArEx db;
    SzArEx_Init(&db);
    SRes res = SzArEx_Open(&db, &look.vt, &g_Alloc, &g_Alloc);
    UInt32 blockIndex = 0xFFFFFFFF;
    Byte *block = nullptr;
    size_t blockSize = 0;
    std::vector<UInt16> name;
    unsigned long long unpacked = 0;
    for (UInt32 i = 0; res == SZ_OK && i < db.NumFiles; ++i) {
        name.resize(SzArEx_GetFileNameUtf16(&db, i, nullptr));
        SzArEx_GetFileNameUtf16(&db, i, name.data());
        std::wstring path = out + L"\\";
        for (size_t c = 0; name[c]; ++c) {
            if (name[c] == '/') {
                CreateDirectoryW(path.c_str(), nullptr);
                path += L'\\';
            } else {
                path += static_cast<wchar_t>(name[c]);
            }
        }
        if (SzArEx_IsDir(&db, i)) {
            CreateDirectoryW(path.c_str(), nullptr);
            continue;
        }
        size_t offset = 0, size = 0;
        res = SzArEx_Extract(&db, &look.vt, i, &blockIndex, &block, &blockSize, &offset, &size,
                             &g_Alloc, &g_Alloc);
        if (res != SZ_OK)
            break;
        CSzFile file;
        if (OutFile_OpenW(&file, path.c_str()) != 0) {
            res = SZ_ERROR_FAIL;
            break;
        }
        File_Write(&file, block + offset, &size);
        File_Close(&file);
        unpacked += size;
    }
    ISzAlloc_Free(&g_Alloc, block);
    SzArEx_Free(&db, &g_Alloc);
    ISzAlloc_Free(&g_Alloc, look.buf);
    File_Close(&input.file);
    const double elapsed = seconds(start, now());
    PROCESS_MEMORY_COUNTERS memory = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    printf("%.3f %llu %llu\n", elapsed,
           static_cast<unsigned long long>(memory.PeakWorkingSetSize >> 10), unpacked);
    return res == SZ_OK ? 0 : 1;
}

// --- the parent: runs each child kRuns times into a fresh folder, keeps the best time

struct Result
{
    double seconds = 1e30;
    unsigned long long peakKB = 0;
    unsigned long long bytes = 0;
};

bool measureChild(const std::wstring &mode, const std::wstring &work, Result *result)
{
    const std::wstring archive = work + L"\\payload.7z";
    const std::wstring out = work + L"\\out";
    const std::wstring report = work + L"\\report.txt";
    removeTree(out, work);
    CreateDirectoryW(out.c_str(), nullptr);
    const int code = run(L"\"" + g_self + L"\" " + mode + L" \"" + archive + L"\" \"" + out + L"\"",
                         report);
    std::string text;
    double elapsed = 0;
    unsigned long long peak = 0, bytes = 0;
    if (code != 0 || !readFile(report, &text)
        || sscanf(text.c_str(), "%lf %llu %llu", &elapsed, &peak, &bytes) < 2)
        return false;
    if (elapsed < result->seconds)
        *result = Result{elapsed, peak, bytes};
    return true;
}

// 7-Zip is a Linux program: GNU time gives its elapsed time and peak resident size.
bool measure7zz(const std::wstring &work, Result *result)
{
    const std::wstring out = work + L"\\out";
    const std::wstring report = work + L"\\report.txt";
    removeTree(out, work);
    const int code = runUnix(L"/usr/bin/time -f '%e %M' -o '" + unixPath(report)
                                 + L"' /usr/bin/7zz x -mmt1 -y -bso0 -bsp0 '-o" + unixPath(out)
                                 + L"' '" + unixPath(work + L"\\payload.7z") + L"'",
                             work);
    std::string text;
    double elapsed = 0;
    unsigned long long peak = 0;
    if (code != 0 || !readFile(report, &text) || sscanf(text.c_str(), "%lf %llu", &elapsed, &peak) != 2)
        return false;
    if (elapsed < result->seconds)
        *result = Result{elapsed, peak, 0};
    return true;
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    g_self = self;
    if (argc == 4 && std::wstring(argv[1]) == L"--ours")
        return childOurs(argv[2], argv[3]);
    if (argc == 4 && std::wstring(argv[1]) == L"--plain")
        return childPlain(argv[2], argv[3]);

    std::wstring work = argc > 1 ? argv[1] : g_self.substr(0, g_self.rfind(L'\\')) + L"\\..\\bench-extract";
    wchar_t full[MAX_PATH] = L"";
    GetFullPathNameW(work.c_str(), MAX_PATH, full, nullptr);
    work = full;
    if (work.compare(0, 2, L"Z:") != 0) {
        printf("the work folder must be on drive Z:\n");
        return 2;
    }
    SHCreateDirectoryExW(nullptr, work.c_str(), nullptr);
    const std::wstring archive = work + L"\\payload.7z";
    if (GetFileAttributesW(archive.c_str()) == INVALID_FILE_ATTRIBUTES) {
        printf("making the 200 MB payload and its archive (once)...\n");
        fflush(stdout);
        const std::wstring tree = work + L"\\tree\\";
        removeTree(tree, work);
        makePayloadTree(tree);
        const int code = runUnix(L"cd '" + unixPath(tree)
                                     + L"' && /usr/bin/7zz a -bso0 -bsp0 -t7z -m0=LZMA2 -mf=BCJ2 -ms=on -mmt=on '"
                                     + unixPath(archive) + L"' install",
                                 work);
        removeTree(tree, work);
        if (code != 0) {
            printf("7zz could not make the archive\n");
            return 1;
        }
    }
    std::string packed;
    readFile(archive, &packed);

    Result ours, plain, sevenZip;
    for (int i = 0; i < kRuns; ++i) {
        if (!measureChild(L"--ours", work, &ours) || !measureChild(L"--plain", work, &plain)
            || !measure7zz(work, &sevenZip)) {
            printf("a measurement failed\n");
            return 1;
        }
    }
    removeTree(work + L"\\out", work);

    const double megabytes = double(plain.bytes) / (1 << 20);
    printf("payload: %.0f MB unpacked, %.1f MB packed (LZMA2 + BCJ2, solid); best of %d runs\n",
           megabytes, double(packed.size()) / (1 << 20), kRuns);
    printf("%-34s %9s %9s %12s %8s\n", "", "seconds", "MB/s", "peak memory", "ratio");
    const struct
    {
        const char *name;
        const Result &result;
    } rows[] = {
        {"decompressFromMemory (ours)", ours},
        {"SDK plain decode loop", plain},
        {"7zz x -mmt1 (native Linux)", sevenZip},
    };
    for (const auto &row : rows) {
        printf("%-34s %9.2f %9.1f %9.0f MB %7.2fx\n", row.name, row.result.seconds,
               megabytes / row.result.seconds, row.result.peakKB / 1024.0,
               row.result.seconds / sevenZip.seconds);
    }
    printf("ours / 7zz x -mmt1: %.2fx (goal: within 1.25x); ours / SDK loop: %.2fx\n",
           ours.seconds / sevenZip.seconds, ours.seconds / plain.seconds);
    return 0;
}
