#pragma once

#include "base/momap.h"
#include "base/mostring.h"
#include "toolkit/core/mopropertyaccessor.h"

// Names of the properties a class declares, each served by an owned accessor.
template <typename Item>
class MoPropertyRegistry
{
public:
    using Accessor = MoPropertyAccessor<Item>;

    MoPropertyRegistry() = default;
    ~MoPropertyRegistry()
    {
        for (auto it = m_accessors.constBegin(); it != m_accessors.constEnd(); ++it)
            delete it->second;
    }
    MoPropertyRegistry(const MoPropertyRegistry &) = delete;
    MoPropertyRegistry &operator=(const MoPropertyRegistry &) = delete;

    // A later registration under the same name replaces (and deletes) the earlier accessor.
    bool registerProperty(const MoString &name, Accessor *accessor)
    {
        insert(name, accessor);
        return true;
    }
    void insert(const MoString &name, Accessor *accessor)
    {
        Accessor *old = m_accessors.value(name, nullptr);
        if (old != accessor)
            delete old;
        m_accessors.insert(name, accessor);
    }
    bool contains(const MoString &name) const { return m_accessors.contains(name); }
    Accessor *find(const MoString &name) const { return m_accessors.value(name, nullptr); }

    MoVariant getValue(Item *item, const MoString &name) const
    {
        Accessor *accessor = find(name);
        return accessor ? accessor->get(item) : MoVariant();
    }
    void setValue(Item *item, const MoString &name, const MoVariant &value) const
    {
        if (Accessor *accessor = find(name))
            accessor->set(item, value);
    }

private:
    MoMap<MoString, Accessor *> m_accessors;
};

// An item's values for the names that no registry of its class knows.
class MoDynamicProperties
{
public:
    void setValue(const MoString &name, const MoVariant &value) { m_values.insert(name, value); }
    // A null variant for a name never set.
    MoVariant value(const MoString &name) const { return m_values.value(name, MoVariant()); }
    bool contains(const MoString &name) const { return m_values.contains(name); }

private:
    MoMap<MoString, MoVariant> m_values;
};

// Property lookup of an item: the registry's accessor when it knows the name, else the
// item's dynamic values. A class with its own registry asks that one first and hands
// unknown names on to its base class's lookup.
template <typename Item>
void moSetItemProperty(const MoPropertyRegistry<Item> *registry, Item *item, MoDynamicProperties &dynamic,
                       const MoString &name, const MoVariant &value)
{
    if (registry && registry->contains(name))
        registry->setValue(item, name, value);
    else
        dynamic.setValue(name, value);
}

template <typename Item>
MoVariant moItemProperty(const MoPropertyRegistry<Item> *registry, Item *item, const MoDynamicProperties &dynamic,
                         const MoString &name)
{
    if (registry && registry->contains(name))
        return registry->getValue(item, name);
    return dynamic.value(name);
}

template <typename Item>
bool moItemHasProperty(const MoPropertyRegistry<Item> *registry, const MoDynamicProperties &dynamic,
                       const MoString &name)
{
    return (registry && registry->contains(name)) || dynamic.contains(name);
}
