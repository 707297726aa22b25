#include "base/mempool.h"
#include "tests/support/helperprocess.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The message the pool shows for the block the child printed, formatted independently
// of the pool: at least 8 upper-case hex digits.
std::string expectedReport(const std::string &output, const char *format)
{
    const size_t at = output.find("block ");
    if (at == std::string::npos)
        return "(no block address printed)";
    const unsigned long long address = std::strtoull(output.c_str() + at + 6, nullptr, 16);
    char hex[32];
    std::snprintf(hex, sizeof hex, "%08llX", address);
    char message[128];
    std::snprintf(message, sizeof message, format, hex);
    return std::string("mem pool error dectect!|") + message + "\n";
}

HelperResult runCoreHelper(const std::wstring &arguments)
{
    return runHelper(besideTest(L"helper_core.exe"), arguments);
}

} // namespace

TEST(MemPool, SizeClassesAndHeapBlocks)
{
    const struct
    {
        size_t request;
        size_t usable; // 0: a runtime-heap block
    } cases[] = {{0, 8},   {1, 8},    {8, 8},    {9, 16},   {24, 24},   {32, 32},  {33, 48},
                 {48, 48}, {49, 64},  {96, 96},  {97, 128}, {129, 160}, {225, 256}, {256, 256},
                 {257, 0}, {300, 0},  {5000, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        void *p = mp_alloc(c.request);
        ASSERT_NE(p, nullptr);
        if (c.usable) {
            EXPECT_TRUE(mp_isPoolBlock(p));
            EXPECT_EQ(mp_size(p), c.usable);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kMpAlignment, 0u);
        } else {
            EXPECT_FALSE(mp_isPoolBlock(p));
            EXPECT_EQ(mp_size(p), _msize(p));
            EXPECT_GE(mp_size(p), c.request);
        }
        std::memset(p, 0x5A, c.request);
        mp_free(p);
    }
    EXPECT_EQ(mp_size(nullptr), 0u);
    mp_free(nullptr);
    int onStack = 0;
    EXPECT_FALSE(mp_isPoolBlock(&onStack));
    EXPECT_FALSE(mp_isPoolBlock(nullptr));
}

TEST(MemPool, FreedBlocksAreReusedFirst)
{
    void *a = mp_alloc(40);
    mp_free(a);
    void *b = mp_alloc(48);
    EXPECT_EQ(a, b);
    mp_free(b);
}

TEST(MemPool, ChunksKeepComingAsAClassGrows)
{
    // 3 MiB of 256-byte blocks: chunks of 128 KiB, 256 KiB, 512 KiB, 1 MiB, 1 MiB.
    std::vector<void *> blocks;
    for (int i = 0; i < 12000; ++i) {
        void *p = mp_alloc(256);
        ASSERT_TRUE(mp_isPoolBlock(p)) << i;
        std::memset(p, i & 0xFF, 256);
        blocks.push_back(p);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_EQ(static_cast<unsigned char *>(blocks[i])[255], i & 0xFF);
        mp_free(blocks[i]);
    }
}

TEST(MemPool, ReallocKeepsOrMovesTheBlock)
{
    auto *p = static_cast<unsigned char *>(mp_alloc(20));
    for (int i = 0; i < 24; ++i)
        p[i] = static_cast<unsigned char>(i + 1);
    EXPECT_EQ(mp_realloc(p, 24), p);
    EXPECT_EQ(mp_realloc(p, 1), p); // blocks never shrink into a smaller class
    auto *q = static_cast<unsigned char *>(mp_realloc(p, 25));
    ASSERT_NE(q, p);
    EXPECT_EQ(mp_size(q), 32u);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(q[i], i + 1);

    auto *big = static_cast<unsigned char *>(mp_realloc(q, 1000));
    ASSERT_FALSE(mp_isPoolBlock(big));
    EXPECT_EQ(big[23], 24);
    std::memset(big, 7, 1000);
    auto *bigger = static_cast<unsigned char *>(mp_realloc(big, 100000));
    ASSERT_NE(bigger, nullptr);
    EXPECT_EQ(bigger[999], 7);
    mp_free(bigger);

    void *fresh = mp_realloc(nullptr, 10);
    EXPECT_TRUE(mp_isPoolBlock(fresh));
    EXPECT_EQ(mp_size(fresh), 16u);
    mo_free(fresh);
}

