#pragma once

#include "base/chandle.h"

#include <windows.h>
#include <string>

// Thin owner of the log file's Win32 handle.
class CLogFile
{
public:
    CLogFile() = default;
    ~CLogFile() { close(); }
    CLogFile(const CLogFile &) = delete;
    CLogFile &operator=(const CLogFile &) = delete;

    bool open(const std::wstring &path, DWORD access);
    DWORD write(const void *data, DWORD bytes);
    // Writes at the end of the file, while no other writer of the file appends: other
    // processes logging to the same file do not overwrite it. Bytes written, 0 on failure.
    DWORD append(const void *data, DWORD bytes);
    // New position, -1 on failure, 0 while closed.
    LONGLONG seek(LONGLONG distance, DWORD moveMethod);
    LONGLONG size();
    bool truncate();
    void close();
    bool isOpen() const { return m_file.isValid(); }

private:
    CHandle m_file;
    std::wstring m_path;
};

// True when path names an existing file (not a folder) with a valid DOS date and time.
bool logFileExists(const std::wstring &path);
