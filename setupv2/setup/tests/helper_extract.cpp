// Runs the payload extractor of this program on the calling thread, as a silent install
// does, and exits with what it reported: the one result code, or 10 + the number of
// reports when there was not exactly one.
//   helper_extract <install folder with trailing backslash>
#include "setupv2/setup/itavisetuplistener.h"
#include "setupv2/setup/tavisetupdecompressor.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

namespace {

class ResultListener : public ITaviSetupListener
{
public:
    void onCheckResult(int) override {}
    void onKeloRunning() override {}
    void onDecompressProgress(double, const std::wstring &) override {}
    void onDecompressFail(const std::wstring &) override {}
    void onDecompressFinish(int result) override { results.push_back(result); }
    bool isSilent() override { return true; }

    std::vector<int> results;
};

} // namespace

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2)
        return 2;
    ResultListener listener;
    {
        TaviSetupDecompressor decompressor;
        decompressor.setListener(&listener);
        decompressor.setSilent(true);
        decompressor.setSetupPath(argv[1]);
        decompressor.start(false);
    }
    if (listener.results.size() != 1)
        return 10 + static_cast<int>(listener.results.size());
    return listener.results.front();
}
