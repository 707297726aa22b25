#include "base/moglobalstatic.h"
#include "toolkit/core/mopropertyregistry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

// Stand-ins for the graphics item and a message box with the property operations the
// item classes build on the registries.
namespace standin {

class Item
{
public:
    virtual ~Item() = default;

    void setOpacity(double opacity)
    {
        m_opacity = opacity;
        ++opacitySets;
    }
    double opacity() const { return m_opacity; }

    virtual void setProperty(const MoString &name, const MoVariant &value)
    {
        registerClassProperties();
        moSetItemProperty(itemRegistry(), this, m_dynamic, name, value);
    }
    virtual MoVariant property(const MoString &name)
    {
        registerClassProperties();
        return moItemProperty(itemRegistry(), this, m_dynamic, name);
    }
    virtual bool hasProperty(const MoString &name)
    {
        registerClassProperties();
        return moItemHasProperty(itemRegistry(), m_dynamic, name);
    }
    virtual void registerClassProperties() { registerProperties(); }

    static MoPropertyRegistry<Item> *itemRegistry() { return s_registry.instance(); }
    static void registerProperties()
    {
        static bool done = false;
        if (done)
            return;
        done = true;
        itemRegistry()->registerProperty(
            MoString(L"opacity"),
            new MoDoublePropertyAccessor<Item>([](Item *item, double v) { item->setOpacity(v); },
                                               [](Item *item) { return item->opacity(); }));
    }

    int opacitySets = 0;

private:
    static MoGlobalStatic<MoPropertyRegistry<Item>> s_registry;
    double m_opacity = 1.0;
    MoDynamicProperties m_dynamic;
};
MoGlobalStatic<MoPropertyRegistry<Item>> Item::s_registry;

class MessageBox : public Item
{
public:
    void setFlash(int flash) { m_flash = flash; }
    int flash() const { return m_flash; }

    void setProperty(const MoString &name, const MoVariant &value) override
    {
        registerClassProperties();
        if (classProperties()->contains(name))
            classProperties()->setValue(this, name, value);
        else
            Item::setProperty(name, value);
    }
    MoVariant property(const MoString &name) override
    {
        registerClassProperties();
        if (classProperties()->contains(name))
            return classProperties()->getValue(this, name);
        return Item::property(name);
    }
    void registerClassProperties() override
    {
        Item::registerProperties();
        static bool done = false;
        if (done)
            return;
        done = true;
        classProperties()->registerProperty(
            MoString(L"flash"), new MoIntPropertyAccessor<MessageBox>([](MessageBox *b, int v) { b->setFlash(v); },
                                                                      [](MessageBox *b) { return b->flash(); }));
    }
    static MoPropertyRegistry<MessageBox> *classProperties() { return s_registry.instance(); }

private:
    static MoGlobalStatic<MoPropertyRegistry<MessageBox>> s_registry;
    int m_flash = 0;
};
MoGlobalStatic<MoPropertyRegistry<MessageBox>> MessageBox::s_registry;

} // namespace standin

using standin::Item;
using standin::MessageBox;

namespace {
const MoString kOpacity(L"opacity");
}

TEST(ItemProperties, OpacityGoesThroughTheAccessor)
{
    Item item;
    item.setProperty(kOpacity, MoVariant(0));
    item.setProperty(kOpacity, MoVariant(1));
    EXPECT_DOUBLE_EQ(item.opacity(), 1.0);
    EXPECT_EQ(item.opacitySets, 2);
    const MoVariant read = item.property(kOpacity);
    EXPECT_EQ(read.type(), MoVariant::Double);
    EXPECT_DOUBLE_EQ(read.toDouble(), 1.0);

    int anything = 0;
    item.setProperty(kOpacity, MoVariant(static_cast<void *>(&anything))); // not a number
    EXPECT_DOUBLE_EQ(item.opacity(), 0.0);
    item.setProperty(kOpacity, MoVariant(MoRect(1, 2, 3, 4)));
    EXPECT_DOUBLE_EQ(item.opacity(), 0.0);
    item.setProperty(kOpacity, MoVariant(0.25f));
    EXPECT_DOUBLE_EQ(item.opacity(), 0.25);
}

