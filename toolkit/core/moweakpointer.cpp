#include "toolkit/core/moweakpointer.h"

#include "toolkit/core/moweakregistry.h"

void MoWeakHandle::release()
{
    if (MoWeakRegistry *registry = MoWeakRegistry::instance())
        registry->releaseHandle(this);
    else if (--count == 0)
        delete this; // orphaned by the registry's teardown
}

MoWeakPointer::MoWeakPointer(MoRttiObject *object)
{
    if (!object)
        return;
    if (MoWeakRegistry *registry = MoWeakRegistry::instance())
        m_handle = registry->handleFor(object);
}

MoWeakPointer::MoWeakPointer(const MoWeakPointer &other)
{
    if (other.isValid())
        take(other.m_handle);
}

MoWeakPointer &MoWeakPointer::operator=(const MoWeakPointer &other)
{
    if (this == &other)
        return *this;
    MoWeakHandle *handle = other.isValid() ? other.m_handle : nullptr;
    if (handle)
        ++handle->count; // before the release, in case both share the handle
    reset();
    m_handle = handle;
    return *this;
}

void MoWeakPointer::reset()
{
    if (MoWeakHandle *handle = m_handle) {
        m_handle = nullptr;
        handle->release();
    }
}

void MoWeakPointer::take(MoWeakHandle *handle)
{
    m_handle = handle;
    ++m_handle->count;
}
