#pragma once

#include <atomic>

class MoRttiObject;

// Shared record of one object's weak pointers; its object reads null once the object
// is destroyed. Owned by the weak registry while it holds it. Weak pointers of one
// object may live on two threads, so both fields are atomic; the registry decides under
// its lock what happens to a handle whose count reaches 0.
struct MoWeakHandle
{
    std::atomic<MoRttiObject *> object{nullptr};
    std::atomic<int> count{0};

    // Drops one reference; the registry takes back (or frees) a handle nobody refers to.
    void release();
};

// Weak reference to a MoRttiObject: reads null after the object's destruction.
class MoWeakPointer
{
public:
    MoWeakPointer() = default;
    MoWeakPointer(MoRttiObject *object);
    MoWeakPointer(const MoWeakPointer &other);
    ~MoWeakPointer() { reset(); }
    MoWeakPointer &operator=(const MoWeakPointer &other);

    void reset();
    bool isValid() const { return m_handle && m_handle->object; }
    MoRttiObject *data() const { return m_handle ? m_handle->object.load() : nullptr; }

private:
    void take(MoWeakHandle *handle);

    MoWeakHandle *m_handle = nullptr;
};
