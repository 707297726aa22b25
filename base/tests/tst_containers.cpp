#include "base/moglobalstatic.h"
#include "base/molist.h"
#include "base/momap.h"
#include "base/mostring.h"
#include "base/movector.h"
#include "tests/support/helperprocess.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

template <typename C>
std::vector<int> items(const C &c)
{
    return std::vector<int>(c.begin(), c.end());
}

struct Counted : MoSharedData
{
    explicit Counted(int *deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    Counted *clone() const override { return new Counted(deaths); }
    int *deaths;
};

std::atomic<int> g_made{0};
std::atomic<int> g_alive{0};

struct Slow
{
    Slow()
    {
        ++g_made;
        ++g_alive;
        Sleep(20);
    }
    ~Slow() { --g_alive; }
};

MoGlobalStatic<Slow> g_slow;
MoGlobalStatic<int> g_destroyable;

} // namespace

TEST(MoSharedDataPointer, CountsAndDeletes)
{
    int deaths = 0;
    {
        MoSharedDataPointer<Counted> a(new Counted(&deaths));
        EXPECT_EQ(a.constData()->ref, 1);
        MoSharedDataPointer<Counted> b = a;
        EXPECT_EQ(a.constData()->ref, 2);
        b = b;
        EXPECT_EQ(a.constData()->ref, 2);
        b.detach();
        EXPECT_NE(a, b);
        EXPECT_EQ(a.constData()->ref, 1);
        EXPECT_EQ(b.constData()->ref, 1);
        b.reset(nullptr);
        EXPECT_EQ(deaths, 1);
        EXPECT_FALSE(b);
        b = a;
        a.reset(new Counted(&deaths));
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 3);
}

