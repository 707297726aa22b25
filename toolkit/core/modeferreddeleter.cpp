#include "toolkit/core/modeferreddeleter.h"

#include "base/moglobalstatic.h"
#include "toolkit/core/morttiobject.h"
#include "toolkit/core/moweakregistry.h"

namespace {
MoGlobalStatic<MoDeferredDeleter> s_deleter;
const int kFlushInterval = 16;
} // namespace

MoDeferredDeleter *MoDeferredDeleter::instance()
{
    return s_deleter.instance();
}

MoDeferredDeleter::MoDeferredDeleter()
{
    m_timer.timeout.connect(this, &MoDeferredDeleter::flush);
    m_timer.start(0);
}

MoDeferredDeleter::~MoDeferredDeleter()
{
    if (!m_pending.isEmpty())
        flush();
    m_timer.timeout.disconnectAll();
    m_timer.stop();
}

void MoDeferredDeleter::schedule(MoRttiObject *object)
{
    m_pending.append(MoWeakPointer(object));
    if (!m_timer.isActive())
        m_timer.start(kFlushInterval);
}

void MoDeferredDeleter::flush()
{
    const MoVector<MoWeakPointer> batch = m_pending;
    m_pending = MoVector<MoWeakPointer>();
    for (const MoWeakPointer &entry : batch) {
        // A second entry for an object deleted by the first reads null here.
        if (MoRttiObject *object = entry.data())
            delete object;
    }
    if (m_pending.isEmpty())
        m_timer.stop();
}

void MoDeferredDeleter::flushAll()
{
    m_timer.stop();
    while (!m_pending.isEmpty())
        flush();
}

void initObjectServices()
{
    MoWeakRegistry::instance();
    MoDeferredDeleter::instance();
}

void flushDeferredDeletes()
{
    if (MoDeferredDeleter *deleter = MoDeferredDeleter::instance())
        deleter->flushAll();
}
