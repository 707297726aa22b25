#include "setupv2/setup/bytehandover.h"

#include <algorithm>

// A quarter of the ring at most: a side waits only when it has nothing to do, and the
// other then has the whole ring before it, so it hands over a share long before it would
// have to wait itself.
ByteHandover::ByteHandover(size_t capacity)
    : m_capacity(capacity), m_wakeShare(std::max<size_t>(1, std::min(capacity / 4, kMaxWakeShare)))
{
}

size_t ByteHandover::waitForRoom()
{
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_cancelled && m_filled - m_taken == m_capacity) {
        m_fillerWaits = true;
        m_roomReady.wait(lock);
        m_fillerWaits = false;
    }
    return m_cancelled ? 0 : static_cast<size_t>(m_capacity - (m_filled - m_taken));
}

void ByteHandover::add(size_t size)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_filled += size;
    if (m_emptierWaits && m_filled - m_taken >= m_wakeShare)
        m_bytesReady.notify_one();
}

void ByteHandover::end(SRes result)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_ended = true;
    m_result = result;
    m_bytesReady.notify_one();
}

size_t ByteHandover::waitForBytes(SRes *result)
{
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_ended && m_filled == m_taken) {
        m_emptierWaits = true;
        m_bytesReady.wait(lock);
        m_emptierWaits = false;
    }
    *result = m_filled == m_taken ? m_result : SZ_OK;
    return static_cast<size_t>(m_filled - m_taken);
}

void ByteHandover::take(size_t size)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_taken += size;
    if (m_fillerWaits && m_capacity - (m_filled - m_taken) >= m_wakeShare)
        m_roomReady.notify_one();
}

void ByteHandover::cancel()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_cancelled = true;
    m_roomReady.notify_one();
}
