#include "setupv2/setup/szblockdecoder.h"

#include "base/cfilelogger.h"
#include "setupv2/setup/szfolderdecoder.h"

#include <new>

SzBlockDecoder::SzBlockDecoder(const CSzArEx &db, UInt32 folderIndex, ILookInStreamPtr input)
    : m_db(db), m_folder(folderIndex), m_input(input)
{
}

SzBlockDecoder::~SzBlockDecoder()
{
    stop();
}

SRes SzBlockDecoder::begin()
{
    const UInt64 size = SzAr_GetFolderUnpackSize(&m_db.db, m_folder);
    m_size = static_cast<size_t>(size);
    if (m_size != size)
        return SZ_ERROR_MEM;
    if (m_size != 0) {
        m_data.reset(new (std::nothrow) Byte[m_size]);
        if (!m_data)
            return SZ_ERROR_MEM;
    }
    if (!start()) {
        writeLog(L"SzBlockDecoder::begin, no thread for block %d, error %d; decoding in place.",
                 static_cast<int>(m_folder), static_cast<int>(GetLastError()));
        execute();
    }
    return SZ_OK;
}

SRes SzBlockDecoder::waitFor(size_t end)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this, end] { return m_ready >= end || m_ended; });
    if (m_ready >= end)
        return SZ_OK;
    return m_result != SZ_OK ? m_result : SZ_ERROR_DATA;
}

SRes SzBlockDecoder::finish()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return m_ended; });
    return m_result;
}

void SzBlockDecoder::execute()
{
    SzFolderDecoder decoder(m_db, m_folder, m_input);
    const SRes result = decoder.decode(m_data.get(), m_size,
                                       [this](size_t ready) { return onProgress(ready); });
    std::lock_guard<std::mutex> lock(m_lock);
    m_result = result;
    m_ended = true;
    m_changed.notify_all();
}

bool SzBlockDecoder::onProgress(size_t ready)
{
    if (isStopping())
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    if (ready > m_ready) {
        m_ready = ready;
        m_changed.notify_all();
    }
    return true;
}
