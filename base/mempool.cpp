#include "base/mempool.h"

#include "base/cfilelogger.h"
#include "base/formatwidestring.h"

#include <windows.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int kClassCount = 13;
constexpr long kMaxChunks = 1024;
constexpr size_t kMinChunkSize = 128 * 1024;
constexpr size_t kMaxChunkSize = 1024 * 1024;
constexpr uint16_t kGuard = 0xCDAB;
constexpr uint16_t kFreeBit = 0x0001;
constexpr int kChunkIndexShift = 6;
constexpr size_t kHeaderSize = sizeof(uint16_t);
constexpr size_t kGuardSize = sizeof(uint16_t);
constexpr uintptr_t kPageSize = 4096;
// Only this much of the command line is looked at for the switch.
constexpr size_t kCommandLineChars = 259;

constexpr size_t kClassSizes[kClassCount] = {8,   16,  24,  32,  48,  64, 80,
                                             96,  128, 160, 192, 224, 256};

struct SizeClass
{
    size_t lastChunkSize;
    uint16_t *freeHead; // header of the first free block
};

struct Chunk
{
    char *base;
    size_t size;
    SizeClass *sizeClass;
    size_t blockSize;
};

// All pool state; never destroyed, so blocks can be freed by any exit-time code.
struct PoolState
{
    PoolState()
    {
        InitializeCriticalSectionAndSpinCount(&lock, 4000);
        disabled = mp_commandLineDisablesPool(GetCommandLineW());
    }

    CRITICAL_SECTION lock;
    bool disabled = false;
    SizeClass classes[kClassCount] = {};
    Chunk chunks[kMaxChunks] = {};
    std::atomic<long> chunkCount{0};
};

PoolState &pool()
{
    alignas(PoolState) static unsigned char storage[sizeof(PoolState)];
    static PoolState *const state = new (storage) PoolState;
    return *state;
}

class PoolLocker
{
public:
    explicit PoolLocker(PoolState &s) : m_s(s) { EnterCriticalSection(&m_s.lock); }
    ~PoolLocker() { LeaveCriticalSection(&m_s.lock); }
    PoolLocker(const PoolLocker &) = delete;
    PoolLocker &operator=(const PoolLocker &) = delete;

private:
    PoolState &m_s;
};

void showErrorBox(const wchar_t *message, const wchar_t *caption)
{
    MessageBoxW(nullptr, message, caption, MB_SERVICE_NOTIFICATION);
}

std::atomic<MpErrorReporter> g_reporter{&showErrorBox};
std::atomic<bool> g_reporting{false};

// The message names the block's payload address; the failing operation never continues.
[[noreturn]] void reportError(const wchar_t *format, const void *payload)
{
    if (g_reporting.exchange(true))
        TerminateProcess(GetCurrentProcess(), kMpErrorExitCode);
    const std::wstring message = formatWideString(format, payload);
    writeLog(L"mp_reportError, %s", message.c_str());
    g_reporter.load()(message.c_str(), L"mem pool error dectect!");
    ExitProcess(kMpErrorExitCode);
}

int classIndex(size_t n)
{
    if (n == 0)
        n = 1;
    if (n <= 32)
        return static_cast<int>((n - 1) / 8);
    if (n <= 96)
        return 4 + static_cast<int>((n - 33) / 16);
    return 8 + static_cast<int>((n - 97) / 32);
}

uint16_t *headerOf(const void *payload)
{
    return reinterpret_cast<uint16_t *>(const_cast<char *>(static_cast<const char *>(payload)) -
                                        kHeaderSize);
}

char *payloadOf(uint16_t *header)
{
    return reinterpret_cast<char *>(header) + kHeaderSize;
}

uint16_t *guardOf(char *payload, size_t blockSize)
{
    return reinterpret_cast<uint16_t *>(payload + blockSize);
}

// A free block's payload starts with the header address of the next free block.
uint16_t *nextFree(char *payload)
{
    uint16_t *next;
    std::memcpy(&next, payload, sizeof next);
    return next;
}

void setNextFree(char *payload, uint16_t *next)
{
    std::memcpy(payload, &next, sizeof next);
}

// Blocks follow each other with a stride of block size + alignment: the 16-bit header
// right before each payload, the 16-bit guard right after it.
bool makeChunk(PoolState &s, int ci)
{
    const long index = s.chunkCount.load(std::memory_order_relaxed);
    if (index >= kMaxChunks)
        return false;
    SizeClass &sc = s.classes[ci];
    const size_t size = std::clamp(sc.lastChunkSize * 2, kMinChunkSize, kMaxChunkSize);
    char *base = static_cast<char *>(
        VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!base) {
        writeLog(L"mp_alloc, VirtualAlloc of %d bytes failed, error %d.", static_cast<int>(size),
                 static_cast<int>(GetLastError()));
        return false;
    }
    const size_t blockSize = kClassSizes[ci];
    const size_t stride = blockSize + kMpAlignment;
    const size_t count = (size - kMpAlignment - blockSize - kGuardSize) / stride + 1;
    const uint16_t header = static_cast<uint16_t>((index << kChunkIndexShift) | kFreeBit);
    for (size_t i = 0; i < count; ++i) {
        char *payload = base + kMpAlignment + i * stride;
        *headerOf(payload) = header;
        *guardOf(payload, blockSize) = kGuard;
        setNextFree(payload, i + 1 < count ? headerOf(payload + stride) : nullptr);
    }
    s.chunks[index] = Chunk{base, size, &sc, blockSize};
    s.chunkCount.fetch_add(1, std::memory_order_release);
    sc.lastChunkSize = size;
    sc.freeHead = headerOf(base + kMpAlignment);
    return true;
}

