#include "base/moapplicationpath.h"
#include "base/momargins.h"
#include "base/morectf.h"
#include "base/mourl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

void PrintTo(const MoRect &r, std::ostream *os)
{
    *os << "MoRect(" << r.left() << ", " << r.top() << ", " << r.right() << ", " << r.bottom() << ")";
}

void PrintTo(const MoRectF &r, std::ostream *os)
{
    *os << "MoRectF(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

void PrintTo(const MoString &s, std::ostream *os)
{
    *os << '"' << s.toUtf8().constData() << '"';
}

namespace {

MoRect coords(int x1, int y1, int x2, int y2)
{
    MoRect r;
    r.setCoords(x1, y1, x2, y2);
    return r;
}

} // namespace

TEST(MoRect, NullEmptyValid)
{
    const MoRect null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.isEmpty());
    EXPECT_FALSE(null.isValid());
    EXPECT_EQ(null, coords(0, 0, -1, -1));
    const MoRect r(10, 20, 30, 40);
    EXPECT_EQ(r.right(), 39);
    EXPECT_EQ(r.bottom(), 59);
    EXPECT_EQ(r.width(), 30);
    EXPECT_EQ(r.size(), MoSize(30, 40));
    EXPECT_TRUE(r.isValid());
    EXPECT_FALSE(MoRect(5, 5, 0, 3).isNull());
    EXPECT_TRUE(MoRect(5, 5, 0, 3).isEmpty());
    EXPECT_TRUE(MoRect(5, 5, 0, 0).isNull());
    EXPECT_EQ(r.marginsRemoved(MoMargins(1, 2, 3, 4)), coords(11, 22, 36, 55));
}

TEST(MoRect, ContainsIntersectsUnites)
{
    const MoRect a = coords(0, 0, 9, 9);
    EXPECT_TRUE(a.contains(9, 9));
    EXPECT_FALSE(a.contains(9, 9, true));
    EXPECT_TRUE(a.contains(5, 5, true));
    EXPECT_FALSE(a.contains(10, 0));
    EXPECT_TRUE(coords(9, 9, 0, 0).contains(3, 3)); // reversed edges are swapped
    EXPECT_TRUE(a.contains(coords(2, 2, 9, 9)));
    EXPECT_FALSE(a.contains(coords(2, 2, 9, 9), true));
    EXPECT_FALSE(a.contains(MoRect()));
    EXPECT_FALSE(MoRect().contains(MoRect()));

    const struct
    {
        MoRect a, b, intersection, united;
    } cases[] = {
        {coords(0, 0, 9, 9), coords(10, 0, 19, 9), MoRect(), coords(0, 0, 19, 9)},
        {coords(0, 0, 9, 9), coords(9, 9, 20, 20), coords(9, 9, 9, 9), coords(0, 0, 20, 20)},
        {coords(0, 0, 9, 9), coords(2, 3, 4, 5), coords(2, 3, 4, 5), coords(0, 0, 9, 9)},
        {coords(0, 0, 9, 9), MoRect(), MoRect(), coords(0, 0, 9, 9)},
        {MoRect(), coords(1, 1, 2, 2), MoRect(), coords(1, 1, 2, 2)},
        {coords(9, 9, 0, 0), coords(5, 5, 20, 20), coords(5, 5, 9, 9), coords(0, 0, 20, 20)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " with " + testing::PrintToString(c.b));
        EXPECT_EQ(c.a.intersected(c.b), c.intersection);
        EXPECT_EQ(c.a.intersects(c.b), !c.intersection.isNull());
        EXPECT_EQ(c.a.united(c.b), c.united);
        MoRect u = c.a;
        u |= c.b;
        EXPECT_EQ(u, c.united);
    }
}

