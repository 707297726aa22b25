#include "base/moglobalstatic.h"

#include <cstdlib>
#include <mutex>

namespace {

std::mutex g_exitListLock;
MoGlobalStaticBase *g_exitList = nullptr;

} // namespace

// Each registration pushes the holder and adds one exit handler under the same lock.
// The C runtime runs exit handlers in reverse order of registration and each pops the
// most recent holder, so every handler destroys exactly the holder registered with it,
// interleaved correctly with the destructors of other static objects.
void MoGlobalStaticBase::registerAtExit()
{
    if (m_registration.load(std::memory_order_acquire) == 2)
        return;
    int expected = 0;
    if (!m_registration.compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
        return;
    {
        std::lock_guard<std::mutex> locker(g_exitListLock);
        m_next = g_exitList;
        g_exitList = this;
        std::atexit(&MoGlobalStaticBase::runLastRegistered);
    }
    m_registration.store(2, std::memory_order_release);
}

void MoGlobalStaticBase::runLastRegistered()
{
    MoGlobalStaticBase *holder;
    {
        std::lock_guard<std::mutex> locker(g_exitListLock);
        holder = g_exitList;
        if (!holder)
            return;
        g_exitList = holder->m_next;
    }
    holder->m_destroyFn(holder);
}
