#pragma once

//
// Not part of the item's public interface: the scene keeps its bookkeeping in the item
// through these accessors (and tests that stand in for a scene read it here).
//

#include "toolkit/core/mographicsitem.h"

class MoGraphicsSceneInterface;

class MoGraphicsItemPrivate
{
public:
    static void setScene(MoGraphicsItem *item, MoGraphicsSceneInterface *scene) { item->m_scene = scene; }
    static void setSiblingIndex(MoGraphicsItem *item, int index) { item->m_siblingIndex = index; }

    // Private state bits (MoGraphicsItem::StateFlag).
    static unsigned int stateFlags(const MoGraphicsItem *item) { return item->m_state; }
    static bool testState(const MoGraphicsItem *item, unsigned int bits) { return (item->m_state & bits) != 0; }
    static void setStateFlag(MoGraphicsItem *item, unsigned int bits, bool on)
    {
        item->m_state = on ? (item->m_state | bits) : (item->m_state & ~bits);
    }
};
