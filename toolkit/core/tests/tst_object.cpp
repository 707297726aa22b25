#include "tests/support/helperprocess.h"
#include "tests/support/polling.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"
#include "toolkit/core/modeferreddeleter.h"
#include "toolkit/core/moguardregistry.h"
#include "toolkit/core/moobject.h"
#include "toolkit/core/morttiobject.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/core/moweakregistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records its destruction in a shared log.
class Node : public MoObject
{
public:
    Node(int id, std::vector<int> *log, MoObject *parent = nullptr) : MoObject(parent), m_id(id), m_log(log) {}
    ~Node() override
    {
        if (m_log)
            m_log->push_back(m_id);
    }

private:
    int m_id;
    std::vector<int> *m_log;
};

// An object whose MoRttiObject part is not its first base.
class Widget : public MoObject, public MoRttiObject
{
public:
    explicit Widget(int *deaths = nullptr) : m_deaths(deaths) {}
    ~Widget() override
    {
        if (m_deaths)
            ++*m_deaths;
    }

private:
    int *m_deaths;
};

MoWeakRegistry &weakRegistry()
{
    return *MoWeakRegistry::instance();
}

} // namespace

TEST(MoObject, SetParentKeepsOrderAndIgnoresSelfAndSameParent)
{
    Node root(0, nullptr);
    Node other(9, nullptr);
    Node *a = new Node(1, nullptr, &root);
    Node *b = new Node(2, nullptr, &root);
    a->setParent(a);
    a->setParent(&root);
    ASSERT_EQ(root.children().size(), 2);
    EXPECT_EQ(root.children().at(0), a);
    b->setParent(&other);
    b->setParent(&root);
    EXPECT_EQ(other.children().size(), 0);
    ASSERT_EQ(root.children().size(), 2);
    EXPECT_EQ(root.children().at(1), b);
    a->setParent(&other);
    a->setParent(&root);
    EXPECT_EQ(root.children().at(0), b);
    EXPECT_EQ(root.children().at(1), a);
    EXPECT_EQ(a->parent(), &root);
}

TEST(MoObject, DeletingAParentDeletesItsChildrenFirstToLast)
{
    std::vector<int> log;
    Node top(0, &log);
    Node *middle = new Node(1, &log, &top);
    new Node(2, &log, middle);
    new Node(3, &log, middle);
    Node *sibling = new Node(4, &log, &top);
    delete middle;
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(top.children().size(), 1);
    EXPECT_EQ(top.children().at(0), sibling);
}

// A child that owns a later sibling deletes it while the parent tears its children down.
TEST(MoObject, ChildDeletingASiblingDuringTeardown)
{
    struct Owner : Node
    {
        using Node::Node;
        ~Owner() override { delete owned; }
        MoObject *owned = nullptr;
    };
    std::vector<int> log;
    auto *top = new Node(0, &log);
    auto *owner = new Owner(1, &log, top);
    owner->owned = new Node(2, &log, top);
    new Node(3, &log, top);
    delete top;
    EXPECT_EQ(log, (std::vector<int>{0, 2, 1, 3}));
}

TEST(MoGuardedPointer, ReadsNullAfterTheObjectIsDestroyed)
{
    Node *node = new Node(1, nullptr);
    MoGuardedPointer<Node> first(node);
    MoGuardedPointer<Node> second(node);
    {
        MoGuardedPointer<Node> gone(node); // leaves a free slot behind
    }
    MoGuardedPointer<Node> third = second;
    EXPECT_EQ(third.data(), node);
    delete node;
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(third.isNull());
}

TEST(MoWeakPointer, ReadsNullAfterDestructionAndSoDoItsCopies)
{
    Widget *w = new Widget;
    MoWeakPointer p(w);
    MoWeakPointer copy = p;
    EXPECT_EQ(p.data(), static_cast<MoRttiObject *>(w));
    EXPECT_EQ(weakRegistry().liveCount(), 1);
    delete w;
    EXPECT_FALSE(p.isValid());
    EXPECT_EQ(copy.data(), nullptr);
    MoWeakPointer late = p;
    EXPECT_EQ(late.data(), nullptr);
    EXPECT_EQ(weakRegistry().liveCount(), 0);
}

TEST(MoWeakPointer, KeyedByTheRttiPartWhenItIsNotTheFirstBase)
{
    Widget *w = new Widget;
    MoRttiObject *rtti = w;
    ASSERT_NE(static_cast<void *>(rtti), static_cast<void *>(w));
    MoWeakPointer p(rtti);
    EXPECT_EQ(p.data(), rtti);
    delete static_cast<MoObject *>(w); // through the other base
    EXPECT_EQ(p.data(), nullptr);
}

TEST(MoWeakPointer, LastReleaseOfALiveObjectLeavesTheRegistry)
{
    Widget w;
    {
        MoWeakPointer p(&w);
        EXPECT_EQ(weakRegistry().liveCount(), 1);
    }
    EXPECT_EQ(weakRegistry().liveCount(), 0);
    MoWeakPointer again(&w);
    EXPECT_EQ(again.data(), static_cast<MoRttiObject *>(&w));
    MoWeakPointer self = again;
    self = self;
    self = MoWeakPointer();
    EXPECT_TRUE(again.isValid());
}

// A worker deleting its own objects (its timers) while this thread guards others: both
// registries change from two threads at once.
TEST(MoWeakRegistry, ObjectsGuardedAndDestroyedOnTwoThreadsAtOnce)
{
    const int live = weakRegistry().liveCount();
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    const auto churn = [&wrong](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            Widget *w = new Widget;
            MoGuardedPointer<Widget> guard(w);
            MoWeakPointer weak(w);
            delete w;
            if (!guard.isNull() || weak.isValid())
                ++wrong;
        }
    };
    std::thread worker([&] {
        churn(20000);
        done = true;
    });
    while (!done)
        churn(100);
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(weakRegistry().liveCount(), live);
}

