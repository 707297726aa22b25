#include "base/cmd5.h"

#include <cstdio>
#include <cstring>

namespace {

inline uint32_t rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Per-step shift amounts and the sine-derived constants of RFC 1321.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};

} // namespace

CMd5::CMd5()
{
    init();
}

void CMd5::init()
{
    m_count[0] = m_count[1] = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(m_digest, 0, sizeof m_digest);
    m_finalized = false;
}

void CMd5::update(const void *data, size_t count)
{
    if (m_finalized || !data || count == 0)
        return;
    const uint8_t *in = static_cast<const uint8_t *>(data);
    size_t index = (m_count[0] >> 3) & 0x3F;

    const uint64_t bits = static_cast<uint64_t>(count) << 3;
    const uint32_t low = static_cast<uint32_t>(bits);
    m_count[0] += low;
    if (m_count[0] < low)
        ++m_count[1];
    m_count[1] += static_cast<uint32_t>(bits >> 32);

    const size_t partLen = 64 - index;
    size_t i = 0;
    if (count >= partLen) {
        std::memcpy(&m_buffer[index], in, partLen);
        transform(m_buffer);
        for (i = partLen; i + 63 < count; i += 64)
            transform(&in[i]);
        index = 0;
    }
    std::memcpy(&m_buffer[index], &in[i], count - i);
}

void CMd5::finalize()
{
    if (m_finalized)
        return;
    uint8_t bits[8];
    encode(bits, m_count, 8);
    static const uint8_t padding[64] = {0x80};
    const size_t index = (m_count[0] >> 3) & 0x3f;
    const size_t padLen = (index < 56) ? (56 - index) : (120 - index);
    update(padding, padLen);
    update(bits, 8);
    encode(m_digest, m_state, 16);
    m_finalized = true;
}

char *CMd5::hexDigest(char *out) const
{
    out[0] = '\0';
    if (!m_finalized)
        return out;
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        out[2 * i] = digits[m_digest[i] >> 4];
        out[2 * i + 1] = digits[m_digest[i] & 0x0F];
    }
    out[32] = '\0';
    return out;
}

void CMd5::transform(const uint8_t block[64])
{
    uint32_t x[16];
    decode(x, block, 64);
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        switch (i / 16) {
        case 0: f = F(b, c, d); g = i; break;
        case 1: f = G(b, c, d); g = (5 * i + 1) % 16; break;
        case 2: f = H(b, c, d); g = (3 * i + 5) % 16; break;
        default: f = I(b, c, d); g = (7 * i) % 16; break;
        }
        const uint32_t next = b + rotl(a + f + kSine[i] + x[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMd5::decode(uint32_t *out, const uint8_t *in, size_t bytes)
{
    for (size_t i = 0, j = 0; j < bytes; ++i, j += 4)
        out[i] = uint32_t(in[j]) | (uint32_t(in[j + 1]) << 8) | (uint32_t(in[j + 2]) << 16)
                 | (uint32_t(in[j + 3]) << 24);
}

void CMd5::encode(uint8_t *out, const uint32_t *in, size_t bytes)
{
    for (size_t i = 0, j = 0; j < bytes; ++i, j += 4) {
        out[j] = uint8_t(in[i]);
        out[j + 1] = uint8_t(in[i] >> 8);
        out[j + 2] = uint8_t(in[i] >> 16);
        out[j + 3] = uint8_t(in[i] >> 24);
    }
}

void md5HexString(const void *data, size_t count, std::string &out)
{
    out.clear();
    if (!data || count == 0)
        return;
    CMd5 md5;
    md5.update(data, count);
    md5.finalize();
    char hex[33];
    out = md5.hexDigest(hex);
}
