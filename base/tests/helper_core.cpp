// Child program of the base library tests: runs one scenario named by its first argument
// and prints what the parent checks.
#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "base/formatwidestring.h"
#include "base/mempool.h"
#include "base/modebug.h"
#include "base/moglobalstatic.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void printReport(const wchar_t *message, const wchar_t *caption)
{
    std::printf("%ls|%ls\n", caption, message);
    std::fflush(stdout);
}

void printAddress(const void *p)
{
    std::printf("block %p\n", p);
    std::fflush(stdout);
}

struct Tracer
{
    ~Tracer() { std::printf("singleton destroyed\n"); }
};

MoGlobalStatic<Tracer> g_tracer;

struct Inner
{
    ~Inner() { std::printf("inner destroyed\n"); }
};

MoGlobalStatic<Inner> g_inner;

// A function-local static whose construction first uses a singleton: that singleton
// must outlive it.
struct Outer
{
    Outer() { g_inner.instance(); }
    ~Outer() { std::printf("outer destroyed, inner %s\n", g_inner.instance() ? "alive" : "gone"); }
};

int poolScenario(const char *mode)
{
    mp_setErrorReporter(&printReport);
    if (!std::strcmp(mode, "doublefree")) {
        void *p = mp_alloc(16);
        printAddress(p);
        mp_free(p);
        mp_free(p);
    } else if (!std::strcmp(mode, "guard")) {
        void *p = mp_alloc(16);
        printAddress(p);
        static_cast<unsigned char *>(p)[16] = 0; // the guard's low byte
        mp_free(p);
    } else if (!std::strcmp(mode, "freeblockguard")) {
        void *p = mp_alloc(24);
        mp_free(p);
        printAddress(p);
        static_cast<unsigned char *>(p)[24] = 0; // a free block's guard
        mp_alloc(24);
    } else if (!std::strcmp(mode, "reallocguard")) {
        void *p = mp_alloc(20);
        printAddress(p);
        static_cast<unsigned char *>(p)[24] = 0;
        mp_realloc(p, 22);
    }
    std::printf("survived\n");
    return 0;
}

// log <folder> <file name> <ready event> <start event> <tag> <count>: writes the first of
// count lines "<tag> line <i>" to the log file in the folder (which opens it), sets the
// ready event, and writes the others once the start event is set.
int logScenario()
{
    int count = 0;
    LPWSTR *args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count != 8)
        return 2;
    CFileLogger logger(args[2]);
    logger.setFileName(args[3]);
    const CHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, args[4]));
    const CHandle start(OpenEventW(SYNCHRONIZE, FALSE, args[5]));
    const wchar_t *const tag = args[6];
    const int lines = _wtoi(args[7]);
    const std::wstring tail(200, tag[0]);
    logger.writeLine(formatWideString(L"%s line %d %s", tag, 0, tail.c_str()));
    if (!ready || !start || !SetEvent(ready.get()) || WaitForSingleObject(start.get(), 60000) != WAIT_OBJECT_0)
        return 3;
    for (int i = 1; i < lines; ++i)
        logger.writeLine(formatWideString(L"%s line %d %s", tag, i, tail.c_str()));
    LocalFree(args);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (!std::strcmp(mode, "poolstate")) {
        void *p = mp_alloc(16);
        std::printf("%s %s\n", mp_isPoolBlock(p) ? "pool" : "heap",
                    mp_isDisabled() ? "disabled" : "enabled");
        mp_free(p);
        return 0;
    }
    if (!std::strcmp(mode, "singleton")) {
        g_tracer.instance();
        std::printf("main end\n");
        return 0;
    }
    if (!std::strcmp(mode, "exitorder")) {
        static Outer outer;
        std::printf("main end\n");
        return 0;
    }
    if (!std::strcmp(mode, "log"))
        return logScenario();
    if (!std::strcmp(mode, "debug")) {
        MoDebug() << MoString(L"\x6B63\x5728"); // not representable on the C locale's stream
        MoDebug() << 5 << "abc";
        MoDebug() << "no file engine for file " << MoString(L"D:/x.png");
        return 0;
    }
    return poolScenario(mode);
}
