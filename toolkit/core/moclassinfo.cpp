#include "toolkit/core/moclassinfo.h"

#include "base/mempool.h"
#include "toolkit/core/moclassregistry.h"

namespace {
int32_t s_automaticId = 0;
}

MoClassInfo::MoClassInfo(const char *name, int32_t id, MoCreateFunction createFunction,
                         const MoClassInfo *parent, size_t instanceSize)
    : m_name(name)
{
    init(id, createFunction, parent, instanceSize);
}

void MoClassInfo::init(int32_t id, MoCreateFunction createFunction, const MoClassInfo *parent,
                       size_t instanceSize)
{
    if (id == 0)
        id = ++s_automaticId;
    m_parent = parent;
    m_id = id;
    m_create = createFunction;
    m_instanceSize = instanceSize;
    MoClassRegistry *registry = classRegistry();
    if (registry && !registry->containsId(id))
        registry->registerClass(this, m_name, id);
}

MoRttiObject *MoClassInfo::createInstance() const
{
    return m_create ? m_create() : nullptr;
}

bool MoClassInfo::inherits(const MoClassInfo *other) const
{
    if (!other)
        return false;
    for (const MoClassInfo *info = this; info; info = info->m_parent) {
        if (info == other)
            return true;
    }
    return false;
}

void *MoClassInfo::allocate() const
{
    return mp_alloc(m_instanceSize);
}

void MoClassInfo::deallocate(void *memory)
{
    mp_free(memory);
}

int32_t MoClassInfo::lastAutomaticId()
{
    return s_automaticId;
}
