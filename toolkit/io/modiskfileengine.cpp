#include "toolkit/io/modiskfileengine.h"

#include "toolkit/io/moiodevice.h"

namespace {

// ReadFile and WriteFile take 32-bit counts.
DWORD clampCount(long long count)
{
    return count > 0x7fffffffLL ? 0x7fffffffUL : static_cast<DWORD>(count);
}

} // namespace

MoDiskFileEngine::MoDiskFileEngine(const MoString &fileName) : MoAbstractFileEngine(fileName) {}

MoDiskFileEngine::~MoDiskFileEngine()
{
    close();
}

bool MoDiskFileEngine::atEnd() const
{
    return pos() == size();
}

long long MoDiskFileEngine::pos() const
{
    LARGE_INTEGER zero = {};
    LARGE_INTEGER position = {};
    if (!m_file || !SetFilePointerEx(m_file.get(), zero, &position, FILE_CURRENT))
        return 0;
    return position.QuadPart;
}

long long MoDiskFileEngine::size() const
{
    // An open handle knows its own size; the folder entry may lag behind writes.
    LARGE_INTEGER size = {};
    if (m_file && GetFileSizeEx(m_file.get(), &size))
        return size.QuadPart;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(fileName().utf16(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool MoDiskFileEngine::open(MoIODevice::OpenModeFlag mode)
{
    close();
    DWORD access = 0;
    if (mode & MoIODevice::ReadOnly)
        access |= GENERIC_READ;
    if (mode & MoIODevice::WriteOnly)
        access |= GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    if (mode & MoIODevice::Truncate)
        disposition = CREATE_ALWAYS;
    else if (mode & MoIODevice::WriteOnly)
        disposition = OPEN_ALWAYS;
    m_file.reset(CreateFileW(fileName().utf16(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!m_file)
        return false;
    if (mode & MoIODevice::Append) {
        LARGE_INTEGER zero = {};
        SetFilePointerEx(m_file.get(), zero, nullptr, FILE_END);
    }
    return true;
}

bool MoDiskFileEngine::seek(long long position)
{
    LARGE_INTEGER wanted;
    wanted.QuadPart = position;
    LARGE_INTEGER reached = {};
    return m_file && position >= 0
        && SetFilePointerEx(m_file.get(), wanted, &reached, FILE_BEGIN)
        && reached.QuadPart == position;
}

long long MoDiskFileEngine::read(char *buffer, long long max)
{
    DWORD got = 0;
    if (!m_file || !ReadFile(m_file.get(), buffer, clampCount(max), &got, nullptr))
        return 0;
    return got;
}

long long MoDiskFileEngine::write(const char *buffer, long long count)
{
    DWORD put = 0;
    if (!m_file || !WriteFile(m_file.get(), buffer, clampCount(count), &put, nullptr))
        return 0;
    return put;
}

void MoDiskFileEngine::close()
{
    m_file.reset();
}
