#pragma once

#include "base/movector.h"

class MoGraphicsItem;
class MoGraphicsScene;

// Watches scenes for items being added, removed, or becoming or ceasing to be top-level.
// Each change code may have a plain hook function besides sceneChanged. The scene and the
// listener keep each other's registration; a listener that dies first leaves every scene
// it still watches.
class MoSceneChangeListener
{
public:
    enum Change {
        AboutToAddItem = 0,
        ItemAdded = 1,
        AboutToRemoveItem = 2,
        ItemRemoved = 3,
        BecameTopLevel = 4,
        LeftTopLevel = 5,
        HookCount = 13
    };
    using Hook = void (*)(MoGraphicsScene *scene, MoGraphicsItem *item);

    MoSceneChangeListener() = default;
    virtual ~MoSceneChangeListener();
    MoSceneChangeListener(const MoSceneChangeListener &) = delete;
    MoSceneChangeListener &operator=(const MoSceneChangeListener &) = delete;

    virtual void watched(MoGraphicsScene *scene) = 0;
    virtual void unwatched(MoGraphicsScene *scene) = 0;
    virtual void sceneChanged(Change change, MoGraphicsScene *scene, MoGraphicsItem *item) = 0;

    void setHook(Change change, Hook hook);
    void watch(MoGraphicsScene *scene);
    void unwatch(MoGraphicsScene *scene);
    void unwatchAll();
    void notify(Change change, MoGraphicsScene *scene, MoGraphicsItem *item);
    const MoVector<MoGraphicsScene *> &watchedScenes() const { return m_scenes; }

private:
    Hook m_hooks[HookCount] = {};
    MoVector<MoGraphicsScene *> m_scenes;
};
