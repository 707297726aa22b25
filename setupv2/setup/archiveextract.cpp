#include "setupv2/setup/archiveextract.h"

#include "base/cfilelogger.h"
#include "setupv2/setup/cdiskoutputer.h"
#include "setupv2/setup/cmemoryinstream.h"
#include "setupv2/setup/icancelcheck.h"
#include "setupv2/setup/ioutputer.h"

#include <7z.h>
#include <7zCrc.h>
#include <Alloc.h>

#include <vector>

namespace {

constexpr size_t kLookBufferSize = size_t(1) << 18;
const wchar_t kCheckFileName[] = L"KeloVirtualCam.ax";
const wchar_t kCheckEntryName[] = L"InstallDir/KeloVirtualCam.ax";

// The SDK's archive state for one extraction: look-ahead buffer, database and the cache
// of the last decoded solid block, released together.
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
        ISzAlloc_Free(&g_Alloc, m_block);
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

    // Decodes the entry's solid block unless it is the cached one.
    SRes extract(UInt32 index, const unsigned char **data, size_t *size)
    {
        size_t offset = 0;
        const SRes result = SzArEx_Extract(&m_db, &m_look.vt, index, &m_blockIndex, &m_block,
                                           &m_blockSize, &offset, size, &g_Alloc, &g_Alloc);
        *data = m_block ? m_block + offset : nullptr;
        return result;
    }

private:
    CLookToRead2 m_look;
    CSzArEx m_db;
    UInt32 m_blockIndex = 0xFFFFFFFF;
    Byte *m_block = nullptr;
    size_t m_blockSize = 0;
    std::vector<UInt16> m_name;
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
    for (UInt32 i = 0; i < count; ++i) {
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
