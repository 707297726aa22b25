#pragma once

#include <7zTypes.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>

// The positions of a ring of bytes that one thread fills and another empties, in order.
// A side that finds nothing to do waits, and is woken only once a good share of the ring
// is ready for it (or the end, or a cancel): each wake costs the waking thread a trip
// through the system, and a few large hand-overs keep both threads busy.
class ByteHandover
{
public:
    // A share of the ring at most this large wakes the other side.
    static constexpr size_t kMaxWakeShare = size_t(4) << 20;

    explicit ByteHandover(size_t capacity);
    ByteHandover(const ByteHandover &) = delete;
    ByteHandover &operator=(const ByteHandover &) = delete;

    size_t capacity() const { return m_capacity; }

    // The filling side. Bytes that may be added from filled() on, waiting while there is
    // no room; 0 once cancelled.
    size_t waitForRoom();
    // Position of the next byte to add; for the filling side.
    UInt64 filled() const { return m_filled; }
    void add(size_t size);
    // No more bytes follow; the emptying side receives the result after the last byte.
    void end(SRes result);

    // The emptying side. Bytes ready from taken() on, waiting while there are none; 0 only
    // after the end, with its result.
    size_t waitForBytes(SRes *result);
    // Position of the next byte to take; for the emptying side.
    UInt64 taken() const { return m_taken; }
    void take(size_t size);
    // Stops the filling side: waitForRoom returns 0 from now on.
    void cancel();

private:
    const size_t m_capacity;
    const size_t m_wakeShare;
    std::mutex m_lock;
    std::condition_variable m_bytesReady;
    std::condition_variable m_roomReady;
    UInt64 m_filled = 0;
    UInt64 m_taken = 0;
    bool m_ended = false;
    bool m_cancelled = false;
    bool m_fillerWaits = false;
    bool m_emptierWaits = false;
    SRes m_result = SZ_OK;
};
