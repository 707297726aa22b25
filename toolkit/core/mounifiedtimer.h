#pragma once

#include "base/movector.h"
#include "toolkit/core/moelapsedtimer.h"
#include "toolkit/core/moobject.h"
#include "toolkit/core/mosignal.h"
#include "toolkit/core/motimer.h"
#include "toolkit/core/motrackable.h"

#include <cstdint>

class MoAbstractAnimation;

// Advances every running animation from one millisecond clock on one Win32 timer. Starts
// and stops are batched for 16 ms by a second timer. GUI thread only; made on first use
// and destroyed at exit, stopping what still runs.
class MoUnifiedTimer : public MoObject, public MoTrackable
{
public:
    MoUnifiedTimer();
    ~MoUnifiedTimer() override;

    // Null once destroyed at exit.
    static MoUnifiedTimer *instance();

    void registerAnimation(MoAbstractAnimation *animation, bool topLevel);
    void unregisterAnimation(MoAbstractAnimation *animation);
    // Takes a dying animation off the lists, also while the timer tears down at exit.
    static void animationDestroyed(MoAbstractAnimation *animation);
    // While the animations advance, the signal emitted once they are done with this tick,
    // its connections dropped after it: what they changed can then be shown before the
    // next tick. Null between ticks.
    static MoSignal<> *tickDone();
    int runningCount() const { return m_animations.size(); }
    int queuedCount() const { return m_animationsToStart.size(); }

private:
    void onStartStopTimeout();
    void onAnimationTimeout();
    void restartAnimationTimer();
    void updateAnimationsTime();

    MoTimer m_animationTimer;
    MoTimer m_startStopTimer;
    MoElapsedTimer m_clock;
    int64_t m_lastTick = 0;
    int m_timingInterval = 16;
    int m_currentAnimationIndex = 0;
    bool m_advancing = false;
    MoSignal<> m_tickDone;
    MoVector<MoAbstractAnimation *> m_animations;
    MoVector<MoAbstractAnimation *> m_animationsToStart;
};
