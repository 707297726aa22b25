#include "toolkit/core/moclassregistry.h"

#include "base/moglobalstatic.h"

namespace {
MoGlobalStatic<MoClassRegistry> s_registry;
}

MoClassRegistry *MoClassRegistry::instance()
{
    return s_registry.instance();
}

const MoClassInfo *MoClassRegistry::findByName(const MoString &name) const
{
    return m_byName.value(name, nullptr);
}

bool MoClassRegistry::containsName(const MoString &name) const
{
    return m_byName.contains(name);
}

bool MoClassRegistry::containsId(int32_t id) const
{
    return m_byId.contains(id);
}

void MoClassRegistry::registerClass(const MoClassInfo *info, const MoString &name, int32_t id)
{
    if (m_byName.contains(name) || m_byId.contains(id))
        return;
    m_byName.insert(name, info);
    m_byId.insert(id, info);
}
