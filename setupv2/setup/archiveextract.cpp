#include "setupv2/setup/archiveextract.h"

#include "base/cfilelogger.h"
#include "setupv2/setup/cdiskoutputer.h"
#include "setupv2/setup/cmemoryinstream.h"
#include "setupv2/setup/icancelcheck.h"
#include "setupv2/setup/ioutputer.h"
#include "setupv2/setup/szblockdecoder.h"

#include <7z.h>
#include <7zCrc.h>
#include <Alloc.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr size_t kLookBufferSize = size_t(1) << 18;
const wchar_t kCheckFileName[] = L"KeloVirtualCam.ax";
const wchar_t kCheckEntryName[] = L"InstallDir/KeloVirtualCam.ax";

// The SDK's archive state for one extraction: look-ahead buffer, database and the
// decoder of the current solid block, released together (the decoder first: its thread
// reads the stream and the database). The look-ahead buffer serves the archive's
// headers; the block decoder reads the stream itself.
class SzArchive
{
public:
    explicit SzArchive(ISeekInStreamPtr input) : m_input(input)
    {
        LookToRead2_CreateVTable(&m_look, False);
        m_look.buf = static_cast<Byte *>(ISzAlloc_Alloc(&g_Alloc, kLookBufferSize));
        m_look.bufSize = m_look.buf ? kLookBufferSize : 0;
        m_look.realStream = input;
        LookToRead2_INIT(&m_look);
        SzArEx_Init(&m_db);
    }
    ~SzArchive()
    {
        m_block.reset();
        SzArEx_Free(&m_db, &g_Alloc);
        ISzAlloc_Free(&g_Alloc, m_look.buf);
    }
    SzArchive(const SzArchive &) = delete;
    SzArchive &operator=(const SzArchive &) = delete;

    SRes open()
    {
        if (!m_look.buf)
            return SZ_ERROR_MEM;
        return SzArEx_Open(&m_db, &m_look.vt, &g_Alloc, &g_Alloc);
    }
    UInt32 count() const { return m_db.NumFiles; }
    bool isFolder(UInt32 index) const { return SzArEx_IsDir(&m_db, index); }

    std::wstring name(UInt32 index)
    {
        // Names are optional in the format; the SDK's name call assumes them.
        if (!m_db.FileNameOffsets)
            return std::wstring();
        const size_t length = SzArEx_GetFileNameUtf16(&m_db, index, nullptr);
        if (length > m_name.size())
            m_name.resize(length);
        SzArEx_GetFileNameUtf16(&m_db, index, m_name.data());
        static_assert(sizeof(wchar_t) == sizeof(UInt16), "UTF-16 names");
        return std::wstring(reinterpret_cast<const wchar_t *>(m_name.data()));
    }

    // Hands the entry's bytes to write, in pieces as its block is decoded, and checks
    // them. The last entry of a block is done only when the whole block decoded cleanly.
    // A new block starts decoding only after the previous one has ended without error.
    template <typename Write>
    SRes extract(UInt32 index, const Write &write)
    {
        const UInt32 folder = m_db.FileToFolder[index];
        if (folder == static_cast<UInt32>(-1))
            return SZ_OK;
        if (!m_block || m_block->folderIndex() != folder) {
            SRes result = finish();
            if (result == SZ_OK) {
                m_block = std::make_unique<SzBlockDecoder>(m_db, folder, m_input);
                result = m_block->begin();
            }
            if (result != SZ_OK)
                return result;
        }
        const UInt64 start = m_db.UnpackPositions[m_db.FolderToFile[folder]];
        const UInt64 offset = m_db.UnpackPositions[index] - start;
        UInt64 left = m_db.UnpackPositions[index + 1] - m_db.UnpackPositions[index];
        if (offset < m_block->position() || offset + left > m_block->size())
            return SZ_ERROR_FAIL;
        SRes result = m_block->skip(offset - m_block->position());
        UInt32 crc = CRC_INIT_VAL;
        while (result == SZ_OK && left != 0) {
            const Byte *data = nullptr;
            size_t size = 0;
            result = m_block->read(static_cast<size_t>(std::min<UInt64>(left, SIZE_MAX)), &data,
                                   &size);
            if (result == SZ_OK && size == 0)
                result = SZ_ERROR_DATA;
            if (result != SZ_OK)
                break;
            crc = CrcUpdate(crc, data, size);
            if (!write(data, size))
                result = SZ_ERROR_WRITE;
            m_block->release(size);
            left -= size;
        }
        if (result == SZ_OK && SzBitWithVals_Check(&m_db.CRCs, index)
            && CRC_GET_DIGEST(crc) != m_db.CRCs.Vals[index])
            result = SZ_ERROR_CRC;
        if (result == SZ_OK && m_block->position() == m_block->size())
            result = m_block->finish();
        return result;
    }