// The chunk of a block already known to be a pool block.
const Chunk &chunkOf(const void *payload)
{
    return pool().chunks[*headerOf(payload) >> kChunkIndexShift];
}

bool blockIntact(const void *payload, size_t blockSize)
{
    char *p = const_cast<char *>(static_cast<const char *>(payload));
    return !(*headerOf(p) & kFreeBit) && *guardOf(p, blockSize) == kGuard;
}

void *moveBlock(void *p, size_t oldSize, size_t size)
{
    void *moved = mp_alloc(size);
    if (!moved)
        return nullptr;
    std::memcpy(moved, p, std::min(oldSize, size));
    mp_free(p);
    return moved;
}

} // namespace

bool mp_commandLineDisablesPool(const wchar_t *commandLine)
{
    static const wchar_t kSwitch[] = L"/disablemempool";
    wchar_t buffer[kCommandLineChars + 1] = {};
    if (commandLine)
        wcsncpy(buffer, commandLine, kCommandLineChars);
    for (wchar_t &c : buffer) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return wcsstr(buffer, kSwitch) != nullptr;
}

bool mp_isDisabled()
{
    return pool().disabled;
}

void mp_setErrorReporter(MpErrorReporter reporter)
{
    g_reporter.store(reporter ? reporter : &showErrorBox);
}

bool mp_isPoolBlock(const void *p)
{
    if (!p || reinterpret_cast<uintptr_t>(p) % kMpAlignment != 0)
        return false;
    // A live block's own first byte is readable, so the 4 bytes before it need a probe
    // only when they lie on the previous page.
    const char *bytes = static_cast<const char *>(p);
    if (reinterpret_cast<uintptr_t>(p) % kPageSize < 4 && IsBadReadPtr(bytes - 4, 4))
        return false;
    PoolState &s = pool();
    const long index = *headerOf(p) >> kChunkIndexShift;
    if (index >= s.chunkCount.load(std::memory_order_acquire))
        return false;
    const Chunk &c = s.chunks[index];
    const char *header = bytes - kHeaderSize;
    return header >= c.base && header + kHeaderSize <= c.base + c.size;
}

void *mp_alloc(size_t size)
{
    PoolState &s = pool();
    if (s.disabled || size > kMpMaxPoolBlock)
        return malloc(size);
    const int ci = classIndex(size);
    char *block = nullptr;
    {
        PoolLocker locker(s);
        SizeClass &sc = s.classes[ci];
        if (!sc.freeHead)
            makeChunk(s, ci);
        if (uint16_t *header = sc.freeHead) {
            block = payloadOf(header);
            if (!(*header & kFreeBit) || *guardOf(block, kClassSizes[ci]) != kGuard)
                reportError(L"mp_alloc - detect block 0x%08IX corrupt!", block);
            sc.freeHead = nextFree(block);
            *header &= static_cast<uint16_t>(~kFreeBit);
        }
    }
    return block ? block : malloc(size);
}

void mp_free(void *p)
{
    if (!p)
        return;
    PoolState &s = pool();
    if (s.disabled || !mp_isPoolBlock(p)) {
        free(p);
        return;
    }
    const Chunk &c = chunkOf(p);
    PoolLocker locker(s);
    uint16_t *header = headerOf(p);
    if (*header & kFreeBit)
        reportError(L"mp_free - repeat free block 0x%08IX!", p);
    if (*guardOf(static_cast<char *>(p), c.blockSize) != kGuard)
        reportError(L"mp_free - detect block 0x%08IX corrupt!", p);
    *header |= kFreeBit;
    setNextFree(static_cast<char *>(p), c.sizeClass->freeHead);
    c.sizeClass->freeHead = header;
}

size_t mp_size(void *p)
{
    if (!p)
        return 0;
    if (pool().disabled || !mp_isPoolBlock(p))
        return _msize(p);
    return chunkOf(p).blockSize;
}

void *mp_realloc(void *p, size_t size)
{
    if (!p)
        return mp_alloc(size);
    size = std::max<size_t>(size, 1);
    PoolState &s = pool();
    if (s.disabled)
        return realloc(p, size);
    if (mp_isPoolBlock(p)) {
        const size_t blockSize = chunkOf(p).blockSize;
        if (size > blockSize)
            return moveBlock(p, blockSize, size);
        PoolLocker locker(s);
        if (!blockIntact(p, blockSize))
            reportError(L"mp_free - detect block 0x%08IX corrupt!", p);
        return p;
    }
    const size_t oldSize = _msize(p);
    if (void *grown = realloc(p, size))
        return grown;
    return moveBlock(p, oldSize, size);
}

void *mo_malloc(size_t size)
{
    return mp_alloc(size);
}

void *mo_realloc(void *p, size_t size)
{
    return mp_realloc(p, size);
}

void mo_free(void *p)
{
    mp_free(p);
}
