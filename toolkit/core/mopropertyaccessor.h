#pragma once

#include "base/movariant.h"

#include <functional>

// Numeric conversions of property values by the variant's type: numbers convert, every
// other type gives 0. Doubles and floats are truncated towards zero into int, clamped to
// the int range (NaN gives 0); 64-bit integers keep their low 32 bits.
double moVariantToDouble(const MoVariant &value);
int moVariantToInt(const MoVariant &value);

// Reads and writes one named property of an item through the item's own getter and setter.
template <typename Item>
class MoPropertyAccessor
{
public:
    MoPropertyAccessor() = default;
    virtual ~MoPropertyAccessor() = default;
    MoPropertyAccessor(const MoPropertyAccessor &) = delete;
    MoPropertyAccessor &operator=(const MoPropertyAccessor &) = delete;

    virtual void set(Item *item, const MoVariant &value) = 0;
    virtual MoVariant get(Item *item) const = 0;
};

template <typename Item, typename Value, Value (*convert)(const MoVariant &)>
class MoTypedPropertyAccessor : public MoPropertyAccessor<Item>
{
public:
    using Setter = std::function<void(Item *, Value)>;
    using Getter = std::function<Value(Item *)>;

    MoTypedPropertyAccessor(Setter setter, Getter getter) : m_setter(std::move(setter)), m_getter(std::move(getter)) {}

    void set(Item *item, const MoVariant &value) override { m_setter(item, convert(value)); }
    MoVariant get(Item *item) const override { return MoVariant(m_getter(item)); }

private:
    Setter m_setter;
    Getter m_getter;
};

// Real-valued properties ("opacity").
template <typename Item>
using MoDoublePropertyAccessor = MoTypedPropertyAccessor<Item, double, &moVariantToDouble>;
// Integer properties ("flash").
template <typename Item>
using MoIntPropertyAccessor = MoTypedPropertyAccessor<Item, int, &moVariantToInt>;
