#include "base/cfilelogger.h"

#include "base/fileutils.h"
#include "base/formatwidestring.h"

#include <shlobj.h>

namespace {

constexpr LONGLONG kMaxKeptLogSize = 1024 * 1024;

std::wstring defaultLogFolder()
{
    return getWorkDirPath() + L"\\";
}

// Set once the process-wide logger is gone: lines from later exit-time code are dropped.
bool g_loggerDestroyed = false;

} // namespace

CFileLogger::CFileLogger() : CFileLogger(defaultLogFolder())
{
}

CFileLogger::CFileLogger(const std::wstring &folder) : m_folder(folder)
{
    // The folder lies in the user's profile while the programs run as administrator: a
    // link planted there would have them create, write and truncate files elsewhere.
    if (!hasLinkOnPath(m_folder))
        SHCreateDirectoryExW(nullptr, m_folder.c_str(), nullptr);
    m_path = formatWideString(L"%s%s", m_folder.c_str(), L"setup.log");
}

CFileLogger::~CFileLogger()
{
    if (this == &instance())
        g_loggerDestroyed = true;
}

CFileLogger &CFileLogger::instance()
{
    static CFileLogger logger;
    return logger;
}

void CFileLogger::setFileName(const std::wstring &name)
{
    CCriticalSectionLocker locker(m_lock);
    m_path = m_folder + name;
}

bool CFileLogger::ensureOpen()
{
    if (m_opened)
        return true;
    if (hasLinkOnPath(m_path))
        return false;
    m_opened = m_file.open(m_path, GENERIC_WRITE) ? 1 : 0;
    if (!m_opened)
        return false;
    const LONGLONG size = m_file.size();
    if (size < 0 || (size > 0 && size <= kMaxKeptLogSize)) {
        m_file.seek(0, FILE_END);
    } else {
        static const unsigned char bom[2] = {0xFF, 0xFE};
        m_file.truncate();
        m_file.write(bom, sizeof bom);
    }
    return true;
}

void CFileLogger::writeLine(const std::wstring &message)
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    const std::wstring line = formatWideString(L"[%4d-%.2d-%.2d %.2d:%.2d:%.2d] %s\r\n", t.wYear,
                                               t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
                                               message.c_str());
    CCriticalSectionLocker locker(m_lock);
    if (!ensureOpen()) {
        // A line that cannot reach the file still reaches a debugger.
        OutputDebugStringW(line.c_str());
        return;
    }
    // Another program may log to the same file: each line goes whole to its end.
    m_file.append(line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)));
}

void setLogFileName(const std::wstring &name)
{
    if (!g_loggerDestroyed)
        CFileLogger::instance().setFileName(name);
}

void writeLog(const wchar_t *format, ...)
{
    if (g_loggerDestroyed)
        return;
    va_list args;
    va_start(args, format);
    const std::wstring message = vformatWideString(format, args);
    va_end(args);
    CFileLogger::instance().writeLine(message);
}
