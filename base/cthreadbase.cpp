#include "base/cthreadbase.h"

#include <process.h>

CThreadBase::CThreadBase() = default;

CThreadBase::~CThreadBase()
{
    stop();
}

bool CThreadBase::start(int param, bool suspended)
{
    m_param = param;
    m_self = this;
    unsigned id = 0;
    const uintptr_t h = _beginthreadex(nullptr, 0, &CThreadBase::threadProc, &m_self,
                                       suspended ? CREATE_SUSPENDED : 0, &id);
    if (!h)
        return false;
    m_thread.reset(reinterpret_cast<HANDLE>(h));
    m_threadId = id;
    return true;
}

void CThreadBase::wait()
{
    if (!m_thread)
        return;
    if (m_resumeOnWait)
        ResumeThread(m_thread.get());
    WaitForSingleObject(m_thread.get(), INFINITE);
}

void CThreadBase::stop()
{
    if (m_thread) {
        m_stop.store(true, std::memory_order_release);
        wait();
    }
    m_thread.reset();
    m_threadId = 0;
    m_stop.store(false, std::memory_order_release);
}

bool CThreadBase::isRunning() const
{
    return m_thread && WaitForSingleObject(m_thread.get(), 0) == WAIT_TIMEOUT;
}

unsigned __stdcall CThreadBase::threadProc(void *arg)
{
    CThreadBase *const *self = static_cast<CThreadBase *const *>(arg);
    if (!self || !*self)
        return static_cast<unsigned>(-1);
    (*self)->execute();
    return 0;
}