TEST(MoRectF, ContainsAndIntersections)
{
    EXPECT_TRUE(MoRectF(0, 100, 50, 20).contains(10, 110));
    EXPECT_TRUE(MoRectF(0, 100, 50, 20).contains(50, 120)); // edges included
    EXPECT_FALSE(MoRectF(0, 100, 50, 20).contains(50.001, 110));
    EXPECT_TRUE(MoRectF(10, 10, -5, -5).contains(7, 7));
    EXPECT_TRUE(MoRectF(10, 10, -5, -5).contains(MoPointF(5, 10)));
    EXPECT_TRUE(MoRectF(0, 0, 10, 10).contains(MoRectF(0, 0, 10, 10)));
    EXPECT_FALSE(MoRectF(0, 0, 10, 10).contains(MoRectF(5, 5, 0, 0)));

    const struct
    {
        MoRectF a, b, intersection, united;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}, {0, 0, 15, 10}},
        {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}, {0, 0, 16, 10}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}},
        {{10, 10, -10, -10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}},
        {{0, 0, 0, 0}, {1, 2, 3, 4}, {0, 0, 0, 0}, {1, 2, 3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " with " + testing::PrintToString(c.b));
        EXPECT_EQ(c.a.intersected(c.b), c.intersection);
        EXPECT_EQ(c.a.united(c.b), c.united);
    }
    EXPECT_TRUE(MoRectF(0, 0, 10, 10).intersects(MoRectF(10, 0, 5, 5))); // touching
    EXPECT_FALSE(MoRectF(0, 0, 10, 10).intersects(MoRectF(11, 0, 5, 5)));
}

TEST(MoRectF, ConversionsAndMoves)
{
    EXPECT_EQ(MoRectF(0.5, 0.5, 1.0, 1.0).toAlignedRect(), MoRect(0, 0, 2, 2));
    EXPECT_EQ(MoRectF(-0.5, 1.5, 2.5, 2.4).toRect(), MoRect(0, 2, 3, 2));
    EXPECT_EQ(MoRectF(MoRect(1, 2, 3, 4)), MoRectF(1, 2, 3, 4));
    EXPECT_EQ(MoRectF(1, 2, 3, 4).translated(1, -1), MoRectF(2, 1, 3, 4));
    EXPECT_EQ(MoRectF(1, 2, 3, 4).translated(MoPointF(0.5, 0.5)), MoRectF(1.5, 2.5, 3, 4));
    EXPECT_EQ(MoRectF(1, 2, 3, 4).adjusted(1, 1, -1, 2), MoRectF(2, 3, 1, 5));
    EXPECT_TRUE(MoRectF(1, 1, 1e-13, -1e-13).isNull());
    EXPECT_TRUE(MoRectF(1, 1, 1, -1).isEmpty());
    EXPECT_FALSE(MoRectF(1, 1, 1, -1).isValid());
}

TEST(MoPoint, Arithmetic)
{
    MoPoint p(3, -3);
    p *= 0.5;
    EXPECT_EQ(p, MoPoint(2, -1));
    EXPECT_EQ(MoPoint(3, -3) * 0.5, MoPoint(2, -1));
    EXPECT_EQ(MoPoint(1, 2) + MoPoint(3, 4), MoPoint(4, 6));
    EXPECT_EQ(MoPoint(1, 2) - MoPoint(3, 4), MoPoint(-2, -2));
    MoPoint q(1, 1);
    q += MoPoint(2, 3);
    q -= MoPoint(1, 1);
    EXPECT_EQ(q, MoPoint(2, 3));
    MoPointF f(1.5, -2.5);
    f += MoPointF(0.25, 0.25);
    f *= 2;
    EXPECT_EQ(f, MoPointF(3.5, -4.5));
    EXPECT_EQ(MoPointF(2.5, -2.5).toPoint(), MoPoint(3, -2));
    EXPECT_EQ(MoSizeF(1.5, 2.5).toSize(), MoSize(2, 3));
}

