// Runs the payload extractor of this program on the calling thread, as a silent install
// does, and exits with what it reported: the one result code, or 10 + the number of
// reports when there was not exactly one.
//   helper_extract <install folder with trailing backslash>
#include "setupv2/setup/tavisetupdecompressor.h"
#include "setupv2/setup/tests/extracttestsupport.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2)
        return 2;
    kt::RecordingListener listener;
    listener.setSilent(true);
    {
        TaviSetupDecompressor decompressor;
        decompressor.setListener(&listener);
        decompressor.setSilent(true);
        decompressor.setSetupPath(argv[1]);
        decompressor.start(false);
    }
    const std::vector<int> results = listener.results();
    if (results.size() != 1)
        return 10 + static_cast<int>(results.size());
    return results.front();
}
