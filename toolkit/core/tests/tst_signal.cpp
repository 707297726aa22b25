#include "toolkit/core/moobject.h"
#include "toolkit/core/mosignal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

std::string g_calls;

// The trackable part follows another base, as in the frame windows.
class Receiver : public MoObject, public MoTrackable
{
public:
    explicit Receiver(char name) : m_name(name) {}
    void onSignal()
    {
        g_calls += m_name;
        if (action)
            action();
    }
    void onPair(int a, int b)
    {
        g_calls += m_name;
        g_calls += std::to_string(a + b);
    }

    std::function<void()> action;

private:
    char m_name;
};

} // namespace

TEST(MoSignal, CallsInConnectionOrderAndTwiceWhenConnectedTwice)
{
    g_calls.clear();
    Receiver a('a'), b('b');
    MoSignal<> signal;
    signal.connect(&a, &Receiver::onSignal);
    signal.connect(&b, &Receiver::onSignal);
    signal.connect(&a, &Receiver::onSignal);
    signal.emit();
    EXPECT_EQ(g_calls, "aba");

    MoSignal<int, int> pair;
    pair.connect(&b, &Receiver::onPair);
    g_calls.clear();
    pair.emit(2, 3);
    EXPECT_EQ(g_calls, "b5");
}

namespace {

// A handler in a base class that is not itself trackable, as in the widget windows.
class Handler
{
public:
    void onHandled() { g_calls += 'h'; }
};

class Window : public Handler, public MoTrackable
{
};

} // namespace

TEST(MoSignal, MemberOfABaseClass)
{
    g_calls.clear();
    Window window;
    MoSignal<> signal;
    signal.connect(&window, &Handler::onHandled);
    signal.emit();
    EXPECT_EQ(g_calls, "h");
}

TEST(MoSignal, DisconnectKeepsTheOthersInOrder)
{
    g_calls.clear();
    Receiver a('a'), b('b'), c('c');
    MoSignal<> signal;
    signal.connect(&a, &Receiver::onSignal);
    signal.connect(&b, &Receiver::onSignal);
    signal.connect(&c, &Receiver::onSignal);
    signal.connect(&b, &Receiver::onSignal);
    signal.disconnect(&b);
    signal.emit();
    EXPECT_EQ(g_calls, "ac");
    EXPECT_EQ(signal.connectionCount(), 2);
}

TEST(MoSignal, DestroyedReceiverIsPrunedAndSkipped)
{
    g_calls.clear();
    Receiver a('a');
    auto b = std::make_unique<Receiver>('b');
    MoSignal<> signal;
    signal.connect(&a, &Receiver::onSignal);
    signal.connect(b.get(), &Receiver::onSignal);
    b.reset();
    EXPECT_EQ(signal.connectionCount(), 2);
    signal.emit();
    EXPECT_EQ(g_calls, "a");
    EXPECT_EQ(signal.connectionCount(), 1);
}

TEST(MoSignal, ChangesDuringEmissionTakeEffectFromTheNextOne)
{
    struct Case {
        const char *name;
        // What the first receiver does to the signal or to the receivers b and c.
        std::function<void(MoSignal<> &, std::unique_ptr<Receiver> &, std::unique_ptr<Receiver> &)> action;
        const char *first;
        const char *second;
    };
    const Case cases[] = {
        {"connect c", [](MoSignal<> &s, std::unique_ptr<Receiver> &, std::unique_ptr<Receiver> &c) {
             s.connect(c.get(), &Receiver::onSignal);
         }, "ab", "abc"},
        {"disconnect later b", [](MoSignal<> &s, std::unique_ptr<Receiver> &b, std::unique_ptr<Receiver> &) {
             s.disconnect(b.get());
         }, "ab", "a"},
        {"delete later b", [](MoSignal<> &, std::unique_ptr<Receiver> &b, std::unique_ptr<Receiver> &) {
             b.reset();
         }, "a", "a"},
        {"disconnect all", [](MoSignal<> &s, std::unique_ptr<Receiver> &, std::unique_ptr<Receiver> &) {
             s.disconnectAll();
         }, "ab", ""},
    };
    for (const Case &c : cases) {
        g_calls.clear();
        Receiver a('a');
        auto b = std::make_unique<Receiver>('b');
        auto cr = std::make_unique<Receiver>('c');
        MoSignal<> signal;
        bool once = true;
        a.action = [&] {
            if (once) {
                once = false;
                c.action(signal, b, cr);
            }
        };
        signal.connect(&a, &Receiver::onSignal);
        signal.connect(b.get(), &Receiver::onSignal);
        signal.emit();
        EXPECT_EQ(g_calls, c.first) << c.name;
        g_calls.clear();
        signal.emit();
        EXPECT_EQ(g_calls, c.second) << c.name;
    }
}

TEST(MoSignal, ReceiverMayDestroyTheSignalDuringEmission)
{
    g_calls.clear();
    Receiver a('a'), b('b');
    auto signal = std::make_unique<MoSignal<>>();
    a.action = [&] { signal.reset(); };
    signal->connect(&a, &Receiver::onSignal);
    signal->connect(&b, &Receiver::onSignal);
    signal->emit();
    EXPECT_EQ(g_calls, "ab");
    EXPECT_EQ(signal, nullptr);
}

TEST(MoDelegate, EqualsComparesReceiverAndMember)
{
    Receiver a('a'), b('b');
    MoMemberDelegate<Receiver> onA(&a, &Receiver::onSignal);
    MoMemberDelegate<Receiver> onB(&b, &Receiver::onSignal);
    std::unique_ptr<MoDelegate<>> clone(onA.clone());
    EXPECT_TRUE(clone->equals(onA));
    EXPECT_FALSE(onA.equals(onB));
    std::unique_ptr<MoDelegate<>> moved(onA.cloneFor(&b));
    EXPECT_TRUE(moved->equals(onB));
    std::unique_ptr<MoDelegate<>> unbound(onA.cloneFor(nullptr));
    EXPECT_FALSE(unbound->isAlive());
    g_calls.clear();
    unbound->invoke();
    moved->invoke();
    EXPECT_EQ(g_calls, "b");
}

TEST(MoSignal, DestroyingTheSignalLeavesReceiversAlone)
{
    Receiver a('a');
    {
        MoSignal<> signal;
        signal.connect(&a, &Receiver::onSignal);
    }
    MoSignal<> other;
    other.connect(&a, &Receiver::onSignal);
    g_calls.clear();
    other.emit();
    EXPECT_EQ(g_calls, "a");
}
