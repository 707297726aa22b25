#pragma once

#include "base/ccriticalsection.h"
#include "base/clogfile.h"

#include <string>

// The one log of the setup program and the uninstaller: dated UTF-16 lines in
// "<roaming app data>\marlo\kelotavi\setup\<name>". Safe to call from any thread.
// A log folder reached through a link is never written: its lines go to the debugger.
class CFileLogger
{
public:
    CFileLogger();
    // For tests and tools: a logger writing below another folder (ends in a backslash).
    explicit CFileLogger(const std::wstring &folder);
    ~CFileLogger();
    CFileLogger(const CFileLogger &) = delete;
    CFileLogger &operator=(const CFileLogger &) = delete;

    void setFileName(const std::wstring &name);
    void writeLine(const std::wstring &message);
    bool ensureOpen();

    std::wstring path() const { return m_path; }
    std::wstring folder() const { return m_folder; }

    static CFileLogger &instance();

private:
    CLogFile m_file;
    int m_opened = 0;
    std::wstring m_path;
    std::wstring m_folder;
    CCriticalSection m_lock;
};

// The log file's name within the log folder; "setup.log" until set.
void setLogFileName(const std::wstring &name);
// Appends one dated line; "%s" takes a wide string.
void writeLog(const wchar_t *format, ...);
