#pragma once

#include "base/momap.h"

class MoGraphicsItem;

// Live items by serial id, for lookups that must not hold a pointer across the item's life
// (keyboard shortcuts of a frame window). Made on first use, GUI thread only.
class MoItemIdRegistry
{
public:
    // Null after exit-time teardown.
    static MoItemIdRegistry *instance();

    void add(int id, MoGraphicsItem *item) { m_items.insert(id, item); }
    void remove(int id) { m_items.remove(id); }
    MoGraphicsItem *find(int id) const { return m_items.value(id, nullptr); }

private:
    MoMap<int, MoGraphicsItem *> m_items;
};

// The live item with that serial id, or null.
MoGraphicsItem *itemById(int id);
