#pragma once

#include "base/movariant.h"
#include "base/movector.h"

class MoGraphicsItem;

// Watches items for geometry, visibility, destruction and position changes. The item
// and the listener keep each other's registration: watch/unwatch go through the item,
// which calls the watched/unwatched hooks, and a listener that dies first leaves every
// item it still watches (quietly: its hooks are gone by then).
class MoItemChangeListener
{
public:
    enum ChangeMask {
        GeometryChange = 0x1,
        VisibilityChange = 0x4,
        Destroyed = 0x10,
        PositionChange = 0x20
    };

    MoItemChangeListener() = default;
    virtual ~MoItemChangeListener();
    MoItemChangeListener(const MoItemChangeListener &) = delete;
    MoItemChangeListener &operator=(const MoItemChangeListener &) = delete;

    virtual void itemChanged(unsigned int change, MoGraphicsItem *item, const MoVariant &newValue,
                             const MoVariant &oldValue) = 0;
    virtual void watched(MoGraphicsItem *item) = 0;
    virtual void unwatched(MoGraphicsItem *item) = 0;

    unsigned int listenMask() const { return m_listenMask; }
    void setListenFlag(unsigned int bits, bool on);

    void watch(MoGraphicsItem *item);
    void unwatch(MoGraphicsItem *item);
    void unwatchAll();
    const MoVector<MoGraphicsItem *> &watchedItems() const { return m_watched; }

private:
    unsigned int m_listenMask = 0;
    MoVector<MoGraphicsItem *> m_watched;
};
