#pragma once

#include "toolkit/core/moeventhandler.h"
#include "toolkit/core/moeventhookmap.h"

class MoGraphicsView;

// The view's own handler: sees every event of its window first.
class MoViewEventHandler : public MoEventHandler
{
    MO_DECLARE_CLASS(MoViewEventHandler)
    MO_DECLARE_REGISTRAR()

public:
    using Hook = MoEventHookMap<MoGraphicsView>::Hook;

    explicit MoViewEventHandler(MoGraphicsView *view = nullptr) : m_view(view) {}

    MoGraphicsView *view() const { return m_view; }
    // One hook per event class; a later one replaces it.
    void setEventHook(const MoClassInfo *eventClass, Hook hook) { m_hooks.set(eventClass, hook); }
    // Whether the hook of the event's class accepted it.
    bool runHook(MoEvent *event) { return m_hooks.run(m_view, event); }
    // The hook, then, unless it accepted, event; whether the event is accepted.
    bool handleEvent(MoEvent *event) { return m_hooks.handle(m_view, event, this); }

private:
    MoGraphicsView *m_view;
    MoEventHookMap<MoGraphicsView> m_hooks;
};
