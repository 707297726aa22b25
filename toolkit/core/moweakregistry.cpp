#include "toolkit/core/moweakregistry.h"

#include "toolkit/core/moweakpointer.h"

namespace {

const int kMinimumSweepThreshold = 1000;
MoWeakRegistry *s_instance = nullptr;

// Built during static initialisation at the latest: its exit-time teardown then runs
// after that of every singleton made later, the path aliases made before the weak
// pointers' first use included.
const bool s_madeAtStartup = MoWeakRegistry::instance() != nullptr;

} // namespace

MoWeakRegistry *MoWeakRegistry::instance()
{
    static MoWeakRegistry registry;
    return s_instance;
}

MoWeakRegistry::MoWeakRegistry()
{
    s_instance = this;
}

MoWeakRegistry::~MoWeakRegistry()
{
    s_instance = nullptr;
    // Handles still referenced by a weak pointer are left to it: its release frees them.
    for (const auto &entry : m_live) {
        entry.second->object = nullptr;
        if (entry.second->count == 0)
            delete entry.second;
    }
    for (MoWeakHandle *handle : m_dead) {
        handle->object = nullptr;
        if (handle->count == 0)
            delete handle;
    }
}

MoWeakHandle *MoWeakRegistry::handleFor(MoRttiObject *object)
{
    CCriticalSectionLocker locker(m_lock);
    const auto it = m_live.constFind(object);
    if (it != m_live.constEnd()) {
        ++it->second->count;
        return it->second;
    }
    MoWeakHandle *handle = nullptr;
    for (int i = m_dead.size() - 1; i >= 0; --i) {
        if (m_dead.at(i)->count == 0) {
            handle = m_dead.at(i);
            m_dead.remove(i);
            break;
        }
    }
    if (!handle)
        handle = new MoWeakHandle;
    handle->object = object;
    handle->count = 1;
    m_live.insert(object, handle);
    return handle;
}

bool MoWeakRegistry::objectDestroyed(const MoRttiObject *object)
{
    CCriticalSectionLocker locker(m_lock);
    const auto it = m_live.find(object);
    if (it == m_live.end())
        return false;
    MoWeakHandle *handle = it->second;
    m_live.erase(it);
    retireHandle(handle);
    return true;
}

void MoWeakRegistry::releaseHandle(MoWeakHandle *handle)
{
    CCriticalSectionLocker locker(m_lock);
    if (--handle->count > 0)
        return;
    if (MoRttiObject *object = handle->object)
        objectDestroyed(object);
}

void MoWeakRegistry::retireHandle(MoWeakHandle *handle)
{
    handle->object = nullptr;
    m_dead.append(handle);
    sweep();
}

void MoWeakRegistry::sweep()
{
    CCriticalSectionLocker locker(m_lock);
    if (m_dead.size() <= m_sweepThreshold)
        return;
    bool freed = false;
    for (int i = m_dead.size() - 1; i >= 0; --i) {
        if (m_dead.at(i)->count == 0) {
            delete m_dead.at(i);
            m_dead.remove(i);
            freed = true;
        }
    }
    if (freed)
        m_sweepThreshold = m_dead.size() > kMinimumSweepThreshold ? m_dead.size() : kMinimumSweepThreshold;
    else
        m_sweepThreshold *= 2;
}

int MoWeakRegistry::liveCount() const
{
    CCriticalSectionLocker locker(m_lock);
    return m_live.size();
}

int MoWeakRegistry::deadCount() const
{
    CCriticalSectionLocker locker(m_lock);
    return m_dead.size();
}

int MoWeakRegistry::sweepThreshold() const
{
    CCriticalSectionLocker locker(m_lock);
    return m_sweepThreshold;
}
