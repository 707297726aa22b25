#pragma once

// What the scaler's tests share: buffers that end at an inaccessible page, and the colour
// conversions FFmpeg's results are checked against, written out independently.

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <vector>

// The slack the scaler's header asks for: FFmpeg's vector code may read and write up to 32
// bytes past a picture's last line.
constexpr size_t pictureSlack = 32;

// A picture buffer, plus that slack, that ends where an inaccessible page begins: any access
// further on crashes the test.
class GuardedBuffer
{
public:
    explicit GuardedBuffer(size_t size, unsigned char fill = 0) : m_size(size), m_page(pageSize())
    {
        m_span = (size + pictureSlack + m_page - 1) / m_page * m_page + m_page;
        m_base = static_cast<unsigned char *>(mapGuarded(m_span, m_page));
        m_data = m_base + m_span - m_page - size - pictureSlack;
        // Fresh anonymous pages are zero already.
        if (fill != 0)
            std::memset(m_data, fill, size + pictureSlack);
    }
    ~GuardedBuffer() { unmap(m_base, m_span); }
    GuardedBuffer(const GuardedBuffer &) = delete;
    GuardedBuffer &operator=(const GuardedBuffer &) = delete;

    unsigned char *data() const { return m_data; }
    size_t size() const { return m_size; }
    unsigned char &operator[](size_t i) const { return m_data[i]; }
    // The picture's bytes, without the slack.
    std::vector<unsigned char> bytes() const { return {m_data, m_data + m_size}; }
    void clear() const { std::memset(m_data, 0, m_size); }

private:
#ifdef _WIN32
    static size_t pageSize()
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwPageSize;
    }
    static void *mapGuarded(size_t span, size_t page)
    {
        void *base = VirtualAlloc(nullptr, span, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        DWORD previous;
        if (!base
            || !VirtualProtect(static_cast<unsigned char *>(base) + span - page, page,
                               PAGE_NOACCESS, &previous)) {
            std::abort();
        }
        return base;
    }
    static void unmap(void *base, size_t) { VirtualFree(base, 0, MEM_RELEASE); }
#else
    static size_t pageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }
    static void *mapGuarded(size_t span, size_t page)
    {
        void *base = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED
            || mprotect(static_cast<unsigned char *>(base) + span - page, page, PROT_NONE) != 0) {
            std::abort();
        }
        return base;
    }
    static void unmap(void *base, size_t span) { munmap(base, span); }
#endif

    size_t m_size;
    size_t m_page;
    size_t m_span;
    unsigned char *m_base;
    unsigned char *m_data;
};

struct Rgb
{
    int r, g, b;
};

struct Yuv
{
    int y, u, v;
};

// ITU-R BT.601, studio range: what FFmpeg's default colour space gives.
inline Yuv toYuv(Rgb c)
{
    return {int(std::lround(16 + (65.481 * c.r + 128.553 * c.g + 24.966 * c.b) / 255)),
            int(std::lround(128 + (-37.797 * c.r - 74.203 * c.g + 112.0 * c.b) / 255)),
            int(std::lround(128 + (112.0 * c.r - 93.786 * c.g - 18.214 * c.b) / 255))};
}

inline Rgb toRgb(Yuv c)
{
    const double y = 1.164383 * (c.y - 16);
    auto clamp = [](double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); };
    return {clamp(y + 1.596027 * (c.v - 128)),
            clamp(y - 0.391762 * (c.u - 128) - 0.812968 * (c.v - 128)),
            clamp(y + 2.017232 * (c.u - 128))};
}
