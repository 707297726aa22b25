#pragma once

// Process, clock and file helpers of the Windows benchmarks (run under Wine, where Linux
// programs such as 7zz are started through /bin/sh).
#include "base/chandle.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

// "Z:\a\b" as Linux sees it: "/a/b".
inline std::wstring unixPath(const std::wstring &windowsPath)
{
    std::wstring path = windowsPath.substr(2);
    for (wchar_t &c : path)
        if (c == L'\\')
            c = L'/';
    return path;
}

inline double seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

inline LARGE_INTEGER now()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

inline bool writeFile(const std::wstring &path, const std::string &data)
{
    const CHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file)
        return false;
    DWORD written = 0;
    WriteFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    return written == data.size();
}

inline bool readFile(const std::wstring &path, std::string *data)
{
    const CHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    if (!file)
        return false;
    LARGE_INTEGER size;
    GetFileSizeEx(file.get(), &size);
    data->resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ReadFile(file.get(), &(*data)[0], static_cast<DWORD>(data->size()), &read, nullptr);
    return read == data->size();
}

// Runs a command line (Windows or Unix program) and waits for it; its standard output
// goes to the given file when there is one. The program is looked up from the command
// line, which is how Wine finds a Linux program such as /bin/sh: the base library's
// starter takes a Windows program's full path only.
inline int run(const std::wstring &commandLine, const std::wstring &output = std::wstring())
{
    std::wstring command = commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    CHandle outputFile;
    if (!output.empty()) {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        outputFile.reset(CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                     CREATE_ALWAYS, 0, nullptr));
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = outputFile.get();
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, !output.empty(), 0, nullptr,
                        nullptr, &startup, &info))
        return -1;
    const CHandle process(info.hProcess);
    const CHandle thread(info.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

// Wine starts Linux programs but gives no handle to wait on: the shell that runs the
// command leaves its exit status in a marker file, which is polled.
inline int runUnix(const std::wstring &command, const std::wstring &work)
{
    const std::wstring marker =
        work + L"\\done." + std::to_wstring(GetCurrentProcessId()) + L".marker";
    DeleteFileW(marker.c_str());
    const std::wstring unixMarker = unixPath(marker);
    if (run(L"/bin/sh -c \"" + command + L"; echo $? > '" + unixMarker + L".tmp' && mv '"
            + unixMarker + L".tmp' '" + unixMarker + L"'\"")
        != 0)
        return -1;
    std::string status;
    while (!readFile(marker, &status))
        Sleep(5);
    return atoi(status.c_str());
}

// Whether 7-Zip reads the whole archive without an error.
inline bool archiveIsWhole(const std::wstring &archive, const std::wstring &work)
{
    return runUnix(L"/usr/bin/7zz t -bso0 -bsp0 '" + unixPath(archive) + L"'", work) == 0;
}

// The archive under its name: reused when 7-Zip reads it whole, else made by
// make(<temporary name beside it>) and tested before it takes the name, so a run that was
// interrupted, or ran beside this one, never leaves a half-written archive for a later run.
template<typename Make>
bool readyArchive(const std::wstring &archive, const std::wstring &work, Make make)
{
    if (GetFileAttributesW(archive.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (archiveIsWhole(archive, work))
            return true;
        printf("%ls is broken: making it again\n", archive.c_str());
        DeleteFileW(archive.c_str());
    }
    const std::wstring part =
        archive + L"." + std::to_wstring(GetCurrentProcessId()) + L".part";
    DeleteFileW(part.c_str());
    const bool made = make(part) && archiveIsWhole(part, work);
    if (made && MoveFileExW(part.c_str(), archive.c_str(), 0))
        return true;
    DeleteFileW(part.c_str());
    // A run beside this one may have put its own archive there first.
    return made && archiveIsWhole(archive, work);
}

// The 1, 5 and 15 minute load averages (Linux reports no size for the file).
inline std::string loadAverage()
{
    char text[128] = "";
    DWORD read = 0;
    const CHandle file(CreateFileW(L"Z:\\proc\\loadavg", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    if (file)
        ReadFile(file.get(), text, sizeof text - 1, &read, nullptr);
    const std::string line(text, read);
    return line.substr(0, line.find(' ', line.find(' ', line.find(' ') + 1) + 1));
}

inline void removeTree(const std::wstring &folder, const std::wstring &work)
{
    runUnix(L"rm -rf '" + unixPath(folder) + L"'", work);
}

} // namespace bench
