#pragma once

#include "base/cthreadbase.h"
#include "setupv2/setup/bytehandover.h"

#include <7z.h>

#include <cstddef>
#include <memory>

// Decodes one solid block of a 7z archive on its own thread into a ring of bounded size,
// from which the caller takes the block's bytes in order while the rest is decoded. The
// input stream belongs to this thread until the object is destroyed; destruction stops
// the decoding.
class SzBlockDecoder : public CThreadBase
{
public:
    // Decoded bytes that may wait for the caller at most.
    static constexpr size_t kRingSize = size_t(8) << 20;

    SzBlockDecoder(const CSzArEx &db, UInt32 folderIndex, ISeekInStreamPtr input);
    ~SzBlockDecoder() override;

    // Allocates the ring and starts decoding.
    SRes begin();
    // Waits for the next bytes of the block and points at up to max of them, contiguous.
    // None only after the end or when decoding failed (its error).
    SRes read(size_t max, const Byte **data, size_t *size);
    // The caller is done with that many bytes of its last read.
    void release(size_t size);
    // Reads and drops bytes.
    SRes skip(UInt64 size);
    // Drops the rest of the block and waits for its end: the result of its decoding and
    // checks.
    SRes finish();

    UInt32 folderIndex() const { return m_folder; }
    UInt64 size() const { return m_size; }
    // Bytes of the block released so far.
    UInt64 position() const { return m_ring.taken(); }

private:
    void execute() override;
    SRes put(const Byte *data, size_t size);

    const CSzArEx &m_db;
    const UInt32 m_folder;
    const ISeekInStreamPtr m_input;
    const UInt64 m_size;
    std::unique_ptr<Byte[]> m_bytes;
    ByteHandover m_ring;
};
