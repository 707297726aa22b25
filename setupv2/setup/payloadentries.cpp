#include "setupv2/setup/payloadentries.h"

#include "setupv2/setup/archiveextract.h"
#include "setupv2/setup/cdiskoutputer.h"
#include "setupv2/setup/cmemoryinstream.h"
#include "setupv2/setup/ioutputer.h"

namespace {

// Takes no entry: only the names pass by, mapped by the writer's own rule.
class TargetLister : public IOutputer
{
public:
    explicit TargetLister(std::vector<std::wstring> &targets) : m_targets(targets) {}

    bool accept(const std::wstring &name) override
    {
        std::wstring relative;
        if (entryTarget(name, &relative) && !relative.empty())
            m_targets.push_back(relative);
        return false;
    }
    bool output(const std::wstring &, bool, const unsigned char *, size_t) override
    {
        return false;
    }
    bool isContinue() override { return true; }
    void onProgress(unsigned, unsigned, const std::wstring &) override {}
    bool beginEntry(const std::wstring &) override { return false; }
    bool appendEntry(const unsigned char *, size_t) override { return false; }
    bool endEntry(bool) override { return false; }

private:
    std::vector<std::wstring> &m_targets;
};

} // namespace

bool listArchiveTargets(const void *data, size_t size, std::vector<std::wstring> &targets)
{
    targets.clear();
    CMemoryInStream stream(data, size);
    TargetLister lister(targets);
    return extract7zArchive(stream.stream(), &lister, nullptr, true);
}
