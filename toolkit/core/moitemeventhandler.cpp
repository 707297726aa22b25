#include "toolkit/core/moitemeventhandler.h"

#include "toolkit/core/moevent.h"
#include "toolkit/core/moweakpointer.h"

MO_IMPLEMENT_CLASS(MoItemEventHandler, MoEventHandler, moClassId("IEHR"))
MO_IMPLEMENT_REGISTRAR(MoItemEventHandler, moClassId("IEHR"))

void MoItemEventHandler::setFlag(Flag flag, bool on)
{
    m_flags = on ? (m_flags | flag) : (m_flags & ~flag);
}

void MoItemEventHandler::addEventHook(const MoClassInfo *eventClass, Hook hook)
{
    if (eventClass && hook)
        m_hooks[eventClass].append(hook);
}

bool MoItemEventHandler::runHooks(MoEvent *event)
{
    if (m_hooks.isEmpty())
        return false;
    const MoVector<Hook> hooks = m_hooks.value(event->type());
    MoGraphicsItem *item = m_item;
    const MoWeakPointer alive(this);
    for (Hook hook : hooks) {
        hook(item, event);
        if (event->isAccepted() || !alive.isValid())
            break;
    }
    return event->isAccepted();
}

void MoItemEventHandler::handleEvent(MoEvent *event)
{
    if (!isEnabled())
        return;
    const MoWeakPointer alive(this);
    if (!runHooks(event) && alive.isValid())
        this->event(event);
}
