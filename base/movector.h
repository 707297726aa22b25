#pragma once

#include "base/moshareddata.h"
#include "base/mopoolallocator.h"

#include <algorithm>
#include <vector>

// Payload of MoVector: begin, end and capacity-end of an array in the pool.
template <typename T>
class MoVectorData : public MoSharedData
{
public:
    using Array = std::vector<T, MoPoolAllocator<T>>;

    MoVectorData *clone() const override { return new MoVectorData(*this); }

    Array items;
};

// Copy-on-write growable array: copies share the payload, the first write to a shared
// vector clones it. Appending one by one grows the capacity 1, 2, 4, 8, ...
template <typename T>
class MoVector
{
public:
    using Data = MoVectorData<T>;
    using iterator = typename Data::Array::iterator;
    using const_iterator = typename Data::Array::const_iterator;
    using value_type = T;

    MoVector() : d(new Data) {}

    int size() const { return static_cast<int>(d->items.size()); }
    int count() const { return size(); }
    int capacity() const { return static_cast<int>(d->items.capacity()); }
    bool isEmpty() const { return d->items.empty(); }

    const T &at(int i) const { return d->items[static_cast<size_t>(i)]; }
    const T &operator[](int i) const { return at(i); }
    T &operator[](int i) { return d->items[static_cast<size_t>(i)]; }
    const T &first() const { return d->items.front(); }
    const T &last() const { return d->items.back(); }
    const T *constData() const { return d->items.data(); }
    T value(int i, const T &defaultValue = T()) const
    {
        return i >= 0 && i < size() ? at(i) : defaultValue;
    }
    int indexOf(const T &value, int from = 0) const
    {
        for (int i = std::max(from, 0); i < size(); ++i) {
            if (at(i) == value)
                return i;
        }
        return -1;
    }
    bool contains(const T &value) const { return indexOf(value) != -1; }

    void append(const T &value) { d->items.push_back(value); }
    void push_back(const T &value) { append(value); }
    void prepend(const T &value) { insert(0, value); }
    void insert(int i, const T &value) { d->items.insert(d->items.begin() + i, value); }
    void remove(int i) { d->items.erase(d->items.begin() + i); }
    void removeLast() { d->items.pop_back(); }
    iterator erase(iterator it) { return d->items.erase(it); }
    void reserve(int n) { d->items.reserve(static_cast<size_t>(n)); }
    void resize(int n) { d->items.resize(static_cast<size_t>(n)); }
    void clear() { d->items.clear(); }

    iterator begin() { return d->items.begin(); }
    iterator end() { return d->items.end(); }
    const_iterator begin() const { return d->items.cbegin(); }
    const_iterator end() const { return d->items.cend(); }
    const_iterator constBegin() const { return d->items.cbegin(); }
    const_iterator constEnd() const { return d->items.cend(); }

    void detach() { d.detach(); }
    bool isSharedWith(const MoVector &other) const { return d == other.d; }

private:
    MoSharedDataPointer<Data> d;
};
