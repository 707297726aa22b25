#include "tests/support/faultreport.h"

#include <windows.h>

#include <cstdio>

namespace {

volatile long g_freedMemoryFaults = 0;

void say(const char *what, const EXCEPTION_RECORD *record)
{
    std::printf(
        "%s 0x%08lx at %p address %p\n", what, record->ExceptionCode, record->ExceptionAddress,
        record->NumberParameters > 1 ? reinterpret_cast<void *>(record->ExceptionInformation[1])
                                     : nullptr);
    std::fflush(stdout);
}

LONG WINAPI endOnFault(EXCEPTION_POINTERS *info)
{
    say("FAULT", info->ExceptionRecord);
    ExitProcess(info->ExceptionRecord->ExceptionCode);
}

LONG WINAPI noteFault(EXCEPTION_POINTERS *info)
{
    const EXCEPTION_RECORD *record = info->ExceptionRecord;
    const ULONG_PTR address = record->NumberParameters > 1 ? record->ExceptionInformation[1] : 0;
    // The upper 32 bits of a 64-bit address; a 32-bit address is the pattern's word itself.
    const ULONG_PTR high = address >> (sizeof(ULONG_PTR) * 8 - 32);
    if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION
        && (address == ~ULONG_PTR(0) || high == 0xDDDDDDDDu || high == 0xDBDBDBDBu)
        && InterlockedIncrement(&g_freedMemoryFaults) <= 3)
        say("first-chance FAULT", record);
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

void reportFaultsAndExit()
{
    SetUnhandledExceptionFilter(&endOnFault);
}

void countFreedMemoryFaults()
{
    // Once per process: a second handler would count every fault twice.
    static const PVOID handler = AddVectoredExceptionHandler(1, &noteFault);
    (void)handler;
}

long freedMemoryFaults()
{
    return g_freedMemoryFaults;
}
