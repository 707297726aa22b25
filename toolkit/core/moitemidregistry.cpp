#include "toolkit/core/moitemidregistry.h"

#include "base/moglobalstatic.h"

namespace {
MoGlobalStatic<MoItemIdRegistry> s_registry;
}

MoItemIdRegistry *MoItemIdRegistry::instance()
{
    return s_registry.instance();
}

MoGraphicsItem *itemById(int id)
{
    MoItemIdRegistry *registry = MoItemIdRegistry::instance();
    return registry ? registry->find(id) : nullptr;
}