    // Waits for the current block to end: its decoding's result.
    SRes finish()
    {
        const SRes result = m_block ? m_block->finish() : SZ_OK;
        m_block.reset();
        return result;
    }

private:
    const ISeekInStreamPtr m_input;
    CLookToRead2 m_look;
    CSzArEx m_db;
    std::vector<UInt16> m_name;
    std::unique_ptr<SzBlockDecoder> m_block;
};

void generateCrcTable()
{
    static const bool ready = (CrcGenerateTable(), true);
    (void)ready;
}

std::wstring lastComponent(const std::wstring &name)
{
    const size_t slash = name.rfind(L'/');
    return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

// Streams one file entry to the outputer; it keeps the entry only when every byte
// arrived and matched.
SRes extractFile(SzArchive *archive, UInt32 index, const std::wstring &name, IOutputer *outputer)
{
    if (!outputer->beginEntry(name))
        return SZ_ERROR_WRITE;
    const SRes result = archive->extract(index, [outputer](const Byte *data, size_t size) {
        return outputer->appendEntry(data, size);
    });
    if (result != SZ_OK && result != SZ_ERROR_WRITE)
        writeLog(L"extract7zArchive, cannot decode %s, error %d.", name.c_str(),
                 static_cast<int>(result));
    const bool kept = outputer->endEntry(result == SZ_OK);
    return result == SZ_OK && !kept ? SZ_ERROR_WRITE : result;
}

} // namespace

bool extract7zArchive(ISeekInStreamPtr input, IOutputer *outputer, ICancelCheck *cancelCheck,
                      bool allEntries)
{
    generateCrcTable();
    SzArchive archive(input);
    SRes result = archive.open();
    if (result != SZ_OK) {
        writeLog(L"extract7zArchive, cannot open the archive, error %d.", static_cast<int>(result));
        return false;
    }
    const UInt32 count = archive.count();
    UInt32 i = 0;
    for (; i < count; ++i) {
        if (!outputer->isContinue())
            break;
        std::wstring name = archive.name(i);
        if (!allEntries && name.find(L'/') != std::wstring::npos) {
            if (lastComponent(name) != kCheckFileName)
                continue;
            name = kCheckEntryName;
        }
        if (outputer->accept(name)) {
            if (archive.isFolder(i)) {
                if (!outputer->output(name, true, nullptr, 0)) {
                    result = SZ_ERROR_WRITE;
                    break;
                }
            } else {
                result = extractFile(&archive, i, name, outputer);
                if (result != SZ_OK)
                    break;
            }
            outputer->onProgress(i, count, lastComponent(name));
        }
        if (cancelCheck && cancelCheck->isCancelled()) {
            writeLog(L"extract7zArchive, cancelled after %s.", name.c_str());
            result = SZ_ERROR_PROGRESS;
            break;
        }
    }
    // Everything was written: the rest of the last block must decode cleanly too.
    if (result == SZ_OK && allEntries && i == count) {
        result = archive.finish();
        if (result != SZ_OK)
            writeLog(L"extract7zArchive, the last block does not decode, error %d.",
                     static_cast<int>(result));
    }
    return result == SZ_OK;
}

bool decompressFromMemory(const void *data, size_t size, const std::wstring &baseFolder,
                          ITaviSetupListener *listener, ICancelCheck *cancelCheck,
                          bool allEntries)
{
    CMemoryInStream stream(data, size);
    CDiskOutputer outputer(baseFolder, listener);
    return extract7zArchive(stream.stream(), &outputer, cancelCheck, allEntries);
}
