#include "toolkit/core/moscenechangelistener.h"

#include "toolkit/core/mographicsscene.h"

MoSceneChangeListener::~MoSceneChangeListener()
{
    for (MoGraphicsScene *scene : static_cast<const MoVector<MoGraphicsScene *> &>(m_scenes))
        scene->dropListener(this);
}

void MoSceneChangeListener::setHook(Change change, Hook hook)
{
    if (change >= 0 && change < HookCount)
        m_hooks[change] = hook;
}

void MoSceneChangeListener::watch(MoGraphicsScene *scene)
{
    if (!scene || m_scenes.contains(scene))
        return;
    scene->addListener(this);
    m_scenes.append(scene);
}

void MoSceneChangeListener::unwatch(MoGraphicsScene *scene)
{
    const int index = m_scenes.indexOf(scene);
    if (index < 0)
        return;
    m_scenes.remove(index);
    scene->removeListener(this);
}

void MoSceneChangeListener::unwatchAll()
{
    const MoVector<MoGraphicsScene *> snapshot = m_scenes;
    for (MoGraphicsScene *scene : snapshot)
        unwatch(scene);
}

void MoSceneChangeListener::notify(Change change, MoGraphicsScene *scene, MoGraphicsItem *item)
{
    if (change >= 0 && change < HookCount && m_hooks[change])
        m_hooks[change](scene, item);
    sceneChanged(change, scene, item);
}
