#include "toolkit/core/mounifiedtimer.h"

#include "base/moglobalstatic.h"
#include "toolkit/core/moabstractanimation.h"

namespace {
MoGlobalStatic<MoUnifiedTimer> s_timer;
// The live timer, also while it tears down at exit (when instance() already reads null).
MoUnifiedTimer *s_current = nullptr;
constexpr int kStartStopDelay = 16;
} // namespace

MoUnifiedTimer::MoUnifiedTimer()
{
    s_current = this;
    m_animationTimer.timeout.connect(this, &MoUnifiedTimer::onAnimationTimeout);
    m_startStopTimer.timeout.connect(this, &MoUnifiedTimer::onStartStopTimeout);
    m_clock.invalidate();
    // Both start at the system's minimum interval; the animation timer keeps it until it
    // is first stopped.
    m_animationTimer.start(0);
    m_startStopTimer.start(0);
}

MoUnifiedTimer::~MoUnifiedTimer()
{
    // Stops what still runs, one at a time off the lists: a stop handler may delete
    // animations further on, which then leave the lists through animationDestroyed.
    while (!m_animations.isEmpty() || !m_animationsToStart.isEmpty()) {
        MoVector<MoAbstractAnimation *> &list = m_animations.isEmpty() ? m_animationsToStart : m_animations;
        MoAbstractAnimation *animation = list.first();
        list.remove(0);
        animation->m_registered = false;
        animation->stop();
    }
    if (s_current == this)
        s_current = nullptr;
}

MoUnifiedTimer *MoUnifiedTimer::instance()
{
    return s_timer.instance();
}

void MoUnifiedTimer::registerAnimation(MoAbstractAnimation *animation, bool topLevel)
{
    if (!topLevel)
        return;
    animation->m_registered = true;
    m_animationsToStart.append(animation);
    if (!m_startStopTimer.isActive())
        m_startStopTimer.start(kStartStopDelay);
}

void MoUnifiedTimer::animationDestroyed(MoAbstractAnimation *animation)
{
    if (s_current)
        s_current->unregisterAnimation(animation);
}

MoSignal<> *MoUnifiedTimer::tickDone()
{
    return s_current && s_current->m_advancing ? &s_current->m_tickDone : nullptr;
}

void MoUnifiedTimer::unregisterAnimation(MoAbstractAnimation *animation)
{
    if (!animation->m_registered)
        return;
    const int index = m_animations.indexOf(animation);
    if (index >= 0) {
        m_animations.remove(index);
        // The update loop's index follows, so the next animation is not skipped.
        if (m_currentAnimationIndex >= index)
            --m_currentAnimationIndex;
        if (m_animations.isEmpty() && !m_startStopTimer.isActive())
            m_startStopTimer.start(kStartStopDelay);
    } else {
        const int queued = m_animationsToStart.indexOf(animation);
        if (queued >= 0)
            m_animationsToStart.remove(queued);
    }
    animation->m_registered = false;
}

void MoUnifiedTimer::onStartStopTimeout()
{
    m_startStopTimer.stop();
    for (MoAbstractAnimation *animation : m_animationsToStart)
        m_animations.append(animation);
    m_animationsToStart.clear();
    if (!m_animations.isEmpty()) {
        restartAnimationTimer();
        if (!m_clock.isValid()) {
            m_lastTick = 0;
            m_clock.start();
        }
    } else {
        m_animationTimer.stop();
        m_clock.invalidate();
    }
}

void MoUnifiedTimer::onAnimationTimeout()
{
    // A tick may run inside another's (a message loop opened by a changed item): the outer
    // one goes on advancing afterwards.
    const bool outerTick = m_advancing;
    m_advancing = true;
    updateAnimationsTime();
    m_advancing = outerTick;
    m_tickDone.emit();
    m_tickDone.disconnectAll();
    restartAnimationTimer();
}

void MoUnifiedTimer::restartAnimationTimer()
{
    if (!m_animationTimer.isActive())
        m_animationTimer.start(m_timingInterval);
}

void MoUnifiedTimer::updateAnimationsTime()
{
    if (!m_clock.isValid())
        return;
    const int64_t now = m_clock.elapsed();
    const int delta = static_cast<int>(static_cast<int32_t>(now - m_lastTick));
    m_lastTick = now;
    if (delta == 0)
        return;
    for (m_currentAnimationIndex = 0; m_currentAnimationIndex < m_animations.size();
         ++m_currentAnimationIndex) {
        MoAbstractAnimation *animation = m_animations.at(m_currentAnimationIndex);
        animation->setCurrentTime(animation->totalCurrentTime() + delta);
    }
    m_currentAnimationIndex = 0;
}
