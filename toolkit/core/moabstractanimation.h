#pragma once

#include "toolkit/core/moobject.h"
#include "toolkit/core/morttiobject.h"
#include "toolkit/core/moweakpointer.h"

class MoGraphicsItem;

// A timed change driven by the unified timer: stopped or running, over a duration, bound
// to at most one item, which stops and unbinds it when the item goes away.
class MoAbstractAnimation : public MoObject, public MoRttiObject
{
    MO_DECLARE_ABSTRACT_CLASS(MoAbstractAnimation)

public:
    enum State { Stopped = 0, Paused = 1, Running = 2 };
    enum DeletionPolicy { KeepWhenStopped = 0, DeleteWhenStopped = 1 };

    MoAbstractAnimation() = default;
    ~MoAbstractAnimation() override;

    State state() const { return m_state; }
    // Nothing while running (not even a new policy).
    void start(DeletionPolicy policy = KeepWhenStopped);
    void stop();

    int duration() const { return m_duration; }
    void setDuration(int msecs) { m_duration = msecs; }
    // The duration when that is 0 or less, -1 for endless loops, else duration x loops.
    int totalDuration() const;
    int totalCurrentTime() const { return m_totalCurrentTime; }
    int currentTime() const { return m_currentTime; }
    int currentLoop() const { return m_currentLoop; }
    // Applies the time (clamped to the total duration); stops at the end.
    void setCurrentTime(int msecs);

    // Leaves the previous item and joins the object's animations when it is an item.
    void attachToItem(MoRttiObject *object);
    void detachFromItem();
    MoRttiObject *boundItem() const { return m_boundItem.data(); }

    // Called by the item when it lists or unlists this animation.
    virtual void itemAttached(MoGraphicsItem *item);
    virtual void itemDetached(MoGraphicsItem *item);

protected:
    virtual void updateCurrentTime(int currentTime) = 0;
    virtual void updateState(State newState, State oldState);

private:
    friend class MoUnifiedTimer;

    void setState(State state);

    State m_state = Stopped;
    int m_duration = 0;
    int m_totalCurrentTime = 0;
    int m_currentTime = 0;
    int m_loopCount = 1;
    int m_currentLoop = 0;
    bool m_deleteWhenStopped = false;
    bool m_registered = false;
    MoWeakPointer m_boundItem;
};
