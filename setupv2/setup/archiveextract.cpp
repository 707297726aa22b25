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

#include <memory>
#include <vector>

namespace {

constexpr size_t kLookBufferSize = size_t(1) << 18;
const wchar_t kCheckFileName[] = L"KeloVirtualCam.ax";
const wchar_t kCheckEntryName[] = L"InstallDir/KeloVirtualCam.ax";

// The SDK's archive state for one extraction: look-ahead buffer, database and the
// decoder of the current solid block, released together (the decoder first: its thread
// reads the stream and the database).
class SzArchive
{
public:
    explicit SzArchive(ISeekInStreamPtr input)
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

    // The entry's bytes, checked, once its block has been decoded that far. A new block
    // starts decoding only after the previous one has ended without error.
    SRes extract(UInt32 index, const unsigned char **data, size_t *size)
    {
        *data = nullptr;
        *size = 0;
        const UInt32 folder = m_db.FileToFolder[index];
        if (folder == static_cast<UInt32>(-1))
            return SZ_OK;
        if (!m_block || m_block->folderIndex() != folder) {
            SRes result = finish();
            if (result == SZ_OK) {
                m_block = std::make_unique<SzBlockDecoder>(m_db, folder, &m_look.vt);
                result = m_block->begin();
            }
            if (result != SZ_OK)
                return result;
        }
        const UInt64 start = m_db.UnpackPositions[m_db.FolderToFile[folder]];
        const UInt64 offset = m_db.UnpackPositions[index] - start;
        const UInt64 length = m_db.UnpackPositions[index + 1] - m_db.UnpackPositions[index];
        if (offset + length > m_block->size())
            return SZ_ERROR_FAIL;
        const SRes result = m_block->waitFor(static_cast<size_t>(offset + length));
        if (result != SZ_OK)
            return result;
        const Byte *bytes = m_block->data() + offset;
        if (SzBitWithVals_Check(&m_db.CRCs, index)
            && CrcCalc(bytes, static_cast<size_t>(length)) != m_db.CRCs.Vals[index])
            return SZ_ERROR_CRC;
        *data = bytes;
        *size = static_cast<size_t>(length);
        return SZ_OK;
    }

    // Waits for the current block to end: its decoding's result.
    SRes finish()
    {
        const SRes result = m_block ? m_block->finish() : SZ_OK;
        m_block.reset();
        return result;
    }

private:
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
            const bool isFolder = archive.isFolder(i);
            const unsigned char *data = nullptr;
            size_t size = 0;
            if (!isFolder) {
                result = archive.extract(i, &data, &size);
                if (result != SZ_OK) {
                    writeLog(L"extract7zArchive, cannot decode %s, error %d.", name.c_str(),
                             static_cast<int>(result));
                    break;
                }
            }
            if (!outputer->output(name, isFolder, data, size)) {
                result = SZ_ERROR_WRITE;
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
