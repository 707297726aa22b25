// Extracts an archive file below a folder with the setup's disk writer, as an install
// does, but stops for good before the write that would take it past the given number of
// bytes: it signals the named event and waits there to be ended, so a test can end it at a
// chosen point. A byte count, not a count of writes: how the decoded bytes are cut into
// writes depends on how far the decoding thread is ahead.
//   helper_pausedextract <archive> <folder> <bytes> <event name>
#include "base/chandle.h"
#include "setupv2/setup/archiveextract.h"
#include "setupv2/setup/cdiskoutputer.h"
#include "setupv2/setup/cmemoryinstream.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

class PausingOutputer : public CDiskOutputer
{
public:
    PausingOutputer(const std::wstring &folder, unsigned long long pauseAt, HANDLE paused)
        : CDiskOutputer(folder, nullptr), m_pauseAt(pauseAt), m_paused(paused)
    {
    }

protected:
    WRes _writeData(CSzFile *file, const void *data, size_t *size) override
    {
        if (m_written + *size > m_pauseAt) {
            SetEvent(m_paused);
            Sleep(INFINITE);
        }
        m_written += *size;
        return CDiskOutputer::_writeData(file, data, size);
    }

private:
    const unsigned long long m_pauseAt;
    const HANDLE m_paused;
    unsigned long long m_written = 0;
};

} // namespace

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc != 5)
        return 2;
    std::string archive;
    if (FILE *file = _wfopen(argv[1], L"rb")) {
        char buffer[1 << 16];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, file)) != 0;)
            archive.append(buffer, got);
        fclose(file);
    }
    if (archive.empty())
        return 3;
    const CHandle paused(OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[4]));
    if (!paused.isValid())
        return 4;
    CMemoryInStream stream(archive.data(), archive.size());
    PausingOutputer outputer(argv[2], _wcstoui64(argv[3], nullptr, 10), paused.get());
    return extract7zArchive(stream.stream(), &outputer, nullptr, true) ? 0 : 1;
}
