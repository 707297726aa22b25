#include "setupv2/setup/szblockdecoder.h"

#include "base/cfilelogger.h"
#include "setupv2/setup/szfolderdecoder.h"

#include <algorithm>
#include <cstring>
#include <new>

SzBlockDecoder::SzBlockDecoder(const CSzArEx &db, UInt32 folderIndex, ISeekInStreamPtr input)
    : m_db(db), m_folder(folderIndex), m_input(input),
      m_size(SzAr_GetFolderUnpackSize(&db.db, folderIndex)),
      m_ring(static_cast<size_t>(std::max<UInt64>(1, std::min<UInt64>(m_size, kRingSize))))
{
}

SzBlockDecoder::~SzBlockDecoder()
{
    m_ring.cancel();
    stop();
}

SRes SzBlockDecoder::begin()
{
    m_bytes.reset(new (std::nothrow) Byte[m_ring.capacity()]);
    if (!m_bytes)
        return SZ_ERROR_MEM;
    if (!start()) {
        writeLog(L"SzBlockDecoder::begin, no thread for block %d, error %d.",
                 static_cast<int>(m_folder), static_cast<int>(GetLastError()));
        return SZ_ERROR_THREAD;
    }
    return SZ_OK;
}

SRes SzBlockDecoder::read(size_t max, const Byte **data, size_t *size)
{
    SRes result = SZ_OK;
    const size_t available = m_ring.waitForBytes(&result);
    const size_t at = static_cast<size_t>(m_ring.taken() % m_ring.capacity());
    *data = m_bytes.get() + at;
    *size = std::min(std::min(available, m_ring.capacity() - at), max);
    return result;
}

void SzBlockDecoder::release(size_t size)
{
    m_ring.take(size);
}

SRes SzBlockDecoder::skip(UInt64 size)
{
    while (size != 0) {
        const Byte *data = nullptr;
        size_t available = 0;
        const SRes result = read(static_cast<size_t>(std::min<UInt64>(size, m_ring.capacity())),
                                 &data, &available);
        if (result != SZ_OK)
            return result;
        if (available == 0)
            return SZ_ERROR_DATA;
        release(available);
        size -= available;
    }
    return SZ_OK;
}

SRes SzBlockDecoder::finish()
{
    for (;;) {
        const Byte *data = nullptr;
        size_t available = 0;
        const SRes result = read(m_ring.capacity(), &data, &available);
        if (result != SZ_OK || available == 0)
            return result;
        release(available);
    }
}

void SzBlockDecoder::execute()
{
    SzFolderDecoder decoder(m_db, m_folder, m_input);
    m_ring.end(decoder.decode([this](const Byte *data, size_t size) { return put(data, size); }));
}

// Copies a decoded piece into the ring, waiting for room as the caller takes bytes out.
SRes SzBlockDecoder::put(const Byte *data, size_t size)
{
    while (size != 0) {
        const size_t room = m_ring.waitForRoom();
        if (room == 0)
            return SZ_ERROR_PROGRESS;
        const size_t at = static_cast<size_t>(m_ring.filled() % m_ring.capacity());
        const size_t length = std::min(std::min(room, m_ring.capacity() - at), size);
        // The caller reads only below filled(): the copy needs no lock.
        memcpy(m_bytes.get() + at, data, length);
        m_ring.add(length);
        data += length;
        size -= length;
    }
    return SZ_OK;
}