TEST(MemPool, FailedReallocLeavesTheBlockAlone)
{
    auto *p = static_cast<unsigned char *>(mp_alloc(300));
    std::memset(p, 0x3C, 300);
    EXPECT_EQ(mp_realloc(p, static_cast<size_t>(-1) / 2), nullptr);
    EXPECT_EQ(p[299], 0x3C);
    mp_free(p);
}

TEST(MemPool, ForwardsForFunctionAddresses)
{
    void *(*alloc)(size_t) = &mo_malloc;
    void *p = alloc(12);
    EXPECT_TRUE(mp_isPoolBlock(p));
    p = mo_realloc(p, 100);
    EXPECT_EQ(mp_size(p), 128u);
    mo_free(p);
}

TEST(MemPool, CommandLineSwitch)
{
    const std::wstring beyond = L"prog.exe " + std::wstring(260, L'x') + L" /disablemempool";
    const struct
    {
        const wchar_t *commandLine;
        bool disables;
    } cases[] = {{L"setup.exe /disablemempool", true},
                 {L"setup.exe /DisableMemPool -silence", true},
                 {L"\"C:\\a b\\setup.exe\" /DISABLEMEMPOOL", true},
                 {L"setup.exe /disablemempoolx", true},
                 {L"setup.exe -disablemempool", false},
                 {L"setup.exe /disable mempool", false},
                 {L"", false},
                 {nullptr, false},
                 {beyond.c_str(), false}}; // only the first 259 characters count
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.commandLine ? c.commandLine : L"(null)"));
        EXPECT_EQ(mp_commandLineDisablesPool(c.commandLine), c.disables);
    }
}

TEST(MemPool, SwitchTurnsThePoolOffForTheWholeProcess)
{
    const struct
    {
        const wchar_t *arguments;
        const char *expected;
    } cases[] = {{L"poolstate", "pool enabled\n"},
                 {L"poolstate /DisableMemPool", "heap disabled\n"},
                 {L"poolstate /DISABLEMEMPOOL", "heap disabled\n"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.arguments);
        const HelperResult r = runCoreHelper(c.arguments);
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.output, c.expected);
        EXPECT_EQ(r.exitCode, 0u);
    }
}

TEST(MemPool, ErrorsShowTheirTextAndEndTheProcess)
{
    const struct
    {
        const wchar_t *mode;
        const char *format;
    } cases[] = {{L"doublefree", "mp_free - repeat free block 0x%s!"},
                 {L"guard", "mp_free - detect block 0x%s corrupt!"},
                 {L"freeblockguard", "mp_alloc - detect block 0x%s corrupt!"},
                 {L"reallocguard", "mp_free - detect block 0x%s corrupt!"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode);
        const HelperResult r = runCoreHelper(c.mode);
        ASSERT_TRUE(r.started);
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, kMpErrorExitCode);
        const size_t report = r.output.find("mem pool");
        ASSERT_NE(report, std::string::npos) << r.output;
        EXPECT_EQ(r.output.substr(report), expectedReport(r.output, c.format));
        EXPECT_EQ(r.output.find("survived"), std::string::npos);
    }
}

TEST(MemPool, EightThreadsAllocateAndFreeConcurrently)
{
    std::atomic<int> damaged{0};
    std::atomic<int> notPool{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &damaged, &notPool] {
            struct Live
            {
                unsigned char *p;
                size_t n;
                unsigned char fill;
            };
            std::vector<Live> live;
            unsigned seed = 2654435761u * static_cast<unsigned>(t + 1);
            for (int i = 0; i < 30000; ++i) {
                seed = seed * 1103515245u + 12345u;
                if (live.size() < 64 && (seed >> 16) % 3 != 0) {
                    const size_t n = 1 + (seed >> 8) % 300;
                    auto *p = static_cast<unsigned char *>(mp_alloc(n));
                    if (n <= kMpMaxPoolBlock && !mp_isPoolBlock(p))
                        ++notPool;
                    const unsigned char fill = static_cast<unsigned char>(t * 31 + i);
                    std::memset(p, fill, n);
                    live.push_back({p, n, fill});
                } else if (!live.empty()) {
                    const size_t k = (seed >> 4) % live.size();
                    const Live l = live[k];
                    for (size_t j = 0; j < l.n; ++j) {
                        if (l.p[j] != l.fill) {
                            ++damaged;
                            break;
                        }
                    }
                    mp_free(l.p);
                    live[k] = live.back();
                    live.pop_back();
                }
            }
            for (const Live &l : live)
                mp_free(l.p);
        });
    }
    for (std::thread &th : threads)
        th.join();
    EXPECT_EQ(damaged.load(), 0);
    EXPECT_EQ(notPool.load(), 0);
}
