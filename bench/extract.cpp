// Payload extraction: decompressFromMemory (the setup's extractor, archive mapped in
// memory as the resource is) against Debian's 7-Zip "7zz x" of the same archive, with one
// thread and with its default threads, and against the SDK's plain decode loop (file in,
// files out, as its 7zDec sample does). Two payloads, 200 MB and 600 MB of text, x86
// programs and incompressible "media", LZMA2 + BCJ2, solid; each is made once below the
// work folder (default: <build>/bench-extract) and reused. Each measurement runs in its
// own process, so its peak memory is its own: private memory for the Windows programs
// (the mapped archive counted apart), the resident size for 7-Zip. Given a copy of this
// benchmark built from other sources, their extraction is measured in turns with ours.
//   bench_extract [work folder on drive Z:] [earlier bench_extract.exe]
#include "bench/benchprocess.h"
#include "setupv2/setup/archiveextract.h"
#include "setupv2/setup/cmemoryinstream.h"
#include "setupv2/setup/szfolderdecoder.h"
#include "setupv2/setup/tests/peakprivatememory.h"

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

constexpr int kPayloadMegabytes[] = {200, 600};
constexpr int kRuns = 3;

std::wstring g_self;
std::wstring g_earlier;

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
    const CFindHandle find(FindFirstFileW((folder + L"*.exe").c_str(), &found));
    if (!find)
        return programs;
    do {
        std::string data;
        if (folder + found.cFileName != g_self && readFile(folder + found.cFileName, &data))
            programs.push_back(data);
    } while (FindNextFileW(find.get(), &found));
    return programs;
}

