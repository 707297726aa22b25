// Small-block allocation through the memory pool against the process heap (HeapAlloc) and
// the C runtime's malloc: sizes 8 to 256, one thread and four threads, measured side by
// side in one run. Each thread keeps a ring of live blocks and replaces one per step.
#include "base/mempool.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr int kLiveBlocks = 1024;
constexpr int kStepsPerThread = 2000000;

struct Allocator
{
    const char *name;
    void *(*alloc)(size_t);
    void (*release)(void *);
};

void *heapAlloc(size_t n)
{
    return HeapAlloc(GetProcessHeap(), 0, n);
}

void heapFree(void *p)
{
    HeapFree(GetProcessHeap(), 0, p);
}

void churn(const Allocator &a, unsigned seed)
{
    std::vector<void *> ring(kLiveBlocks, nullptr);
    for (int i = 0; i < kStepsPerThread; ++i) {
        seed = seed * 1103515245u + 12345u;
        void *&slot = ring[i % kLiveBlocks];
        a.release(slot);
        const size_t n = 8 + (seed >> 16) % 249;
        slot = a.alloc(n);
        static_cast<char *>(slot)[0] = static_cast<char>(i);
    }
    for (void *p : ring)
        a.release(p);
}

// Nanoseconds per alloc/free pair, averaged over all threads' steps.
double measure(const Allocator &a, int threads)
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(churn, a, 7919u * static_cast<unsigned>(t + 1));
    for (std::thread &w : workers)
        w.join();
    QueryPerformanceCounter(&end);
    const double seconds = double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
    return seconds * 1e9 / (double(kStepsPerThread) * threads);
}

} // namespace

int main()
{
    const Allocator pool = {"mp_alloc", &mp_alloc, &mp_free};
    const Allocator heap = {"HeapAlloc", &heapAlloc, &heapFree};
    const Allocator crt = {"malloc", &malloc, &free};
    std::printf("small blocks 8..256 bytes, %d live per thread, %d steps per thread\n", kLiveBlocks,
                kStepsPerThread);
    std::printf("%-8s %12s %12s %12s %14s %14s\n", "threads", "pool ns", "heap ns", "malloc ns",
                "heap/pool", "malloc/pool");
    for (int threads : {1, 4}) {
        measure(pool, threads); // warm the chunks up once
        const double p = measure(pool, threads);
        const double h = measure(heap, threads);
        const double m = measure(crt, threads);
        std::printf("%-8d %12.1f %12.1f %12.1f %13.2fx %13.2fx\n", threads, p, h, m, h / p, m / p);
    }
    std::printf("goal: heap/pool >= 2.00x with 1 thread, >= 1.00x with 4 threads\n");
    return 0;
}
