#pragma once

#include "toolkit/core/morttiobject.h"

#include <cstdint>

// Every event class has an automatically numbered record, a create function and a
// start-up registrar.
#define MO_DECLARE_EVENT(Class)                                                                      \
    MO_DECLARE_CLASS(Class)                                                                          \
    MO_DECLARE_REGISTRAR()

#define MO_IMPLEMENT_EVENT(Class, Parent)                                                            \
    MO_IMPLEMENT_CLASS(Class, Parent, 0)                                                             \
    MO_IMPLEMENT_REGISTRAR(Class, 0)

// Root of everything the toolkit reacts to. Handlers and signal tables key on the
// event's record (type), tested with isKindOf or moCast.
class MoEvent : public MoRttiObject
{
    MO_DECLARE_CLASS(MoEvent)

public:
    enum Flag : uint32_t {
        Accepted = 0x1, // an item or handler took the event: delivery stops
        Broadcast = 0x2 // the event goes down to the children instead of up to the parents
    };

    MoEvent() = default;

    // The event's record, the same as classInfo.
    virtual const MoClassInfo *type() const { return classInfo(); }

    uint32_t flags() const { return m_flags; }
    void setFlags(uint32_t flags) { m_flags = flags; }
    bool isAccepted() const { return (m_flags & Accepted) != 0; }
    void setAccepted(bool accepted) { setFlag(Accepted, accepted); }
    bool isBroadcast() const { return (m_flags & Broadcast) != 0; }
    void setBroadcast(bool broadcast) { setFlag(Broadcast, broadcast); }

private:
    void setFlag(uint32_t bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }

    uint32_t m_flags = 0;
};
