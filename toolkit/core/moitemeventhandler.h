#pragma once

#include "base/momap.h"
#include "base/movector.h"
#include "toolkit/core/moeventhandler.h"

#include <cstdint>

class MoGraphicsItem;

// An item's handler: hook lists per event class, then its own event. Items own their
// handler; the item keeps the enabled flag in step with its own enabled state.
class MoItemEventHandler : public MoEventHandler
{
    MO_DECLARE_CLASS(MoItemEventHandler)
    MO_DECLARE_REGISTRAR()

public:
    using Hook = void (*)(MoGraphicsItem *item, MoEvent *event);

    enum Flag : uint16_t {
        TakesBubbled = 0x1,   // events handed up from a descendant
        TakesBroadcast = 0x2, // events handed down from an ancestor
        Enabled = 0x4
    };

    explicit MoItemEventHandler(MoGraphicsItem *item = nullptr) : m_item(item) {}

    MoGraphicsItem *item() const { return m_item; }
    uint16_t flags() const { return m_flags; }
    // Made with both propagation flags off: an item sees only events resolved to itself.
    void setFlag(Flag flag, bool on);
    bool isEnabled() const { return (m_flags & Enabled) != 0; }
    void setEnabled(bool enabled) { setFlag(Enabled, enabled); }

    // Hooks of one event class run in the order added.
    void addEventHook(const MoClassInfo *eventClass, Hook hook);
    // Runs the hooks of the event's own class until one accepts; whether one did. Hooks
    // added meanwhile wait for the next event; a hook that deletes the handler ends the run.
    bool runHooks(MoEvent *event);
    // Hooks, then event; nothing while disabled.
    void handleEvent(MoEvent *event);

private:
    MoGraphicsItem *m_item;
    MoMap<const MoClassInfo *, MoVector<Hook>> m_hooks;
    uint16_t m_flags = Enabled;
};