TEST(MoUrl, Parsing)
{
    const struct
    {
        const wchar_t *text;
        bool ok;
        const wchar_t *scheme, *user, *host, *port, *path, *fragment, *query, *printed;
    } cases[] = {
        {L"images/a.png", true, L"file", L"", L"", L"", L"images/a.png", L"", L"", L"file:///images/a.png"},
        {L"sc:x", false, L"sc", L"", L"", L"", L"", L"", L"", L"sc://"},
        {L"sc://u@h:8080/p", true, L"sc", L"u", L"h", L"8080", L"p", L"", L"", L"sc://u@h:8080/p"},
        {L"sc://h:8080/p", true, L"sc", L"", L"h:8080", L"", L"p", L"", L"", L"sc://h:8080/p"},
        {L"sc://h/p#f?q", true, L"sc", L"", L"h", L"", L"p", L"f", L"q", L"sc://h/p#f?q"},
        {L"sc://h", true, L"sc", L"", L"h", L"", L"", L"", L"", L"sc://h"},
        {L"dll:///theme/gui/x.png", true, L"dll", L"", L"", L"", L"theme/gui/x.png", L"", L"", L"dll:///theme/gui/x.png"},
        {L"D:\\a\\b.png", true, L"file", L"", L"", L"", L"D:/a/b.png", L"", L"", L"file:///D:/a/b.png"},
        {L"sc://h/p?q#f", true, L"sc", L"", L"h", L"", L"p", L"", L"q#f", L"sc://h/p?q#f"},
        {L"file:///C:/x/y.png", true, L"file", L"", L"", L"", L"C:/x/y.png", L"", L"", L"file:///C:/x/y.png"},
    };
    // A one-letter scheme would read as a drive letter, so the schemes here have two.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(MoString(c.text)));
        MoUrl url;
        EXPECT_TRUE(url.isEmpty());
        EXPECT_EQ(url.setUrl(c.text), c.ok);
        EXPECT_FALSE(url.isEmpty());
        EXPECT_EQ(url.scheme(), c.scheme);
        EXPECT_EQ(url.userName(), c.user);
        EXPECT_EQ(url.host(), c.host);
        EXPECT_EQ(url.port(), c.port);
        EXPECT_EQ(url.path(), c.path);
        EXPECT_EQ(url.fragment(), c.fragment);
        EXPECT_EQ(url.query(), c.query);
        EXPECT_EQ(url.toString(), c.printed);
    }
    MoUrl fromAnsi("dll:///a.png");
    EXPECT_EQ(fromAnsi.path(), L"a.png");
    fromAnsi.clear();
    EXPECT_TRUE(fromAnsi.isEmpty());
    EXPECT_TRUE(fromAnsi.path().isEmpty());
}

TEST(MoUrl, ResolverExpandsAliases)
{
    MoUrl::setPathResolver([](const MoString &text) {
        MoString expanded(text);
        expanded.replace(L"setup:", L"dll:///setup/");
        return expanded;
    });
    const MoUrl url(MoString(L"setup:img/bg.png"));
    MoUrl::setPathResolver(nullptr);
    EXPECT_EQ(url.scheme(), L"dll");
    EXPECT_EQ(url.path(), L"setup/img/bg.png");
    EXPECT_EQ(MoUrl(MoString(L"a\\b")).path(), L"a/b");
}

TEST(ApplicationPath, DirNameAndModuleName)
{
    EXPECT_EQ(moDirName(L"C:\\a\\b.exe"), L"C:\\a");
    EXPECT_EQ(moDirName(L"C:/a\\b/c.exe"), L"C:/a\\b");
    EXPECT_EQ(moDirName(L"C:\\a/b\\c.exe"), L"C:\\a/b");
    EXPECT_EQ(moDirName(L"plain"), L"plain");

    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    EXPECT_EQ(moModuleFileName(nullptr), self);
    EXPECT_EQ(MoApplicationPath::instance(), self);
    EXPECT_EQ(moApplicationDirPath(), moDirName(self));
}

// Any thread may ask for the program's name at once; the string counts are not atomic, so
// no copy handed out may share the process-wide block.
TEST(ApplicationPath, ReadFromManyThreadsAtOnce)
{
    const MoString first = MoApplicationPath::instance();
    EXPECT_FALSE(first.isSharedWith(MoApplicationPath::instance()));

    std::atomic<int> mismatches{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t)
        readers.emplace_back([&] {
            for (int i = 0; i < 20000; ++i)
                if (moApplicationDirPath() != moDirName(first))
                    ++mismatches;
        });
    for (std::thread &reader : readers)
        reader.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(MoApplicationPath::instance(), first);
}

TEST(ApplicationPath, NameLongerThanTheBufferIsReturnedWhole)
{
    // Wine starts no program whose path exceeds MAX_PATH, so the growth is driven by a
    // first buffer shorter than the name instead.
    wchar_t self[MAX_PATH] = L"";
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_GT(n, 20u);
    for (const DWORD initial : {DWORD(1), DWORD(4), DWORD(20), n, n + 1})
        EXPECT_EQ(moModuleFileName(nullptr, initial), self) << initial;
}
