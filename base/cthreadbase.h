#pragma once

#include "base/chandle.h"

#include <windows.h>

#include <atomic>

// Worker thread base: derive, implement execute(), start() it, stop() joins it.
// A derived class whose body uses its own members must call stop() first in its own
// destructor, so the thread has ended before those members are destroyed; the base
// destructor joins again only as the last guard.
class CThreadBase
{
public:
    CThreadBase();
    virtual ~CThreadBase();
    CThreadBase(const CThreadBase &) = delete;
    CThreadBase &operator=(const CThreadBase &) = delete;

    virtual void execute() = 0;

    bool start(int param = 0, bool suspended = false);
    void wait();
    void stop();

    bool isStopping() const { return m_stop.load(std::memory_order_acquire); }
    bool isRunning() const;
    int startParam() const { return m_param; }
    void setResumeOnWait(bool resume) { m_resumeOnWait = resume; }

private:
    static unsigned __stdcall threadProc(void *arg);

    CHandle m_thread;
    std::atomic<bool> m_stop{false};
    unsigned m_threadId = 0;
    CThreadBase *m_self = nullptr;
    int m_param = 0;
    bool m_resumeOnWait = false;
};
