#pragma once

#include "base/moglobal.h"

#include <atomic>

// Exit-time destruction list shared by every MoGlobalStatic; the holders are linked
// through themselves, so registering never allocates.
class MoGlobalStaticBase
{
public:
    constexpr explicit MoGlobalStaticBase(void (*destroyFn)(MoGlobalStaticBase *))
        : m_destroyFn(destroyFn)
    {
    }

protected:
    // Registers this holder's destruction with the C runtime's exit handlers, once.
    void registerAtExit();

private:
    static void runLastRegistered();

    void (*m_destroyFn)(MoGlobalStaticBase *);
    MoGlobalStaticBase *m_next = nullptr;
    std::atomic<int> m_registration{0};
};

// Holder of a lazily created singleton, declared at namespace or class scope:
//     static MoGlobalStatic<Registry> s_registry;
//     Registry *r = s_registry.instance();
// The first getter call registers the exit-time destruction; concurrent first calls
// each make a candidate, one is published with a compare-exchange and the others are
// deleted. After exit-time destruction the getter returns null. Holders are constant-
// initialised and never destroyed themselves, so any exit-time code may ask them.
template <typename T>
class MoGlobalStatic : public MoGlobalStaticBase
{
public:
    constexpr MoGlobalStatic() : MoGlobalStaticBase(&destroyHolder) {}
    MoGlobalStatic(const MoGlobalStatic &) = delete;
    MoGlobalStatic &operator=(const MoGlobalStatic &) = delete;

    T *instance()
    {
        registerAtExit();
        if (T *existing = m_instance.load(std::memory_order_acquire))
            return existing;
        if (m_destroyed.load(std::memory_order_acquire))
            return nullptr;
        T *candidate = new T;
        T *expected = nullptr;
        if (m_instance.compare_exchange_strong(expected, candidate, std::memory_order_acq_rel)) {
            return candidate;
        }
        delete candidate;
        return expected;
    }
    T *operator()() { return instance(); }
    T *operator->() { return instance(); }

    bool exists() const { return m_instance.load(std::memory_order_acquire) != nullptr; }
    bool isDestroyed() const { return m_destroyed.load(std::memory_order_acquire); }

    // Deletes the instance; later getters return null.
    void destroy()
    {
        m_destroyed.store(true, std::memory_order_release);
        delete m_instance.exchange(nullptr, std::memory_order_acq_rel);
    }

private:
    static void destroyHolder(MoGlobalStaticBase *holder)
    {
        static_cast<MoGlobalStatic *>(holder)->destroy();
    }

    std::atomic<T *> m_instance{nullptr};
    std::atomic<bool> m_destroyed{false};
};
