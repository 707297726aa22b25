#pragma once

#include "base/cthreadbase.h"

#include <7z.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

// Decodes one solid block of a 7z archive on its own thread into a buffer it owns, so
// the block's first entries can be written while the rest is decoded. The input stream
// belongs to this thread until the object is destroyed; destruction stops the decoding.
class SzBlockDecoder : public CThreadBase
{
public:
    SzBlockDecoder(const CSzArEx &db, UInt32 folderIndex, ILookInStreamPtr input);
    ~SzBlockDecoder() override;

    // Allocates the block and starts decoding it.
    SRes begin();
    // Waits until the first end bytes are final; the decoding's error when it failed first.
    SRes waitFor(size_t end);
    // Waits for the whole block: the result of its decoding and checks.
    SRes finish();

    UInt32 folderIndex() const { return m_folder; }
    const Byte *data() const { return m_data.get(); }
    size_t size() const { return m_size; }

private:
    void execute() override;
    bool onProgress(size_t ready);

    const CSzArEx &m_db;
    const UInt32 m_folder;
    const ILookInStreamPtr m_input;
    std::unique_ptr<Byte[]> m_data;
    size_t m_size = 0;

    std::mutex m_lock;
    std::condition_variable m_changed;
    size_t m_ready = 0;
    bool m_ended = false;
    SRes m_result = SZ_OK;
};
