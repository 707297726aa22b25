// XML parse throughput on a 5 MB effect list, against reading the same file's bytes, measured
// side by side in one run: the plain read, the whole load (read, UTF-8 conversion, parse) into
// a new document each time, as the setup loads its lists, and its parts in memory. Goals:
// parse at least 100 MB/s and within 10x of the read; the load within 3x of its parts. The
// load's fresh memory (its text and element records) is touched apart, to show what page
// faults on fresh memory cost on the machine.
#include "base/cxmldocument.h"
#include "base/cxmlutf8.h"
#include "base/formatwidestring.h"
#include "bench/benchprocess.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kRounds = 10;
constexpr size_t kTargetBytes = 5 * 1000 * 1000;

std::string effectList()
{
    std::string s = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<aurae>\r\n";
    const char *sections[] = {"music", "animation", "broadcast"};
    for (int k = 0; s.size() < kTargetBytes; ++k) {
        const char *section = sections[k % 3];
        s += std::string("<") + section + ">\r\n";
        for (int i = 0; i < 200; ++i) {
            char line[512];
            std::snprintf(line, sizeof line,
                          "<file file_path=\"%s\\effect_%d_%d.swf\" file_md5=\"9e107d9d372bb6826bd81d3542a419d6\" "
                          "ico_path=\"%s\\icon_%d.png\" ico_md5=\"e4d909c290d0fb1ca068ffaddf22cbd0\" "
                          "tip_path=\"tip_%d.txt\" type=\"%d\" user=\"0\" name=\"\xE9\x9F\xB3\xE6\x95\x88 %d &amp; more\"/>\r\n",
                          section, k, i, section, i, i, i % 4, i);
            s += line;
        }
        s += std::string("</") + section + ">\r\n<!-- section " + std::to_string(k) + " -->\r\n";
    }
    return s + "</aurae>\r\n";
}

double seconds(const LARGE_INTEGER &from, const LARGE_INTEGER &to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <typename F>
double timed(F step)
{
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    for (int i = 0; i < kRounds; ++i)
        step();
    QueryPerformanceCounter(&b);
    return seconds(a, b) / kRounds;
}

bool readBytes(const std::wstring &path, std::string &bytes)
{
    FILE *file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    _fseeki64(file, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(_ftelli64(file)));
    _fseeki64(file, 0, SEEK_SET);
    const bool ok = fread(&bytes[0], 1, bytes.size(), file) == bytes.size();
    fclose(file);
    return ok;
}

} // namespace

int main()
{
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    const std::wstring path = formatWideString(L"%skt-bench-xml-%lu.xml", tmp, GetCurrentProcessId());
    const std::string list = effectList();
    FILE *out = _wfopen(path.c_str(), L"wb");
    if (!out || fwrite(list.data(), 1, list.size(), out) != list.size()) {
        std::printf("cannot write the test file\n");
        return 1;
    }
    fclose(out);

    std::string bytes;
    CXmlDocument doc;
    bool ok = readBytes(path, bytes) && doc.loadFile(path);
    const double read = timed([&] { ok = readBytes(path, bytes) && ok; });
    const double load = timed([&] {
        CXmlDocument fresh;
        ok = fresh.loadFile(path) && ok;
    });
    const size_t freshBytes = bytes.size() * sizeof(wchar_t)
        + doc.elementCount() * sizeof(CXmlElementPos);
    // From the process heap, as the run-time library's large blocks are.
    const double touch = timed([&] {
        void *memory = HeapAlloc(GetProcessHeap(), 0, freshBytes);
        ok = memory && ok;
        if (memory)
            memset(memory, 1, freshBytes);
        HeapFree(GetProcessHeap(), 0, memory);
    });
    std::wstring text(bytes.size(), L'\0');
    std::wstring result;
    const double readText = timed([&] { ok = CXmlDocument::readTextFile(path, text, result) && ok; });
    const double convert = timed([&] { CXmlUtf8::utf8ToUtf16(bytes.data(), bytes.size(), &text[0]); });
    const double parse = timed([&] { ok = doc.parseDocument() && ok; });
    DeleteFileW(path.c_str());
    if (!ok) {
        std::printf("the effect list did not load\n");
        return 1;
    }

    const double mb = static_cast<double>(list.size()) / 1e6;
    const double parts = read + convert + parse;
    std::printf("effect list: %.2f MB, %u elements, %d rounds each; load average %s\n", mb,
                doc.elementCount() - 1, kRounds, bench::loadAverage().c_str());
    std::printf("%-40s %9.2f ms %9.1f MB/s\n", "read bytes (fread)", read * 1e3, mb / read);
    std::printf("%-40s %9.2f ms %9.1f MB/s  %5.2fx read\n", "UTF-8 to UTF-16 (same buffer)",
                convert * 1e3, mb / convert, convert / read);
    std::printf("%-40s %9.2f ms %9.1f MB/s  %5.2fx read\n", "parseDocument (text in memory)",
                parse * 1e3, mb / parse, parse / read);
    std::printf("%-40s %9.2f ms %9.1f MB/s  %5.2fx read\n", "readTextFile (read, convert)",
                readText * 1e3, mb / readText, readText / read);
    std::printf("%-40s %9.2f ms %9.1f MB/s  %5.2fx read\n", "loadFile, new document (read, convert, parse)",
                load * 1e3, mb / load, load / read);
    std::printf("%-40s %9.2f ms  (%.1f MB: its text and element records)\n",
                "touching the load's fresh memory alone", touch * 1e3, freshBytes / 1e6);
    std::printf("goal: parse >= 100 MB/s and within 10x of the read: %s\n",
                mb / parse >= 100 && parse / read <= 10 ? "met" : "NOT met");
    std::printf("goal: loadFile within 3x of its parts in memory (%.2f ms): %.2fx, %s; "
                "less the fresh-memory touch: %.2fx\n",
                parts * 1e3, load / parts, load / parts <= 3 ? "met" : "NOT met",
                (load - touch) / parts);
    return 0;
}
