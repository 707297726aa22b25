#pragma once

#include "toolkit/core/moeventhandler.h"
#include "toolkit/core/moeventhookmap.h"

class MoGraphicsScene;

// The scene's own handler: sees what the view's handler let through, before any item.
class MoSceneEventHandler : public MoEventHandler
{
    MO_DECLARE_CLASS(MoSceneEventHandler)
    MO_DECLARE_REGISTRAR()

public:
    using Hook = MoEventHookMap<MoGraphicsScene>::Hook;

    explicit MoSceneEventHandler(MoGraphicsScene *scene = nullptr) : m_scene(scene) {}

    MoGraphicsScene *scene() const { return m_scene; }
    // One hook per event class; a later one replaces it.
    void setEventHook(const MoClassInfo *eventClass, Hook hook) { m_hooks.set(eventClass, hook); }
    // Whether the hook of the event's class accepted it.
    bool runHook(MoEvent *event) { return m_hooks.run(m_scene, event); }
    // The hook, then, unless it accepted, event; whether the event is accepted.
    bool handleEvent(MoEvent *event) { return m_hooks.handle(m_scene, event, this); }

private:
    MoGraphicsScene *m_scene;
    MoEventHookMap<MoGraphicsScene> m_hooks;
};
