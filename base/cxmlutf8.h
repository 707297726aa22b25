#pragma once

#include <cstddef>

// The UTF-8 and UTF-16 conversion of XML files. Every conversion can count its output
// without writing it (pass a null output).
class CXmlUtf8
{
public:
    // One code point from at most size bytes; returns the bytes used, or 0 at a NUL byte and
    // for a sequence cut off by the end of the input. Malformed input gives "?".
    static size_t utf8DecodeChar(const unsigned char *src, size_t size, unsigned &codePoint);
    // Writes one or two units (out may be null); returns the count.
    static size_t utf16EncodeChar(unsigned codePoint, wchar_t *out);
    // One code point from at most size units (size >= 1); returns the units used.
    // A surrogate without its partner gives "?".
    static size_t utf16DecodeChar(const wchar_t *src, size_t size, unsigned &codePoint);
    // Writes one to four bytes (out may be null); returns the count.
    static size_t utf8EncodeChar(unsigned codePoint, char *out);

    // Returns the units written (or needed); stops at a NUL byte and before a sequence cut
    // off by the end of the input. used (optional): the bytes converted. exact (optional):
    // cleared when a converted sequence does not convert back to the same bytes (malformed,
    // over-long, an encoded surrogate).
    static size_t utf8ToUtf16(const char *src, size_t size, wchar_t *out, size_t *used = nullptr,
                              bool *exact = nullptr);
    // Returns the bytes written (or needed); with an output, stops before a sequence that
    // would pass outSize.
    static size_t utf16ToUtf8(const wchar_t *src, size_t size, char *out, size_t outSize);
};
