#pragma once

#include "base/moshareddata.h"
#include "base/mopoolallocator.h"

#include <functional>
#include <map>

// Payload of MoMap: a red-black tree whose anchor keeps the root and the leftmost and
// rightmost nodes; nodes in the pool.
template <typename K, typename V>
class MoMapData : public MoSharedData
{
public:
    using Tree = std::map<K, V, std::less<K>, MoPoolAllocator<std::pair<const K, V>>>;

    MoMapData *clone() const override { return new MoMapData(*this); }

    Tree tree;
};

// Copy-on-write ordered map with unique keys (ordered by the key's less-than). Copies
// share the payload, the first write to a shared map clones it; reading never clones.
template <typename K, typename V>
class MoMap
{
public:
    using Data = MoMapData<K, V>;
    using iterator = typename Data::Tree::iterator;
    using const_iterator = typename Data::Tree::const_iterator;
    using key_type = K;
    using mapped_type = V;

    MoMap() : d(new Data) {}

    int size() const { return static_cast<int>(d->tree.size()); }
    int count() const { return size(); }
    bool isEmpty() const { return d->tree.empty(); }
    bool contains(const K &key) const { return d->tree.find(key) != d->tree.end(); }
    V value(const K &key, const V &defaultValue = V()) const
    {
        const auto it = d->tree.find(key);
        return it == d->tree.end() ? defaultValue : it->second;
    }

    // Inserts a default value when the key is missing.
    V &operator[](const K &key) { return d->tree[key]; }
    void insert(const K &key, const V &value) { d->tree.insert_or_assign(key, value); }
    int remove(const K &key) { return static_cast<int>(d->tree.erase(key)); }
    iterator erase(iterator it) { return d->tree.erase(it); }
    void clear() { d->tree.clear(); }

    iterator find(const K &key) { return d->tree.find(key); }
    const_iterator find(const K &key) const { return d->tree.find(key); }
    const_iterator constFind(const K &key) const { return d->tree.find(key); }

    iterator begin() { return d->tree.begin(); }
    iterator end() { return d->tree.end(); }
    const_iterator begin() const { return d->tree.cbegin(); }
    const_iterator end() const { return d->tree.cend(); }
    const_iterator constBegin() const { return d->tree.cbegin(); }
    const_iterator constEnd() const { return d->tree.cend(); }

    void detach() { d.detach(); }
    bool isSharedWith(const MoMap &other) const { return d == other.d; }

private:
    MoSharedDataPointer<Data> d;
};