// A third each: log-like text from a small vocabulary, the build's programs with a
// random tail, and random bytes standing for already-compressed media.
void makePayloadTree(const std::wstring &root, long long payloadBytes)
{
    Random random;
    const std::vector<std::string> programs = buildPrograms();
    static const char *const words[] = {"camera", "effect", "frame",  "filter", "audio",
                                        "video",  "render", "device", "buffer", "sample",
                                        "install", "update", "kelo",  "tavi",   "config"};
    long long total = 0;
    long long kindBytes[3] = {0, 0, 0};
    for (int index = 0; total < payloadBytes; ++index) {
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

// A file mapped read-only, as the setup's payload resource is.
class MappedFile
{
public:
    explicit MappedFile(const std::wstring &path)
    {
        m_file.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
        LARGE_INTEGER size = {};
        if (!m_file || !GetFileSizeEx(m_file.get(), &size))
            return;
        m_mapping.reset(CreateFileMappingW(m_file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
        m_data = m_mapping ? MapViewOfFile(m_mapping.get(), FILE_MAP_READ, 0, 0, 0) : nullptr;
        m_size = static_cast<size_t>(size.QuadPart);
    }
    ~MappedFile()
    {
        if (m_data)
            UnmapViewOfFile(m_data);
    }
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    const void *data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    CHandle m_file;
    CHandle m_mapping;
    const void *m_data = nullptr;
    size_t m_size = 0;
};

// A mapped archive opened by the SDK, its blocks at hand.
class MappedArchive
{
public:
    explicit MappedArchive(const std::wstring &path)
        : m_file(path), m_stream(m_file.data(), m_file.size()), m_buffer(1 << 18)
    {
        LookToRead2_CreateVTable(&m_look, False);
        m_look.buf = m_buffer.data();
        m_look.bufSize = m_buffer.size();
        m_look.realStream = m_stream.stream();
        LookToRead2_INIT(&m_look);
        CrcGenerateTable();
        SzArEx_Init(&m_db);
        m_opened = m_file.data() && SzArEx_Open(&m_db, &m_look.vt, &g_Alloc, &g_Alloc) == SZ_OK;
    }
    ~MappedArchive() { SzArEx_Free(&m_db, &g_Alloc); }
    MappedArchive(const MappedArchive &) = delete;
    MappedArchive &operator=(const MappedArchive &) = delete;

    bool opened() const { return m_opened; }
    const CSzArEx &db() const { return m_db; }
    ISeekInStreamPtr stream() const { return m_stream.stream(); }

private:
    MappedFile m_file;
    CMemoryInStream m_stream;
    std::vector<Byte> m_buffer;
    CLookToRead2 m_look;
    CSzArEx m_db;
    bool m_opened = false;
};

// The largest dictionary of the archive's blocks.
unsigned long long archiveDictionary(const std::wstring &path)
{
    const MappedArchive archive(path);
    unsigned long long largest = 0;
    for (UInt32 folder = 0; archive.opened() && folder < archive.db().db.NumFolders; ++folder)
        largest = std::max<unsigned long long>(largest,
                                               SzFolderDecoder::dictionarySize(archive.db(), folder));
    return largest;
}

// --- child modes: each prints "<seconds> <peak private memory in KB>", the plain loop
// also the bytes it wrote

void report(double elapsed, kt::PeakPrivateMemory *memory, unsigned long long bytes = 0)
{
    memory->stop();
    printf("%.3f %llu %llu\n", elapsed, memory->peak() >> 10, bytes);
}

int childOurs(const std::wstring &archive, const std::wstring &out)
{
    MappedFile data(archive);
    if (!data.data())
        return 2;
    kt::PeakPrivateMemory memory;
    const LARGE_INTEGER start = now();
    const bool ok = decompressFromMemory(data.data(), data.size(), out, nullptr, nullptr, true);
    report(seconds(start, now()), &memory);
    return ok ? 0 : 1;
}

// The decoding alone: every block through the folder decoder, nothing written.
int childDecode(const std::wstring &path)
{
    const MappedArchive archive(path);
    if (!archive.opened())
        return 2;
    kt::PeakPrivateMemory memory;
    const LARGE_INTEGER start = now();
    SRes result = SZ_OK;
    unsigned long long bytes = 0;
    for (UInt32 folder = 0; result == SZ_OK && folder < archive.db().db.NumFolders; ++folder) {
        SzFolderDecoder decoder(archive.db(), folder, archive.stream());
        result = decoder.decode([&bytes](const Byte *, size_t size) {
            bytes += size;
            return SZ_OK;
        });
    }
    report(seconds(start, now()), &memory, bytes);
    return result == SZ_OK ? 0 : 1;
}

int childPlain(const std::wstring &archive, const std::wstring &out)
{
    kt::PeakPrivateMemory memory;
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
    report(seconds(start, now()), &memory, unpacked);
    return res == SZ_OK ? 0 : 1;
}

// --- the parent: runs each measurement kRuns times, in turns, into a fresh folder, and
// keeps the best time

struct Result
{
    double seconds = 1e30;
    unsigned long long peakKB = 0;
    unsigned long long bytes = 0;
};

bool keep(int code, const std::wstring &report, Result *result)
{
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

bool measureChild(const std::wstring &mode, const std::wstring &archive, const std::wstring &work,
                  Result *result, const std::wstring &program = g_self)
{
    const std::wstring out = work + L"\\out";
    const std::wstring report = work + L"\\report.txt";
    removeTree(out, work);
    CreateDirectoryW(out.c_str(), nullptr);
    return keep(run(L"\"" + program + L"\" " + mode + L" \"" + archive + L"\" \"" + out + L"\"",
                    report),
                report, result);
}

// 7-Zip is a Linux program: GNU time gives its elapsed time and peak resident size.
bool measure7zz(const std::wstring &threads, const std::wstring &archive,
                const std::wstring &work, Result *result)
{
    const std::wstring out = work + L"\\out";
    const std::wstring report = work + L"\\report.txt";
    removeTree(out, work);
    const int code = runUnix(L"/usr/bin/time -f '%e %M' -o '" + unixPath(report)
                                 + L"' /usr/bin/7zz x " + threads + L" -y -bso0 -bsp0 '-o"
                                 + unixPath(out) + L"' '" + unixPath(archive) + L"'",
                             work);
    return keep(code, report, result);
}

bool makeArchive(const std::wstring &work, const std::wstring &archive, int megabytes)
{
    printf("making the %d MB payload and its archive (once)...\n", megabytes);
    fflush(stdout);
    const std::wstring tree = work + L"\\tree." + std::to_wstring(GetCurrentProcessId()) + L"\\";
    removeTree(tree, work);
    makePayloadTree(tree, static_cast<long long>(megabytes) << 20);
    const int code = runUnix(L"cd '" + unixPath(tree)
                                 + L"' && /usr/bin/7zz a -bso0 -bsp0 -t7z -m0=LZMA2 -mf=BCJ2 -ms=on -mmt=on '"
                                 + unixPath(archive) + L"' install",
                             work);
    removeTree(tree, work);
    if (code != 0)
        printf("7zz could not make the archive\n");
    return code == 0;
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
    if (argc == 4 && std::wstring(argv[1]) == L"--decode")
        return childDecode(argv[2]);

    if (argc > 2)
        g_earlier = argv[2];
    std::wstring work = argc > 1 ? argv[1] : g_self.substr(0, g_self.rfind(L'\\')) + L"\\..\\bench-extract";
    wchar_t full[MAX_PATH] = L"";
    GetFullPathNameW(work.c_str(), MAX_PATH, full, nullptr);
    work = full;
    if (work.compare(0, 2, L"Z:") != 0) {
        printf("the work folder must be on drive Z:\n");
        return 2;
    }
    SHCreateDirectoryExW(nullptr, work.c_str(), nullptr);
    SYSTEM_INFO system;
    GetNativeSystemInfo(&system);
    printf("%lu processors; load average before: %s\n", system.dwNumberOfProcessors,
           loadAverage().c_str());
    bool goalsMet = true;
    for (const int megabytes : kPayloadMegabytes) {
        const std::wstring archive = work + (megabytes == 200 ? std::wstring(L"\\payload.7z")
                                                              : L"\\payload" + std::to_wstring(megabytes) + L".7z");
        if (!readyArchive(archive, work, [&](const std::wstring &part) {
                return makeArchive(work, part, megabytes);
            }))
            return 1;
        Result ours, earlier, decoding, plain, single, threaded;
        for (int i = 0; i < kRuns; ++i) {
            if ((!g_earlier.empty() && !measureChild(L"--ours", archive, work, &earlier, g_earlier))
                || !measureChild(L"--ours", archive, work, &ours)
                || !measureChild(L"--decode", archive, work, &decoding)
                || !measureChild(L"--plain", archive, work, &plain)
                || !measure7zz(L"-mmt1", archive, work, &single)
                || !measure7zz(L"", archive, work, &threaded)) {
                printf("a measurement failed\n");
                return 1;
            }
        }
        removeTree(work + L"\\out", work);

        const MappedFile packed(archive);
        const double dictionaryMB = double(archiveDictionary(archive)) / (1 << 20);
        const double megabytesOut = double(plain.bytes) / (1 << 20);
        printf("\npayload: %.0f MB unpacked, %.1f MB packed (LZMA2 + BCJ2, solid, dictionary "
               "%.0f MB); best of %d runs\n",
               megabytesOut, double(packed.size()) / (1 << 20), dictionaryMB, kRuns);
        printf("%-36s %9s %9s %12s %8s\n", "", "seconds", "MB/s", "peak memory", "ratio");
        const struct
        {
            const char *name;
            const Result &result;
        } rows[] = {
            {"decompressFromMemory (ours)", ours},
            {"  the earlier build's", earlier},
            {"  its decoding alone, nothing written", decoding},
            {"SDK plain decode loop", plain},
            {"7zz x -mmt1 (native Linux)", single},
            {"7zz x, default threads", threaded},
        };
        for (const auto &row : rows) {
            if (&row.result == &earlier && g_earlier.empty())
                continue;
            printf("%-36s %9.2f %9.1f %9.0f MB %7.2fx\n", row.name, row.result.seconds,
                   megabytesOut / row.result.seconds, row.result.peakKB / 1024.0,
                   row.result.seconds / single.seconds);
        }
        const double bound = dictionaryMB + 64;
        const double oursMB = ours.peakKB / 1024.0;
        const bool met = ours.seconds <= 1.1 * single.seconds && ours.seconds <= threaded.seconds
                         && oursMB <= bound;
        goalsMet = goalsMet && met;
        printf("ours / 7zz x -mmt1: %.2fx (goal: within 1.10x); ours / 7zz x default: %.2fx "
               "(goal: at most 1.00x)\n",
               ours.seconds / single.seconds, ours.seconds / threaded.seconds);
        printf("ours peak private memory: %.0f MB (goal: at most dictionary + 64 = %.0f MB)\n",
               oursMB, bound);
    }
    printf("\nload average after: %s; goals %s\n", loadAverage().c_str(),
           goalsMet ? "met" : "NOT met");
    return 0;
}
