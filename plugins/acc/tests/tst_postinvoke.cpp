// postInvokeEvent: a slot called later, by name, from the receiver's event loop.

#include "acctest.h"
#include "objectutils.h"

#include <QMetaMethod>
#include <QStringList>

#include <gtest/gtest.h>

class BaseTarget : public QObject
{
    Q_OBJECT
public:
    QStringList calls;
public slots:
    void refresh() { calls << QStringLiteral("refresh()"); }
};

class Target : public BaseTarget
{
    Q_OBJECT
public slots:
    void refresh(int level) { calls << QStringLiteral("refresh(%1)").arg(level); }
    void setText(const QString &text) { calls << QStringLiteral("setText(%1)").arg(text); }
    void link(const QString &a, const QString &b) { calls << QStringLiteral("link(%1,%2)").arg(a, b); }
};

namespace {

TEST(PostInvokeTest, MethodIndexByNameFindsTheMostDerivedOverload)
{
    Target t;
    const int index = methodIndexByName(&t, QStringLiteral("refresh"));
    ASSERT_GE(index, 0);
    EXPECT_EQ(t.metaObject()->method(index).methodSignature(), QByteArray("refresh(int)"));
    EXPECT_EQ(methodIndexByName(&t, QStringLiteral("Refresh")), -1);
    EXPECT_EQ(methodIndexByName(&t, QStringLiteral("deleteLater")), -1);
    EXPECT_EQ(methodIndexByName(&t, QStringLiteral("destroyed")), -1);
}

TEST(PostInvokeTest, CallRunsFromTheEventLoopNotBefore)
{
    testApp();
    Target t;
    postInvokeEvent(&t, QStringLiteral("setText"), {QStringLiteral("hello")});
    EXPECT_TRUE(t.calls.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !t.calls.isEmpty(); }));
    EXPECT_EQ(t.calls, QStringList {QStringLiteral("setText(hello)")});
}

struct OverloadCase
{
    const char *method;
    QVariantList args;
    QStringList expected;
};

TEST(PostInvokeTest, PicksTheOverloadThatMatchesTheArgumentsAndIgnoresMismatches)
{
    testApp();
    const OverloadCase cases[] = {
        {"refresh", {}, {QStringLiteral("refresh()")}},
        {"refresh", {7}, {QStringLiteral("refresh(7)")}},
        {"link", {QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("link(a,b)")}},
        // Wrong types or counts would make the slot read memory that is not its argument.
        {"refresh", {QStringLiteral("seven")}, {}},
        {"refresh", {1, 2}, {}},
        {"setText", {}, {}},
        {"setText", {QVariant()}, {}},
        {"link", {QStringLiteral("a")}, {}},
        {"deleteLater", {}, {}},
        {"noSuchSlot", {}, {}},
    };
    for (const OverloadCase &c : cases) {
        SCOPED_TRACE(c.method);
        Target t;
        postInvokeEvent(&t, QString::fromLatin1(c.method), c.args);
        ASSERT_TRUE(deliverPostedEvents());
        EXPECT_EQ(t.calls, c.expected);
    }
}

TEST(PostInvokeTest, ReceiverDestroyedBeforeDeliveryIsHarmless)
{
    testApp();
    auto *t = new Target;
    postInvokeEvent(t, QStringLiteral("refresh"), {3});
    delete t;
    postInvokeEvent(nullptr, QStringLiteral("refresh"), {});
    // Calls posted after the lost ones still arrive, and only at their own receiver.
    Target alive;
    postInvokeEvent(&alive, QStringLiteral("refresh"), {4});
    ASSERT_TRUE(waitUntil([&] { return !alive.calls.isEmpty(); }, 10000));
    ASSERT_TRUE(deliverPostedEvents());
    EXPECT_EQ(alive.calls, QStringList {QStringLiteral("refresh(4)")});
}

} // namespace

#include "tst_postinvoke.moc"
