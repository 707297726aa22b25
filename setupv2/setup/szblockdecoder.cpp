#include "setupv2/setup/szblockdecoder.h"

#include "base/cfilelogger.h"
#include "setupv2/setup/szfolderdecoder.h"

#include <algorithm>
#include <cstring>
#include <new>

SzBlockDecoder::SzBlockDecoder(const CSzArEx &db, UInt32 folderIndex, ISeekInStreamPtr input)
    : m_db(db), m_folder(folderIndex), m_input(input),
      m_size(SzAr_GetFolderUnpackSize(&db.db, folderIndex))
{
}

SzBlockDecoder::~SzBlockDecoder()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_cancelled = true;
        m_changed.notify_all();
    }
    stop();
}

SRes SzBlockDecoder::begin()
{
    m_ringSize = static_cast<size_t>(std::max<UInt64>(1, std::min<UInt64>(m_size, kRingSize)));
    m_ring.reset(new (std::nothrow) Byte[m_ringSize]);
    if (!m_ring)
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
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return m_written > m_read || m_ended; });
    const size_t at = static_cast<size_t>(m_read % m_ringSize);
    *data = m_ring.get() + at;
    *size = static_cast<size_t>(std::min<UInt64>(std::min<UInt64>(m_written - m_read, m_ringSize - at), max));
    if (*size == 0 && m_result != SZ_OK)
        return m_result;
    return SZ_OK;
}

void SzBlockDecoder::release(size_t size)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_read += size;
    m_changed.notify_all();
}

SRes SzBlockDecoder::skip(UInt64 size)
{
    while (size != 0) {
        const Byte *data = nullptr;
        size_t available = 0;
        const SRes result = read(static_cast<size_t>(std::min<UInt64>(size, m_ringSize)), &data,
                                 &available);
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
        const SRes result = read(m_ringSize, &data, &available);
        if (result != SZ_OK || available == 0)
            break;
        release(available);
    }
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return m_ended; });
    return m_result;
}

void SzBlockDecoder::execute()
{
    SzFolderDecoder decoder(m_db, m_folder, m_input);
    const SRes result = decoder.decode([this](const Byte *data, size_t size) { return put(data, size); });
    std::lock_guard<std::mutex> lock(m_lock);
    m_result = result;
    m_ended = true;
    m_changed.notify_all();
}

// Copies a decoded piece into the ring, waiting for room as the caller takes bytes out.
SRes SzBlockDecoder::put(const Byte *data, size_t size)
{
    while (size != 0) {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_written - m_read < m_ringSize || m_cancelled; });
        if (m_cancelled)
            return SZ_ERROR_PROGRESS;
        const size_t at = static_cast<size_t>(m_written % m_ringSize);
        const size_t room = static_cast<size_t>(
            std::min<UInt64>(m_ringSize - (m_written - m_read), m_ringSize - at));
        const size_t length = std::min(room, size);
        // The caller reads only below m_written: the copy may run unlocked.
        lock.unlock();
        memcpy(m_ring.get() + at, data, length);
        lock.lock();
        m_written += length;
        m_changed.notify_all();
        data += length;
        size -= length;
    }
    return SZ_OK;
}
