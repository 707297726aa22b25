#pragma once

// Makes every use of freed memory visible. Replaces the program's operator new and delete:
// include from exactly one source per test program.
//
// A case that may touch freed memory runs in a process of its own (runCaseAlone): the test
// program started again with KT_ALONE_CASE naming the case and a filter on its suite. Once the
// case calls keepFreedBlocks(), every block freed through the global operator delete (up to
// 1 MB), and through the toolkit's pool when the source defines KT_KEEP_POOL_BLOCKS and the
// program is marked with kt_keep_freed_pool_blocks() (64 bits), is filled with 0xDD and kept:
// a later read through a freed object faults every time, a later write shows as a byte of a
// kept block that no longer holds the pattern.
#include "tests/support/faultreport.h"
#include "tests/support/helperprocess.h"

#include <windows.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace freedblocks {

constexpr unsigned char kPattern = 0xDD;
inline volatile bool g_keeping = false;
struct Kept
{
    unsigned char *start;
    size_t size;
};
inline Kept g_kept[1 << 16];
inline volatile long g_keptCount = 0;
constexpr long kMaxKept = static_cast<long>(sizeof g_kept / sizeof g_kept[0]);

inline void keep(void *p, size_t size)
{
    std::memset(p, kPattern, size);
    const long at = InterlockedIncrement(&g_keptCount) - 1;
    if (at < kMaxKept)
        g_kept[at] = {static_cast<unsigned char *>(p), size};
}

inline void release(void *p) noexcept
{
    if (!p)
        return;
    // Pictures go back to the heap: a long case would keep too much.
    if (g_keeping && _msize(p) <= (1u << 20)) {
        keep(p, _msize(p));
        return;
    }
    std::free(p);
}

} // namespace freedblocks

// From now on freed blocks are filled and kept, and faults on them are counted.
inline void keepFreedBlocks()
{
    static const bool counting = (countFreedMemoryFaults(), true);
    (void)counting;
    freedblocks::g_keeping = true;
}

// Where the first byte written into a kept block after its free is, or "".
inline std::string firstWriteAfterFree()
{
    const long count = freedblocks::g_keptCount < freedblocks::kMaxKept ? freedblocks::g_keptCount
                                                                        : freedblocks::kMaxKept;
    for (long i = 0; i < count; ++i) {
        const freedblocks::Kept &block = freedblocks::g_kept[i];
        for (size_t k = 0; k < block.size; ++k)
            if (block.start[k] != freedblocks::kPattern)
                return "offset " + std::to_string(k) + " of a freed block of " + std::to_string(block.size)
                       + " bytes was written after the free";
    }
    return std::string();
}

// The case this process was started to run alone, or nullptr in the outer run.
inline const char *aloneCase()
{
    return std::getenv("KT_ALONE_CASE");
}

inline bool aloneCaseIs(const char *name)
{
    return aloneCase() && std::strcmp(aloneCase(), name) == 0;
}

// Runs case `name` of `suite` in a process of its own: its exit code and output.
inline HelperResult runCaseAlone(const char *suite, const char *name)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::string narrow(name);
    SetEnvironmentVariableW(L"KT_ALONE_CASE", std::wstring(narrow.begin(), narrow.end()).c_str());
    const std::string filter = std::string("--gtest_filter=") + suite + ".*";
    HelperResult result = runHelper(self, std::wstring(filter.begin(), filter.end()), 120000);
    SetEnvironmentVariableW(L"KT_ALONE_CASE", nullptr);
    return result;
}

// The end of a case run alone: no fault on freed memory, nothing written into it.
inline bool freedMemoryUntouched()
{
    const std::string written = firstWriteAfterFree();
    std::printf("case end: first-chance faults on freed memory %ld, kept blocks %ld%s%s\n", freedMemoryFaults(),
                freedblocks::g_keptCount, written.empty() ? "" : ", WRITE AFTER FREE: ", written.c_str());
    std::fflush(stdout);
    return freedMemoryFaults() == 0 && written.empty();
}

void *operator new(size_t size)
{
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void *operator new[](size_t size)
{
    return operator new(size);
}
void operator delete(void *p) noexcept
{
    freedblocks::release(p);
}
void operator delete[](void *p) noexcept
{
    freedblocks::release(p);
}
void operator delete(void *p, size_t) noexcept
{
    freedblocks::release(p);
}
void operator delete[](void *p, size_t) noexcept
{
    freedblocks::release(p);
}

#if defined(KT_KEEP_POOL_BLOCKS) && defined(_WIN64)
#include "base/mempool.h"
// Every mp_free from outside the pool's own file comes here (kt_keep_freed_pool_blocks).
extern "C" void __real__Z7mp_freePv(void *p);
extern "C" void __wrap__Z7mp_freePv(void *p)
{
    if (p && freedblocks::g_keeping) {
        freedblocks::keep(p, mp_size(p));
        return;
    }
    __real__Z7mp_freePv(p);
}
#endif
