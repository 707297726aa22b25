#include "toolkit/core/morttiobject.h"

#include "base/mempool.h"
#include "toolkit/core/moclassregistry.h"
#include "toolkit/core/modeferreddeleter.h"
#include "toolkit/core/moweakregistry.h"

const MoClassInfo *MoRttiObject::staticClassInfo()
{
    static const MoClassInfo *s_info = nullptr;
    if (!s_info)
        s_info = new MoClassInfo("MoRttiObject", moClassId("MROT"), &mo_detail::createAsRoot<MoRttiObject>,
                                 nullptr, sizeof(MoRttiObject));
    return s_info;
}

const MoClassInfo *MoRttiObject::classInfo() const
{
    return staticClassInfo();
}

MoRttiObject *MoRttiObject::create()
{
    return mo_detail::createInstance<MoRttiObject>();
}

MoRttiObject::~MoRttiObject()
{
    if (MoWeakRegistry *registry = MoWeakRegistry::instance())
        registry->objectDestroyed(this);
}

bool MoRttiObject::isKindOf(const MoClassInfo *info) const
{
    return classInfo()->inherits(info);
}

bool MoRttiObject::inherits(const MoString &className) const
{
    const MoClassRegistry *registry = classRegistry();
    return registry && isKindOf(registry->findByName(className));
}

void MoRttiObject::deleteLater()
{
    if (MoDeferredDeleter *deleter = MoDeferredDeleter::instance())
        deleter->schedule(this);
}

void *MoRttiObject::operator new(size_t size)
{
    if (void *memory = mp_alloc(size))
        return memory;
    throw std::bad_alloc();
}

void MoRttiObject::operator delete(void *memory)
{
    MoClassInfo::deallocate(memory);
}

bool mo_detail::registerClass(const char *name, int32_t declaredId, const MoClassInfo *(*staticClassInfo)())
{
    const MoString className(name);
    MoClassRegistry *registry = classRegistry();
    if (!registry || registry->containsName(className))
        return true;
    const MoClassInfo *info = staticClassInfo();
    registry->registerClass(info, className, declaredId);
    return true;
}
