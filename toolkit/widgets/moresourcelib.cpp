#include "toolkit/widgets/moresourcelib.h"

#include "base/moglobalstatic.h"
#include "toolkit/widgets/moguiresourcepack.h"
#include "toolkit/widgets/moresourcemappingdll.h"
#include "toolkit/widgets/moresourcemappingfile.h"

#include <atomic>

namespace {
MoGlobalStatic<MoResourceLib> s_resourceLib;
std::atomic<bool> s_toolkitPackRegistered{false};
} // namespace

MO_IMPLEMENT_CLASS(MoResourceLib, MoRttiObject, moClassId("RLIB"))

MoResourceLib::MoResourceLib()
{
    registerMapping(MoString(L"dll"), MoResourceMappingDLL::staticClassInfo());
    registerMapping(MoString(L"file"), MoResourceMappingFile::staticClassInfo());
}

MoResourceLib::~MoResourceLib()
{
    for (const auto &entry : static_cast<const MoMap<MoString, MoResourceMapping *> &>(m_mappings))
        delete entry.second;
}

MoResourceLib *MoResourceLib::instance()
{
    return s_resourceLib.instance();
}

bool MoResourceLib::registerMapping(const MoString &scheme, const MoClassInfo *info)
{
    if (m_mappings.contains(scheme) || !info || !info->inherits(MoResourceMapping::staticClassInfo()))
        return false;
    MoResourceMapping *mapping = moCast<MoResourceMapping>(info->createInstance());
    if (!mapping)
        return false;
    m_mappings.insert(scheme, mapping);
    return true;
}

MoResourceMapping *MoResourceLib::mapping(const MoString &scheme) const
{
    return m_mappings.value(scheme, nullptr);
}

MoByteArray MoResourceLib::read(const MoUrl &url) const
{
    const MoResourceMapping *found = mapping(url.scheme());
    return found ? found->read(url) : MoByteArray();
}

bool registerResourcePack(int count, const char *const *names, const unsigned char *data, size_t dataSize,
                          const int *sizes)
{
    MoResourceLib *lib = MoResourceLib::instance();
    if (!lib)
        return false;
    const MoString scheme(L"dll");
    if (!lib->mapping(scheme))
        lib->registerMapping(scheme, MoResourceMappingDLL::staticClassInfo());
    MoResourceMappingDLL *packs = moCast<MoResourceMappingDLL>(lib->mapping(scheme));
    return !packs || packs->addResources(count, names, data, dataSize, sizes);
}

void registerToolkitResourcePack()
{
    if (!s_toolkitPackRegistered.exchange(true))
        registerResourcePack(kGuiPackCount, kGuiPackNames, kGuiPackData, kGuiPackDataSize, kGuiPackSizes);
}

MoByteArray loadResourceData(const MoUrl &url)
{
    registerToolkitResourcePack();
    const MoResourceLib *lib = MoResourceLib::instance();
    return lib ? lib->read(url) : MoByteArray();
}