TEST(ItemProperties, OtherNamesLiveInEachItemsOwnMap)
{
    Item a, b;
    const MoString name(L"tag");
    EXPECT_FALSE(a.hasProperty(name));
    EXPECT_TRUE(a.property(name).isNull());
    a.setProperty(name, MoVariant(5));
    b.setProperty(name, MoVariant(6));
    EXPECT_TRUE(a.hasProperty(name));
    EXPECT_EQ(a.property(name).toInt(), 5);
    EXPECT_EQ(b.property(name).toInt(), 6);
    EXPECT_TRUE(a.hasProperty(kOpacity));
}

TEST(ItemProperties, FirstFlashOnANewMessageBoxUsesItsAccessor)
{
    MessageBox box;
    box.setProperty(MoString(L"flash"), MoVariant(2.9));
    EXPECT_EQ(box.flash(), 2);
    EXPECT_EQ(box.property(MoString(L"flash")).type(), MoVariant::Int);
    EXPECT_TRUE(box.Item::property(MoString(L"flash")).isNull()); // nothing in the dynamic map
    box.setProperty(kOpacity, MoVariant(0.5));
    EXPECT_DOUBLE_EQ(box.opacity(), 0.5);
    Item plain;
    plain.setProperty(MoString(L"flash"), MoVariant(3)); // an item without the accessor stores it
    EXPECT_EQ(plain.property(MoString(L"flash")).toInt(), 3);
}

TEST(ItemProperties, RegistryReplacesAndDeletesAnEarlierAccessor)
{
    static int deleted = 0;
    struct Counting : MoPropertyAccessor<Item> {
        ~Counting() override { ++deleted; }
        void set(Item *, const MoVariant &) override {}
        MoVariant get(Item *) const override { return MoVariant(7); }
    };
    {
        MoPropertyRegistry<Item> registry;
        const MoString name(L"x");
        EXPECT_TRUE(registry.registerProperty(name, new Counting));
        EXPECT_TRUE(registry.registerProperty(name, new Counting));
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(registry.getValue(nullptr, name).toInt(), 7);
    }
    EXPECT_EQ(deleted, 2);
}

TEST(PropertyConversion, ToInt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        MoVariant value;
        int expected;
    } cases[] = {
        {MoVariant(42), 42},
        {MoVariant(true), 1},
        {MoVariant(0xFFFFFFFFu), -1},
        {MoVariant(-2.9), -2},
        {MoVariant(2.9), 2},
        {MoVariant(3.7f), 3},
        {MoVariant(1e300), INT_MAX},
        {MoVariant(-1e300), INT_MIN},
        {MoVariant(2147483648.0), INT_MAX},
        {MoVariant(-2147483649.0), INT_MIN},
        {MoVariant(nan), 0},
        {MoVariant(std::numeric_limits<float>::infinity()), INT_MAX},
        {MoVariant(0x100000005ull), 5},
        {MoVariant(-1ll), -1},
        {MoVariant(0x80000000ll), INT_MIN},
        {MoVariant(MoRect(1, 2, 3, 4)), 0},
        {MoVariant(), 0},
    };
    int row = 0;
    for (const auto &c : cases)
        EXPECT_EQ(moVariantToInt(c.value), c.expected) << "row " << row++;
}

TEST(PropertyConversion, ToDouble)
{
    const struct {
        MoVariant value;
        double expected;
    } cases[] = {
        {MoVariant(1), 1.0},
        {MoVariant(false), 0.0},
        {MoVariant(0xFFFFFFFFu), 4294967295.0},
        {MoVariant(0.5), 0.5},
        {MoVariant(0.5f), 0.5},
        {MoVariant(-5ll), -5.0},
        {MoVariant(0x8000000000000000ull), 9223372036854775808.0},
        {MoVariant(MoPointF(1.0, 2.0)), 0.0},
        {MoVariant(), 0.0},
    };
    int row = 0;
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(moVariantToDouble(c.value), c.expected) << "row " << row++;
}
