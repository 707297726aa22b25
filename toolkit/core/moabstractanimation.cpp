#include "toolkit/core/moabstractanimation.h"

#include "toolkit/core/moguardregistry.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mounifiedtimer.h"

#include <algorithm>

MO_IMPLEMENT_ABSTRACT_CLASS(MoAbstractAnimation, MoRttiObject, moClassId("AANN"))

MoAbstractAnimation::~MoAbstractAnimation()
{
    if (m_registered)
        MoUnifiedTimer::animationDestroyed(this);
    detachFromItem();
}

void MoAbstractAnimation::start(DeletionPolicy policy)
{
    if (m_state == Running)
        return;
    m_deleteWhenStopped = policy == DeleteWhenStopped;
    setState(Running);
}

void MoAbstractAnimation::stop()
{
    setState(Stopped);
}

int MoAbstractAnimation::totalDuration() const
{
    if (m_duration <= 0)
        return m_duration;
    if (m_loopCount < 0)
        return -1;
    return m_duration * m_loopCount;
}

void MoAbstractAnimation::setCurrentTime(int msecs)
{
    msecs = std::max(msecs, 0);
    const int total = totalDuration();
    if (total != -1)
        msecs = std::min(msecs, total);
    m_totalCurrentTime = msecs;
    m_currentLoop = m_duration <= 0 ? 0 : msecs / m_duration;
    if (m_currentLoop == m_loopCount) {
        m_currentTime = std::max(m_duration, 0);
        m_currentLoop = std::max(m_loopCount - 1, 0);
    } else {
        m_currentTime = m_duration <= 0 ? msecs : msecs % m_duration;
    }
    updateCurrentTime(m_currentTime);
    if (m_totalCurrentTime == total)
        stop();
}

void MoAbstractAnimation::attachToItem(MoRttiObject *object)
{
    if (object == m_boundItem.data())
        return;
    if (MoGraphicsItem *old = moCast<MoGraphicsItem>(m_boundItem.data()))
        old->detachAnimation(this);
    m_boundItem = MoWeakPointer(object);
    if (MoGraphicsItem *item = moCast<MoGraphicsItem>(object))
        item->attachAnimation(this);
}

void MoAbstractAnimation::detachFromItem()
{
    if (MoGraphicsItem *item = moCast<MoGraphicsItem>(m_boundItem.data()))
        item->detachAnimation(this);
    m_boundItem = MoWeakPointer();
}

void MoAbstractAnimation::itemAttached(MoGraphicsItem *item)
{
    m_boundItem = MoWeakPointer(item);
}

void MoAbstractAnimation::itemDetached(MoGraphicsItem *) {}

void MoAbstractAnimation::updateState(State, State) {}

void MoAbstractAnimation::setState(State state)
{
    if (state == m_state || m_loopCount == 0)
        return;
    const State old = m_state;
    if (old == Stopped && state == Running) {
        m_totalCurrentTime = 0;
        m_currentTime = 0;
    }
    m_state = state;
    // What follows may destroy this animation.
    const MoGuardedPointer<MoAbstractAnimation> self(this);
    if (MoUnifiedTimer *timer = MoUnifiedTimer::instance()) {
        if (old == Running)
            timer->unregisterAnimation(this);
        else if (state == Running)
            timer->registerAnimation(this, true);
    }
    updateState(state, old);
    if (self.isNull() || m_state != state)
        return;
    if (state == Stopped && m_deleteWhenStopped)
        deleteLater();
    else if (state == Running && old == Stopped)
        setCurrentTime(m_totalCurrentTime);
}
