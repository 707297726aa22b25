#pragma once

#include "base/movector.h"
#include "toolkit/core/motimer.h"
#include "toolkit/core/motrackable.h"
#include "toolkit/core/moweakpointer.h"

class MoRttiObject;

// Deletes objects from a timer event instead of inside their own handlers.
class MoDeferredDeleter : public MoTrackable
{
public:
    // Made by initObjectServices; null after exit-time teardown.
    static MoDeferredDeleter *instance();

    MoDeferredDeleter();
    ~MoDeferredDeleter() override;

    // Scheduling twice deletes once; an object destroyed meanwhile is skipped.
    void schedule(MoRttiObject *object);
    // Deletes what was pending when it began; objects scheduled meanwhile wait for the next tick.
    void flush();
    void flushAll();

    int pendingCount() const { return m_pending.size(); }
    const MoTimer &timer() const { return m_timer; }

private:
    MoVector<MoWeakPointer> m_pending;
    MoTimer m_timer;
};

// Start-up of the weak registry and the deferred deleter (the application's constructor).
void initObjectServices();
// Carries out every pending deferred deletion (the application's destructor).
void flushDeferredDeletes();
