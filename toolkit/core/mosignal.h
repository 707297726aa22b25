#pragma once

#include "base/molist.h"
#include "toolkit/core/modelegate.h"

// An ordered list of delegates. The list is copy-on-write: an emission runs over a
// snapshot, so callbacks may connect, disconnect or delete receivers (or the signal)
// without disturbing it. Connections to destroyed receivers are pruned on the next
// connect or emission.
template <typename... Args>
class MoSignal
{
public:
    using Delegate = MoDelegate<Args...>;

    MoSignal() = default;
    ~MoSignal() { disconnectAll(); }
    MoSignal(const MoSignal &) = delete;
    MoSignal &operator=(const MoSignal &) = delete;

    // No check for an equal connection: connecting twice calls twice. The member may
    // belong to a base class of the receiver.
    template <typename Receiver, typename Class>
    void connect(Receiver *receiver, void (Class::*member)(Args...))
    {
        using Member = void (Receiver::*)(Args...);
        pruneDeadConnections();
        m_connections.append(
            Connection(new MoMemberDelegate<Receiver, Args...>(receiver, static_cast<Member>(member))));
    }

    // Removes the receiver's connections and those of destroyed receivers.
    void disconnect(const MoTrackable *receiver)
    {
        removeIf([receiver](const Delegate &d) { return !d.isAlive() || d.receiver() == receiver; });
    }
    void pruneDeadConnections()
    {
        removeIf([](const Delegate &d) { return !d.isAlive(); });
    }
    void disconnectAll() { m_connections.clear(); }

    void emit(Args... args)
    {
        pruneDeadConnections();
        const MoList<Connection> snapshot = m_connections;
        for (const Connection &connection : snapshot)
            connection->invoke(args...);
    }

    int connectionCount() const { return m_connections.size(); }

private:
    // One owned delegate; copying the list (the detach before a change to a shared
    // list) clones the delegates.
    class Connection
    {
    public:
        explicit Connection(Delegate *delegate) : m_delegate(delegate) {}
        Connection(const Connection &other) : m_delegate(other.m_delegate->clone()) {}
        ~Connection() { delete m_delegate; }
        Connection &operator=(const Connection &) = delete;

        const Delegate *operator->() const { return m_delegate; }
        const Delegate &operator*() const { return *m_delegate; }

    private:
        Delegate *m_delegate;
    };

    template <typename Predicate>
    void removeIf(Predicate matches)
    {
        bool any = false;
        for (const Connection &connection : static_cast<const MoList<Connection> &>(m_connections))
            any = any || matches(*connection);
        if (!any)
            return;
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            if (matches(**it))
                it = m_connections.erase(it);
            else
                ++it;
        }
    }

    MoList<Connection> m_connections;
};