TEST(MoList, CopyOnWrite)
{
    MoList<int> a;
    a.append(1);
    a.append(2);
    MoList<int> b = a;
    EXPECT_TRUE(a.isSharedWith(b));
    EXPECT_EQ(items(b), (std::vector<int>{1, 2})); // reading never clones
    EXPECT_TRUE(a.isSharedWith(b));
    b.prepend(0);
    EXPECT_FALSE(a.isSharedWith(b));
    EXPECT_EQ(items(a), (std::vector<int>{1, 2}));
    EXPECT_EQ(items(b), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(b.first(), 0);
    EXPECT_EQ(b.last(), 2);
}

TEST(MoList, RemoveAllKeepsTheOrderOfTheRest)
{
    MoList<void *> handlers;
    int x = 0, y = 0, z = 0;
    for (void *p : {static_cast<void *>(&x), static_cast<void *>(&y), static_cast<void *>(&x),
                    static_cast<void *>(&z), static_cast<void *>(&x)})
        handlers.append(p);
    const MoList<void *> before = handlers;
    EXPECT_TRUE(handlers.removeAll(&x));
    ASSERT_EQ(handlers.size(), 2);
    EXPECT_EQ(handlers.first(), &y);
    EXPECT_EQ(handlers.last(), &z);
    EXPECT_EQ(before.size(), 5);
    EXPECT_TRUE(handlers.removeAll(&x));
    EXPECT_EQ(handlers.size(), 2);
    EXPECT_TRUE(before.contains(&x));
    EXPECT_FALSE(handlers.contains(&x));
}

TEST(MoVector, GrowthAndCopyOnWrite)
{
    MoVector<int> v;
    std::vector<int> capacities;
    for (int i = 0; i < 8; ++i) {
        v.append(i);
        capacities.push_back(v.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4, 8, 8, 8, 8}));

    MoVector<int> copy = v;
    EXPECT_EQ(copy.at(3), 3);
    EXPECT_TRUE(copy.isSharedWith(v));
    copy[3] = 30;
    EXPECT_FALSE(copy.isSharedWith(v));
    EXPECT_EQ(v.at(3), 3);
    EXPECT_EQ(copy.at(3), 30);

    MoVector<int> edited = v;
    edited.remove(0);
    edited.insert(1, 99);
    EXPECT_EQ(items(edited), (std::vector<int>{1, 99, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(items(v), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(edited.indexOf(99), 1);
    EXPECT_EQ(edited.value(100, -1), -1);
}

TEST(MoVector, HoldsStrings)
{
    MoVector<MoString> words;
    for (int i = 0; i < 100; ++i)
        words.append(MoString::number(i));
    const MoVector<MoString> copy = words;
    words[5] = L"five";
    EXPECT_EQ(copy.at(5), L"5");
    EXPECT_EQ(words.at(5), L"five");
    EXPECT_EQ(words.at(99), L"99");
}

TEST(MoMap, OrderedCopyOnWrite)
{
    MoMap<MoString, int> m;
    m.insert(L"pear", 3);
    m.insert(L"apple", 1);
    m[L"fig"] = 2;
    std::vector<MoString> keys;
    for (const auto &kv : m)
        keys.push_back(kv.first);
    EXPECT_EQ(keys, (std::vector<MoString>{L"apple", L"fig", L"pear"}));
    EXPECT_EQ(m.find(L"kiwi"), m.end());

    const MoMap<MoString, int> copy = m;
    EXPECT_EQ(copy.value(L"fig"), 2);
    EXPECT_TRUE(copy.isSharedWith(m));
    EXPECT_EQ(m[L"kiwi"], 0); // operator[] inserts a default value
    EXPECT_FALSE(copy.isSharedWith(m));
    EXPECT_EQ(m.size(), 4);
    EXPECT_EQ(copy.size(), 3);
    EXPECT_FALSE(copy.contains(L"kiwi"));
    EXPECT_EQ(m.remove(L"apple"), 1);
    EXPECT_EQ(copy.value(L"apple", -1), 1);

    MoMap<void *, int> byAddress;
    int a = 0, b = 0;
    byAddress[&b] = 2;
    byAddress[&a] = 1;
    EXPECT_EQ(byAddress.begin()->first, (&a < &b ? static_cast<void *>(&a) : &b));
}

TEST(MoGlobalStatic, OneInstanceUnderConcurrentFirstUse)
{
    std::atomic<int> ready{0};
    std::vector<Slow *> seen(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &ready, &seen] {
            ++ready;
            while (ready.load() < 8)
                std::this_thread::yield();
            seen[t] = g_slow.instance();
        });
    }
    for (std::thread &th : threads)
        th.join();
    ASSERT_NE(seen[0], nullptr);
    for (Slow *s : seen)
        EXPECT_EQ(s, seen[0]);
    EXPECT_GE(g_made.load(), 1);
    EXPECT_EQ(g_alive.load(), 1); // the losers' candidates are gone
}

TEST(MoGlobalStatic, GetterReturnsNullAfterDestruction)
{
    int *first = g_destroyable.instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g_destroyable.instance(), first);
    g_destroyable.destroy();
    EXPECT_TRUE(g_destroyable.isDestroyed());
    EXPECT_EQ(g_destroyable.instance(), nullptr);
}

TEST(MoGlobalStatic, DestroyedAtExitInReverseOrder)
{
    const std::wstring helper = besideTest(L"helper_core.exe");
    HelperResult r = runHelper(helper, L"singleton");
    EXPECT_EQ(r.output, "main end\nsingleton destroyed\n");
    EXPECT_EQ(r.exitCode, 0u);
    // A singleton first used while a static object was being built outlives that object.
    r = runHelper(helper, L"exitorder");
    EXPECT_EQ(r.output, "main end\nouter destroyed, inner alive\ninner destroyed\n");
}

TEST(MoRound, HalvesGoTowardsPositiveInfinity)
{
    const struct
    {
        double x;
        int rounded;
    } cases[] = {{0.0, 0},   {0.4, 0},   {0.5, 1},   {1.5, 2},   {2.5, 3},   {2.49, 2},
                 {-0.4, 0},  {-0.5, 0},  {-0.6, -1}, {-1.5, -1}, {-2.5, -2}, {-2.51, -3},
                 {-3.0, -3}, {1e6 + 0.5, 1000001}};
    for (const auto &c : cases)
        EXPECT_EQ(moRound(c.x), c.rounded) << c.x;
}
