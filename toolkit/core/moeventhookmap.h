#pragma once

#include "base/momap.h"
#include "toolkit/core/moclassinfo.h"
#include "toolkit/core/moevent.h"
#include "toolkit/core/moeventhandler.h"
#include "toolkit/core/moweakpointer.h"

// One hook per event class for the scene and view handlers. A hook is a plain function of
// the handler's owner and the event; the key is the event's own class, so a hook never
// sees events of subclasses.
template <typename Owner>
class MoEventHookMap
{
public:
    using Hook = void (*)(Owner *owner, MoEvent *event);

    // Replaces the class's earlier hook; a null hook removes it.
    void set(const MoClassInfo *eventClass, Hook hook)
    {
        if (hook)
            m_hooks.insert(eventClass, hook);
        else
            m_hooks.remove(eventClass);
    }

    // Calls the hook of the event's class; whether the event is accepted afterwards.
    bool run(Owner *owner, MoEvent *event) const
    {
        if (m_hooks.isEmpty())
            return false;
        const Hook hook = m_hooks.value(event->type(), nullptr);
        if (!hook)
            return false;
        hook(owner, event);
        return event->isAccepted();
    }

    // The hook, then, unless it accepted, the handler's own event; whether the event is
    // accepted afterwards. A hook that deleted the owner, and the handler (and this map)
    // with it, ends the delivery.
    bool handle(Owner *owner, MoEvent *event, MoEventHandler *handler) const
    {
        const MoWeakPointer alive(handler);
        if (!run(owner, event) && alive.isValid())
            handler->event(event);
        return event->isAccepted();
    }

private:
    MoMap<const MoClassInfo *, Hook> m_hooks;
};
