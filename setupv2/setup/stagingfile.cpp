#include "setupv2/setup/stagingfile.h"

#include "base/cfilelogger.h"
#include "base/fileutils.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

namespace {

constexpr size_t kZeroBlock = size_t(1) << 18;

// A name no other file has: a new file is created, never an existing one (nor what a
// link of that name points at) opened.
CHandle createNewFile(const std::wstring &folder)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = L"~kts" + std::to_wstring(GetCurrentProcessId()) + L"-"
                                  + std::to_wstring(counter++) + L".tmp";
        std::wstring path = folder;
        if (!pathAppend(path, name))
            return CHandle();
        CHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (file || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return CHandle();
}

} // namespace

StagingFile::~StagingFile()
{
    if (m_view)
        UnmapViewOfFile(m_view);
}

bool StagingFile::create(const std::wstring &folder, size_t size)
{
    m_file = createNewFile(folder);
    if (!m_file) {
        writeLog(L"StagingFile, no temporary file in %s, error %d.", folder.c_str(),
                 static_cast<int>(GetLastError()));
        return false;
    }
    const UInt64 wide = size;
    m_mapping.reset(CreateFileMappingW(m_file.get(), nullptr, PAGE_READWRITE,
                                       static_cast<DWORD>(wide >> 32), static_cast<DWORD>(wide),
                                       nullptr));
    if (m_mapping)
        m_view = static_cast<Byte *>(MapViewOfFile(m_mapping.get(), FILE_MAP_WRITE, 0, 0, size));
    if (!m_view) {
        writeLog(L"StagingFile, %u MB could not be mapped, error %d.",
                 static_cast<unsigned>(size >> 20), static_cast<int>(GetLastError()));
        return false;
    }
    m_size = size;
    return true;
}

bool StagingFile::reserve()
{
    const std::unique_ptr<Byte[]> zeros(new (std::nothrow) Byte[kZeroBlock]());
    LARGE_INTEGER start = {};
    if (!zeros || !SetFilePointerEx(m_file.get(), start, nullptr, FILE_BEGIN)) {
        writeLog(L"StagingFile, cannot write the temporary file.");
        return false;
    }
    for (size_t done = 0; done < m_size;) {
        const DWORD length = static_cast<DWORD>(std::min(kZeroBlock, m_size - done));
        DWORD written = 0;
        if (!WriteFile(m_file.get(), zeros.get(), length, &written, nullptr) || written != length) {
            writeLog(L"StagingFile, no room for %u MB of temporary file, error %d.",
                     static_cast<unsigned>(m_size >> 20), static_cast<int>(GetLastError()));
            return false;
        }
        done += length;
    }
    return true;
}
