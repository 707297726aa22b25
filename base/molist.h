#pragma once

#include "base/moshareddata.h"
#include "base/mopoolallocator.h"

#include <algorithm>
#include <list>

// Payload of MoList: a circular doubly linked list through its anchor, nodes in the pool.
template <typename T>
class MoListData : public MoSharedData
{
public:
    using Nodes = std::list<T, MoPoolAllocator<T>>;

    MoListData *clone() const override { return new MoListData(*this); }

    Nodes nodes;
};

// Copy-on-write doubly linked list: copies share the payload, the first write to a
// shared list clones it. Reading never clones.
template <typename T>
class MoList
{
public:
    using Data = MoListData<T>;
    using iterator = typename Data::Nodes::iterator;
    using const_iterator = typename Data::Nodes::const_iterator;
    using value_type = T;

    MoList() : d(new Data) {}

    int size() const { return static_cast<int>(d->nodes.size()); }
    int count() const { return size(); }
    bool isEmpty() const { return d->nodes.empty(); }
    bool contains(const T &value) const
    {
        return std::find(d->nodes.begin(), d->nodes.end(), value) != d->nodes.end();
    }
    const T &first() const { return d->nodes.front(); }
    const T &last() const { return d->nodes.back(); }

    void append(const T &value) { d->nodes.push_back(value); }
    void prepend(const T &value) { d->nodes.push_front(value); }
    void removeFirst() { d->nodes.pop_front(); }
    void removeLast() { d->nodes.pop_back(); }
    // Unlinks every node equal to value; the rest keep their order.
    bool removeAll(const T &value)
    {
        d->nodes.remove(value);
        return true;
    }
    iterator erase(iterator it) { return d->nodes.erase(it); }
    void clear() { d->nodes.clear(); }

    iterator begin() { return d->nodes.begin(); }
    iterator end() { return d->nodes.end(); }
    const_iterator begin() const { return d->nodes.cbegin(); }
    const_iterator end() const { return d->nodes.cend(); }
    const_iterator constBegin() const { return d->nodes.cbegin(); }
    const_iterator constEnd() const { return d->nodes.cend(); }

    void detach() { d.detach(); }
    bool isSharedWith(const MoList &other) const { return d == other.d; }

private:
    MoSharedDataPointer<Data> d;
};
