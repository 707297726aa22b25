#include "toolkit/core/moguardregistry.h"

#include "base/moglobalstatic.h"

namespace {
MoGlobalStatic<MoGuardRegistry> s_guards;
}

MoGuardRegistry *MoGuardRegistry::instance()
{
    return s_guards.instance();
}

void MoGuardRegistry::addGuard(MoObject **variable)
{
    CCriticalSectionLocker locker(m_lock);
    MoVector<MoObject **> &slots = m_guards[*variable];
    const int freeSlot = slots.indexOf(nullptr);
    if (freeSlot >= 0)
        slots[freeSlot] = variable;
    else
        slots.append(variable);
}

void MoGuardRegistry::removeGuard(MoObject **variable)
{
    CCriticalSectionLocker locker(m_lock);
    const auto it = m_guards.find(*variable);
    if (it == m_guards.end())
        return;
    const int index = it->second.indexOf(variable);
    if (index >= 0)
        it->second[index] = nullptr;
}

void MoGuardRegistry::objectDestroyed(const MoObject *object)
{
    CCriticalSectionLocker locker(m_lock);
    const auto it = m_guards.find(object);
    if (it == m_guards.end())
        return;
    for (MoObject **variable : it->second) {
        if (variable)
            *variable = nullptr;
    }
    m_guards.erase(it);
}
