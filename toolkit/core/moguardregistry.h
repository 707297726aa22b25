#pragma once

#include "base/ccriticalsection.h"
#include "base/momap.h"
#include "base/movector.h"

class MoObject;

// Pointer variables that the destruction of the MoObject they hold sets to null.
// Locked: an object may be destroyed on another thread (a worker deleting its timer).
class MoGuardRegistry
{
public:
    // Made by the first MoObject; null after exit-time teardown.
    static MoGuardRegistry *instance();

    void addGuard(MoObject **variable);
    void removeGuard(MoObject **variable);
    void objectDestroyed(const MoObject *object);

private:
    CCriticalSection m_lock;
    // The slots of each object's guarded variables (null entries are free slots).
    MoMap<const MoObject *, MoVector<MoObject **>> m_guards;
};

// A pointer to a MoObject (or subclass) that reads null once that object is destroyed.
template <typename T>
class MoGuardedPointer
{
public:
    explicit MoGuardedPointer(T *object = nullptr) { assign(object); }
    MoGuardedPointer(const MoGuardedPointer &other) { assign(other.data()); }
    ~MoGuardedPointer() { release(); }
    MoGuardedPointer &operator=(const MoGuardedPointer &other)
    {
        if (this != &other) {
            release();
            assign(other.data());
        }
        return *this;
    }
    MoGuardedPointer &operator=(T *object)
    {
        release();
        assign(object);
        return *this;
    }

    T *data() const { return static_cast<T *>(m_object); }
    T *operator->() const { return data(); }
    explicit operator bool() const { return m_object != nullptr; }
    bool isNull() const { return !m_object; }

private:
    void assign(T *object)
    {
        m_object = object;
        if (m_object)
            if (MoGuardRegistry *guards = MoGuardRegistry::instance())
                guards->addGuard(&m_object);
    }
    void release()
    {
        if (m_object)
            if (MoGuardRegistry *guards = MoGuardRegistry::instance())
                guards->removeGuard(&m_object);
        m_object = nullptr;
    }

    MoObject *m_object = nullptr;
};
