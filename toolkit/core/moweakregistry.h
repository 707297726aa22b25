#pragma once

#include "base/ccriticalsection.h"
#include "base/momap.h"
#include "base/movector.h"

class MoRttiObject;
struct MoWeakHandle;

// The process-wide table of weak handles: one live handle per object that has weak
// pointers, and the dead handles that wait until no weak pointer refers to them.
// Locked: an object may be destroyed on another thread (a worker deleting its timer).
class MoWeakRegistry
{
public:
    // Made at start-up, before any toolkit singleton, so it outlives every object; null
    // after its exit-time teardown.
    static MoWeakRegistry *instance();

    MoWeakRegistry();
    ~MoWeakRegistry();
    MoWeakRegistry(const MoWeakRegistry &) = delete;
    MoWeakRegistry &operator=(const MoWeakRegistry &) = delete;

    // The object's handle with one more reference: the live one, else a recycled dead
    // one, else a new one. Counted under the lock, so no other thread can recycle it.
    MoWeakHandle *handleFor(MoRttiObject *object);
    // Called by every MoRttiObject destructor; false when the object had no handle.
    bool objectDestroyed(const MoRttiObject *object);
    // Drops one reference; a live handle that loses its last one is retired.
    void releaseHandle(MoWeakHandle *handle);
    void sweep();

    int liveCount() const;
    int deadCount() const;
    int sweepThreshold() const;

private:
    void retireHandle(MoWeakHandle *handle);

    mutable CCriticalSection m_lock;
    MoMap<const MoRttiObject *, MoWeakHandle *> m_live;
    MoVector<MoWeakHandle *> m_dead;
    int m_sweepThreshold = 1000;
};
