#pragma once

#include <7zTypes.h>

#include <cstddef>

// A block of memory seen by the LZMA SDK as a seekable input stream; the block is read
// in place, never copied. Positions are 64-bit whatever the pointer size.
class CMemoryInStream
{
public:
    CMemoryInStream(const void *data, size_t size);
    CMemoryInStream(const CMemoryInStream &) = delete;
    CMemoryInStream &operator=(const CMemoryInStream &) = delete;

    ISeekInStreamPtr stream() const { return &m_vt; }
    UInt64 position() const { return m_position; }

private:
    static SRes memStreamRead(ISeekInStreamPtr p, void *buffer, size_t *size);
    static SRes memStreamSeek(ISeekInStreamPtr p, Int64 *offset, ESzSeek origin);
    static CMemoryInStream *fromStream(ISeekInStreamPtr p);

    // The SDK hands the address of m_vt back to the callbacks.
    ISeekInStream m_vt;
    const Byte *m_data;
    UInt64 m_size;
    UInt64 m_position = 0;
};
