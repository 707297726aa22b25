#include "base/cxmlutf8.h"

namespace {

constexpr unsigned kReplacement = u'?';
constexpr unsigned kMaxCodePoint = 0x10FFFF;

// Whether the code point decoded from these bytes encodes to exactly them again. A surrogate
// stands alone in UTF-16 and would not come back as the same bytes.
bool convertsBack(unsigned codePoint, const unsigned char *bytes, size_t count)
{
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        return false;
    char encoded[4];
    if (CXmlUtf8::utf8EncodeChar(codePoint, encoded) != count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (static_cast<unsigned char>(encoded[i]) != bytes[i])
            return false;
    }
    return true;
}

} // namespace

size_t CXmlUtf8::utf8DecodeChar(const unsigned char *src, size_t size, unsigned &codePoint)
{
    if (size == 0 || src[0] == 0)
        return 0;
    const unsigned lead = src[0];
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xF8) == 0xF8) {
        codePoint = kReplacement;
        return 1;
    }
    // A stray continuation byte in lead position counts as a two-byte lead.
    size_t count = 2;
    unsigned value = lead & 0x1F;
    if ((lead & 0xF0) == 0xF0) {
        count = 4;
        value = lead & 0x07;
    } else if ((lead & 0xE0) == 0xE0) {
        count = 3;
        value = lead & 0x0F;
    }
    for (size_t i = 1; i < count; ++i) {
        if (i >= size)
            return 0;
        if ((src[i] & 0x80) == 0) {
            codePoint = kReplacement;
            return i;
        }
        value = (value << 6) | (src[i] & 0x3F);
    }
    // An over-long NUL would cut the text short when it is written back.
    codePoint = value == 0 || value > kMaxCodePoint ? kReplacement : value;
    return count;
}

size_t CXmlUtf8::utf16EncodeChar(unsigned codePoint, wchar_t *out)
{
    if (codePoint < 0x10000) {
        if (out)
            out[0] = static_cast<wchar_t>(codePoint);
        return 1;
    }
    if (out) {
        const unsigned v = codePoint - 0x10000;
        out[0] = static_cast<wchar_t>(0xD800 | (v >> 10));
        out[1] = static_cast<wchar_t>(0xDC00 | (v & 0x3FF));
    }
    return 2;
}

size_t CXmlUtf8::utf16DecodeChar(const wchar_t *src, size_t size, unsigned &codePoint)
{
    const unsigned unit = static_cast<unsigned short>(src[0]);
    if (unit < 0xD800 || unit > 0xDFFF) {
        codePoint = unit;
        return 1;
    }
    const unsigned low = size > 1 ? static_cast<unsigned short>(src[1]) : 0;
    if (unit > 0xDBFF || low < 0xDC00 || low > 0xDFFF) {
        codePoint = kReplacement;
        return 1;
    }
    codePoint = (((unit & 0x3FF) << 10) | (low & 0x3FF)) + 0x10000;
    return 2;
}

size_t CXmlUtf8::utf8EncodeChar(unsigned codePoint, char *out)
{
    unsigned char bytes[4];
    size_t count;
    if (codePoint < 0x80) {
        bytes[0] = static_cast<unsigned char>(codePoint);
        count = 1;
    } else if (codePoint < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
        bytes[1] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        count = 2;
    } else if (codePoint < 0x10000) {
        bytes[0] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
        bytes[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        count = 3;
    } else {
        bytes[0] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
        bytes[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[3] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        count = 4;
    }
    if (out) {
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<char>(bytes[i]);
    }
    return count;
}

size_t CXmlUtf8::utf8ToUtf16(const char *src, size_t size, wchar_t *out, size_t *used,
                             bool *exact)
{
    const unsigned char *in = reinterpret_cast<const unsigned char *>(src);
    size_t pos = 0;
    size_t written = 0;
    while (pos < size) {
        // Runs of ASCII (NUL excluded) copy straight through.
        if (out) {
            while (pos < size && in[pos] - 1u < 0x7Fu)
                out[written++] = static_cast<wchar_t>(in[pos++]);
        } else {
            while (pos < size && in[pos] - 1u < 0x7Fu) {
                ++written;
                ++pos;
            }
        }
        if (pos >= size)
            break;
        unsigned codePoint = 0;
        const size_t count = utf8DecodeChar(in + pos, size - pos, codePoint);
        if (count == 0)
            break;
        if (exact && *exact)
            *exact = convertsBack(codePoint, in + pos, count);
        pos += count;
        written += utf16EncodeChar(codePoint, out ? out + written : nullptr);
    }
    if (used)
        *used = pos;
    return written;
}

size_t CXmlUtf8::utf16ToUtf8(const wchar_t *src, size_t size, char *out, size_t outSize)
{
    size_t pos = 0;
    size_t written = 0;
    char bytes[4];
    while (pos < size) {
        unsigned codePoint = 0;
        pos += utf16DecodeChar(src + pos, size - pos, codePoint);
        const size_t count = utf8EncodeChar(codePoint, bytes);
        if (out) {
            if (written + count > outSize)
                break;
            for (size_t i = 0; i < count; ++i)
                out[written + i] = bytes[i];
        }
        written += count;
    }
    return written;
}
