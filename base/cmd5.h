#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// RFC 1321 MD5, rendered as 32 lower-case hex digits.
class CMd5
{
public:
    CMd5();

    void init();
    void update(const void *data, size_t count);
    void finalize();
    // Writes 32 hex digits and a NUL (an empty string before finalize); out holds >= 33.
    char *hexDigest(char *out) const;

private:
    void transform(const uint8_t block[64]);
    static void decode(uint32_t *out, const uint8_t *in, size_t bytes);
    static void encode(uint8_t *out, const uint32_t *in, size_t bytes);

    uint32_t m_state[4];
    uint32_t m_count[2];
    uint8_t m_buffer[64];
    uint8_t m_digest[16];
    bool m_finalized;
};

// The whole digest in one call; a null pointer or a count of 0 gives an empty string.
void md5HexString(const void *data, size_t count, std::string &out);
