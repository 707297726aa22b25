#include "base/clogfile.h"

bool CLogFile::open(const std::wstring &path, DWORD access)
{
    close();
    const DWORD disposition = logFileExists(path) ? OPEN_EXISTING : CREATE_ALWAYS;
    m_file.reset(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!m_file)
        return false;
    m_path = path;
    return true;
}

DWORD CLogFile::write(const void *data, DWORD bytes)
{
    DWORD written = 0;
    if (!isOpen() || !WriteFile(m_file.get(), data, bytes, &written, nullptr))
        return 0;
    return written;
}

DWORD CLogFile::append(const void *data, DWORD bytes)
{
    if (!isOpen())
        return 0;
    // A byte far beyond any log's end serves as the lock: no write ever touches it.
    OVERLAPPED token = {};
    token.OffsetHigh = 0x7FFFFFFF;
    if (!LockFileEx(m_file.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &token))
        return 0;
    const DWORD written = seek(0, FILE_END) >= 0 ? write(data, bytes) : 0;
    UnlockFileEx(m_file.get(), 0, 1, 0, &token);
    return written;
}

LONGLONG CLogFile::seek(LONGLONG distance, DWORD moveMethod)
{
    if (!isOpen())
        return 0;
    LARGE_INTEGER to, pos;
    to.QuadPart = distance;
    if (!SetFilePointerEx(m_file.get(), to, &pos, moveMethod))
        return -1;
    return pos.QuadPart;
}

LONGLONG CLogFile::size()
{
    if (!isOpen())
        return 0;
    const LONGLONG here = seek(0, FILE_CURRENT);
    const LONGLONG end = seek(0, FILE_END);
    if (here >= 0)
        seek(here, FILE_BEGIN);
    return end;
}

bool CLogFile::truncate()
{
    return isOpen() && seek(0, FILE_BEGIN) == 0 && SetEndOfFile(m_file.get());
}

void CLogFile::close()
{
    m_file.reset();
    m_path.clear();
}

bool logFileExists(const std::wstring &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;
    FILETIME local;
    WORD dosDate, dosTime;
    return FileTimeToLocalFileTime(&data.ftLastWriteTime, &local)
           && FileTimeToDosDateTime(&local, &dosDate, &dosTime);
}