TEST(MoWeakRegistry, SweepThresholds)
{
    MoWeakRegistry &registry = weakRegistry();
    ASSERT_EQ(registry.sweepThreshold(), 1000);
    const int count = 1001;

    // Dead and unreferenced: the 1001st retirement frees them all.
    {
        std::vector<Widget *> objects;
        std::vector<MoWeakPointer> pointers;
        for (int i = 0; i < count; ++i) {
            objects.push_back(new Widget);
            pointers.emplace_back(objects.back());
        }
        EXPECT_EQ(registry.deadCount(), 0); // earlier tests' released handles were recycled
        for (int i = 0; i < count - 1; ++i)
            delete objects[i];
        for (int i = 0; i < count - 1; ++i)
            pointers[i].reset();
        EXPECT_EQ(registry.deadCount(), 1000);
        pointers.back().reset(); // a live object's last pointer: its handle retires too
        EXPECT_EQ(registry.deadCount(), 0);
        EXPECT_EQ(registry.sweepThreshold(), 1000);
        delete objects.back();
    }

    // Dead but still referenced: nothing freed, the threshold doubles.
    std::vector<MoWeakPointer> held;
    held.reserve(1001); // a copy of a dead weak pointer is null: no reallocation
    for (int i = 0; i < 1001; ++i) {
        Widget *w = new Widget;
        held.emplace_back(w);
        delete w;
    }
    EXPECT_EQ(registry.deadCount(), 1001);
    EXPECT_EQ(registry.sweepThreshold(), 2000);
    for (const MoWeakPointer &p : held)
        EXPECT_EQ(p.data(), nullptr);
    held.clear();
    // Released handles are recycled by new weak pointers.
    Widget w;
    MoWeakPointer fresh(&w);
    EXPECT_EQ(registry.deadCount(), 1000);
}

TEST(MoDeferredDeleter, DeletesOnceFromTheTimer)
{
    initObjectServices();
    MoDeferredDeleter *deleter = MoDeferredDeleter::instance();
    // The start-up tick (interval 0) flushes nothing and stops the timer.
    pumpUntil([] { return !MoDeferredDeleter::instance()->timer().isActive(); });
    ASSERT_FALSE(deleter->timer().isActive());
    int deaths = 0;
    Widget *w = new Widget(&deaths);
    w->deleteLater();
    w->deleteLater();
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(deleter->timer().isActive());
    EXPECT_EQ(deleter->timer().interval(), 16);
    pumpUntil([] { return MoDeferredDeleter::instance()->pendingCount() == 0; });
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(deleter->timer().isActive());

    // Destroyed before the flush: nothing to delete.
    Widget *early = new Widget(&deaths);
    early->deleteLater();
    delete early;
    flushDeferredDeletes();
    EXPECT_EQ(deaths, 2);
}

namespace {

// Schedules another object from its destructor, as a handler deleting its owner would.
class Chained : public MoRttiObject
{
public:
    Chained(MoRttiObject *next, int *deaths) : m_next(next), m_deaths(deaths) {}
    ~Chained() override
    {
        ++*m_deaths;
        if (m_next)
            m_next->deleteLater();
    }

private:
    MoRttiObject *m_next;
    int *m_deaths;
};

} // namespace

TEST(MoDeferredDeleter, DeletionRequestedDuringAFlushWaitsForTheNextTick)
{
    initObjectServices();
    MoDeferredDeleter *deleter = MoDeferredDeleter::instance();
    int deaths = 0;
    Chained *second = new Chained(nullptr, &deaths);
    Chained *first = new Chained(second, &deaths);
    first->deleteLater();
    deleter->flush();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(deleter->pendingCount(), 1);
    EXPECT_TRUE(deleter->timer().isActive());
    deleter->flush();
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(deleter->timer().isActive());

    Chained *last = new Chained(nullptr, &deaths);
    Chained *chain = new Chained(last, &deaths);
    chain->deleteLater();
    flushDeferredDeletes(); // flushes until nothing is pending
    EXPECT_EQ(deaths, 4);
}

namespace {

// Runs the exit-order helper with the report path and the extra arguments; its exit code,
// and the report it wrote.
DWORD runExitHelper(const std::wstring &extra, std::string *report)
{
    const TempFolder folder(L"kt-exitorder");
    const std::wstring reportPath = folder / L"kt_exitorder.txt";
    const CProcess helper =
        startHelper(besideTest(L"helper_exitorder.exe"), L"\"" + reportPath + L"\"" + extra);
    if (!helper.isValid()) {
        ADD_FAILURE() << "helper_exitorder did not start";
        return 1;
    }
    const DWORD code = waitForExitCode(helper);
    *report = readFile(reportPath);
    return code;
}

} // namespace

TEST(ExitTeardown, WeakRegistryOutlivesSingletonsMadeBeforeTheObjectServices)
{
    std::string report;
    EXPECT_EQ(runExitHelper(L"", &report), 0u);
    EXPECT_EQ(report, "registry alive");
}

// The animation timer stops what still runs at exit; a stop handler deleting an
// animation further on must not make the process end with an access violation.
TEST(ExitTeardown, AStopHandlerAtExitMayDeleteAnotherAnimation)
{
    std::string report;
    EXPECT_EQ(runExitHelper(L" animations", &report), 0u);
    EXPECT_EQ(report, "registry alive");
}
