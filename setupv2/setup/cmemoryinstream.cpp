#include "setupv2/setup/cmemoryinstream.h"

#include <cstddef>
#include <cstring>

CMemoryInStream::CMemoryInStream(const void *data, size_t size)
    : m_data(static_cast<const Byte *>(data)), m_size(size)
{
    m_vt.Read = &CMemoryInStream::memStreamRead;
    m_vt.Seek = &CMemoryInStream::memStreamSeek;
}

CMemoryInStream *CMemoryInStream::fromStream(ISeekInStreamPtr p)
{
    static_assert(offsetof(CMemoryInStream, m_vt) == 0, "the SDK's vtable must come first");
    return reinterpret_cast<CMemoryInStream *>(const_cast<ISeekInStream *>(p));
}

// A request that does not fit in what is left reads nothing: the exact look mode the
// extractor uses only asks for bytes that a valid archive holds.
SRes CMemoryInStream::memStreamRead(ISeekInStreamPtr p, void *buffer, size_t *size)
{
    CMemoryInStream *self = fromStream(p);
    const UInt64 wanted = *size;
    if (self->m_position > self->m_size || wanted > self->m_size - self->m_position) {
        *size = 0;
        return SZ_ERROR_ARCHIVE;
    }
    if (wanted) {
        memcpy(buffer, self->m_data + self->m_position, static_cast<size_t>(wanted));
        self->m_position += wanted;
    }
    return SZ_OK;
}

// The new position must lie within the block; the check is made on 64-bit values
// without wrap-around, and a refused seek leaves the position as it was.
SRes CMemoryInStream::memStreamSeek(ISeekInStreamPtr p, Int64 *offset, ESzSeek origin)
{
    CMemoryInStream *self = fromStream(p);
    UInt64 base = 0;
    switch (origin) {
    case SZ_SEEK_SET: base = 0; break;
    case SZ_SEEK_CUR: base = self->m_position; break;
    case SZ_SEEK_END: base = self->m_size; break;
    default: return SZ_ERROR_PARAM;
    }
    const Int64 delta = *offset;
    UInt64 target = 0;
    if (delta >= 0) {
        const UInt64 forward = static_cast<UInt64>(delta);
        if (base > self->m_size || forward > self->m_size - base)
            return SZ_ERROR_PARAM;
        target = base + forward;
    } else {
        // -(delta + 1) + 1 avoids negating the most negative value.
        const UInt64 backward = static_cast<UInt64>(-(delta + 1)) + 1;
        if (backward > base)
            return SZ_ERROR_PARAM;
        target = base - backward;
    }
    self->m_position = target;
    *offset = static_cast<Int64>(target);
    return SZ_OK;
}
