#pragma once

#include "toolkit/core/motrackable.h"

// A callback bound to a receiver through its shared block: once the receiver is
// destroyed the block reads null and invoking the delegate does nothing.
template <typename... Args>
class MoDelegate
{
public:
    using Invoker = void (*)(const MoDelegate *, Args...);

    virtual ~MoDelegate() = default;
    MoDelegate(const MoDelegate &) = delete;
    MoDelegate &operator=(const MoDelegate &) = delete;

    virtual MoDelegate *clone() const = 0;
    // The same member bound to another receiver (null: bound to nothing).
    virtual MoDelegate *cloneFor(MoTrackable *receiver) const = 0;
    virtual bool equals(const MoDelegate &other) const = 0;

    void invoke(Args... args) const { m_invoker(this, args...); }
    // The receiver, null once it is destroyed.
    MoTrackable *receiver() const { return m_block.object(); }
    bool isAlive() const { return receiver() != nullptr; }
    Invoker invokerFunction() const { return m_invoker; }

protected:
    MoDelegate(MoTrackableBlock *block, Invoker invoker) : m_block(block), m_invoker(invoker) {}

    MoTrackableBlockRef m_block;
    Invoker m_invoker;
};

// A delegate calling a member function of Receiver, a class derived from MoTrackable
// (not necessarily as its first base: the block's pointer is converted back with static_cast).
template <typename Receiver, typename... Args>
class MoMemberDelegate : public MoDelegate<Args...>
{
public:
    using Base = MoDelegate<Args...>;
    using Member = void (Receiver::*)(Args...);

    MoMemberDelegate(Receiver *receiver, Member member)
        : MoMemberDelegate(receiver ? static_cast<MoTrackable *>(receiver)->trackableBlock() : nullptr, member)
    {
    }

    Base *clone() const override { return new MoMemberDelegate(this->m_block.block(), m_member); }
    Base *cloneFor(MoTrackable *receiver) const override
    {
        return new MoMemberDelegate(receiver ? static_cast<Receiver *>(receiver) : nullptr, m_member);
    }
    bool equals(const Base &other) const override
    {
        if (other.invokerFunction() != &invoke) // another receiver class or signature
            return false;
        const auto &that = static_cast<const MoMemberDelegate &>(other);
        return this->m_block.block() == that.m_block.block() && m_member == that.m_member;
    }

    Receiver *receiverObject() const
    {
        MoTrackable *trackable = this->m_block.object();
        return trackable ? static_cast<Receiver *>(trackable) : nullptr;
    }

private:
    MoMemberDelegate(MoTrackableBlock *block, Member member) : Base(block, &invoke), m_member(member) {}

    static void invoke(const Base *delegate, Args... args)
    {
        const auto *self = static_cast<const MoMemberDelegate *>(delegate);
        if (Receiver *receiver = self->receiverObject())
            (receiver->*(self->m_member))(args...);
    }

    Member m_member;
};
