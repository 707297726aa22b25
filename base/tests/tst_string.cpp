#include "base/mobytearray.h"
#include "base/mostring.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <thread>
#include <vector>

namespace {

const wchar_t kChinese[] = L"正在检测安装环境，请稍等...";
const char kChineseUtf8[] = u8"正在检测安装环境，请稍等...";

} // namespace

TEST(MoString, CapacityRule)
{
    const struct
    {
        int wanted;
        int capacity;
    } cases[] = {{1, 9}, {5, 13}, {6, 6}, {9, 9}, {13, 13}, {14, 22}, {22, 54}, {23, 55},
                 {100, 132}, {2000, 2000}, {2100, 4148}};
    for (const auto &c : cases)
        EXPECT_EQ(MoString::growCapacity(c.wanted), c.capacity) << c.wanted;

    MoString s;
    s.resize(5);
    EXPECT_EQ(s.capacity(), 13);
    s.resize(14);
    EXPECT_EQ(s.capacity(), 22);
    s.resize(3); // never shrinks
    EXPECT_EQ(s.capacity(), 22);
    EXPECT_EQ(s.size(), 3);
    s.resize(100);
    EXPECT_EQ(s.capacity(), 132);
}

TEST(MoString, RepeatedAppendsFollowTheCapacityRule)
{
    MoString s;
    for (int i = 0; i < 1000; ++i) {
        const int capacityBefore = s.capacity();
        s.append(static_cast<wchar_t>(L'a' + i % 26));
        if (s.capacity() != capacityBefore) {
            ASSERT_EQ(s.capacity(), MoString::growCapacity(i + 1)) << i;
        }
    }
    EXPECT_EQ(s.size(), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(s.at(i), L'a' + i % 26) << i;
    EXPECT_EQ(s.constData()[1000], L'\0');
}

TEST(MoString, CopiesAreUnchangedByWrites)
{
    MoString a(L"hello");
    MoString b = a;
    EXPECT_TRUE(a.isSharedWith(b));
    b.append(L" world");
    EXPECT_EQ(a, L"hello");
    EXPECT_EQ(b, L"hello world");
    EXPECT_FALSE(a.isSharedWith(b));

    MoString c = a;
    c.data()[0] = L'j';
    EXPECT_EQ(a, L"hello");
    EXPECT_EQ(c, L"jello");

    MoString d = a;
    d.remove(0, 2);
    MoString e = a;
    e.replace(L"l", L"L");
    MoString f = a;
    f.resize(2);
    EXPECT_EQ(a, L"hello");
    EXPECT_EQ(d, L"llo");
    EXPECT_EQ(e, L"heLLo");
    EXPECT_EQ(f, L"he");

    MoString shared = a;
    const MoString upper = shared.toUpper();
    EXPECT_EQ(upper, L"HELLO");
    EXPECT_EQ(shared, L"hello");
    EXPECT_EQ(a, L"hello");
    EXPECT_TRUE(a.isSharedWith(shared));

    MoString g = a;
    g.detach();
    EXPECT_TRUE(g.isDetached());
    EXPECT_FALSE(a.isSharedWith(g));
    EXPECT_EQ(g, a);
}

TEST(MoString, SelfAssignmentAndSelfAppend)
{
    MoString s(L"ab");
    const MoString &same = s;
    s = same;
    EXPECT_EQ(s, L"ab");
    s.append(s);
    EXPECT_EQ(s, L"abab");
    s.append(s.constData() + 1);
    EXPECT_EQ(s, L"abab" L"bab");
}

TEST(MoString, NullAndEmpty)
{
    MoString null;
    MoString empty(L"x");
    empty.resize(0);
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(null, empty);
    EXPECT_EQ(null.size(), 0);
    EXPECT_EQ(empty.size(), 0);
    EXPECT_EQ(null, L"");
    EXPECT_STREQ(null.constData(), L"");
    EXPECT_TRUE(MoString(static_cast<const wchar_t *>(nullptr)).isNull());
    EXPECT_FALSE(MoString(L"").isNull());

    MoString appended;
    appended.append(MoString());
    EXPECT_TRUE(appended.isNull());
    const MoString other(L"abc");
    appended.append(other);
    EXPECT_TRUE(appended.isSharedWith(other)); // appending to null shares

    MoString cleared(L"abc");
    cleared.clear();
    EXPECT_TRUE(cleared.isNull());

    EXPECT_TRUE(null.startsWith(MoString()));
    EXPECT_FALSE(null.startsWith(empty));
    EXPECT_TRUE(empty.startsWith(null));
    EXPECT_TRUE(empty.startsWith(empty));
    EXPECT_FALSE(empty.startsWith(L"a"));
    EXPECT_TRUE(MoString(L"abc").startsWith(L"ab"));
    EXPECT_TRUE(MoString(L"abc").startsWith(MoString()));
    EXPECT_FALSE(MoString(L"abc").startsWith(L"abcd"));
    EXPECT_TRUE(MoString(L"a.png").endsWith(L".png"));
    EXPECT_FALSE(MoString(L"png").endsWith(L".png"));
}

TEST(MoString, Pieces)
{
    const MoString abc(L"abc");
    EXPECT_TRUE(abc.mid(3).isNull());
    EXPECT_TRUE(MoString().mid(0).isNull());
    EXPECT_EQ(abc.mid(1, 10), L"bc");
    EXPECT_TRUE(abc.mid(0).isSharedWith(abc));
    EXPECT_EQ(abc.mid(1, 1), L"b");
    EXPECT_EQ(abc.mid(-1, 2), L"a");
    EXPECT_EQ(abc.mid(-1), L"abc");
    EXPECT_TRUE(abc.mid(-5, 2).isEmpty());
    EXPECT_EQ(abc.left(2), L"ab");
    EXPECT_TRUE(abc.left(3).isSharedWith(abc));
    EXPECT_TRUE(abc.left(-1).isSharedWith(abc));
    EXPECT_EQ(abc.right(2), L"bc");
    EXPECT_TRUE(abc.right(5).isSharedWith(abc));
    EXPECT_EQ(abc.left(0), L"");
}

TEST(MoString, Search)
{
    const MoString s(L"a=b=c");
    EXPECT_EQ(s.lastIndexOf(L'=', -1), 3);
    EXPECT_EQ(s.lastIndexOf(L'=', 2), 1);
    EXPECT_EQ(s.lastIndexOf(L'=', 0), -1);
    EXPECT_EQ(s.lastIndexOf(L'=', 5), -1);
    EXPECT_EQ(s.lastIndexOf(MoString(L"="), -1), 3);
    EXPECT_EQ(s.lastIndexOf(MoString(L"=c")), 3);
    EXPECT_EQ(s.lastIndexOf(MoString(L"=b"), -2), 1);
    EXPECT_EQ(s.indexOf(L'='), 1);
    EXPECT_EQ(s.indexOf(L'=', 2), 3);
    EXPECT_EQ(s.indexOf(L'=', 5), -1);
    EXPECT_EQ(s.indexOf(L"b=c"), 2);
    EXPECT_EQ(s.indexOf(L"x"), -1);
    EXPECT_EQ(s.indexOf(MoString(), 2), 2); // an empty needle is found at from
    EXPECT_EQ(MoString().indexOf(MoString()), -1);
    EXPECT_EQ(s.indexOf(L"a", 5), -1);
    EXPECT_TRUE(s.contains(L"b=c"));
    EXPECT_FALSE(s.contains(L"c=b"));
}

TEST(MoString, ReplaceAndRemove)
{
    const struct
    {
        const wchar_t *text, *before, *after, *result;
    } cases[] = {{L"abab", L"ab", L"x", L"xx"},
                 {L"aaa", L"aa", L"b", L"ba"},
                 {L"a\\b\\c", L"\\", L"/", L"a/b/c"},
                 {L"abc", L"", L"x", L"abc"},
                 {L"abc", L"z", L"x", L"abc"},
                 {L"abc", L"abc", L"", L""}};
    for (const auto &c : cases) {
        MoString s(c.text);
        s.replace(c.before, c.after);
        EXPECT_EQ(s, c.result) << c.text;
    }
    MoString untouched(L"abc");
    const MoString before = untouched;
    untouched.replace(MoString(), L"x");
    EXPECT_TRUE(untouched.isSharedWith(before));

    const struct
    {
        int position, n;
        const wchar_t *result;
    } removals[] = {{1, 1, L"acde"}, {-2, 1, L"abce"}, {3, 10, L"abc"}, {5, 1, L"abcde"},
                    {-9, 1, L"abcde"}, {1, 0, L"abcde"}, {0, 5, L""}};
    for (const auto &r : removals) {
        MoString s(L"abcde");
        s.remove(r.position, r.n);
        EXPECT_EQ(s, r.result) << r.position << "," << r.n;
    }
}

TEST(MoString, Compare)
{
    EXPECT_LT(MoString(L"ab").compare(L"abc"), 0);
    EXPECT_GT(MoString(L"b").compare(L"abc"), 0);
    EXPECT_EQ(MoString(L"abc").compare(L"abc"), 0);
    EXPECT_GT(MoString(L"\xFFFF").compare(L"a"), 0); // unsigned units
    EXPECT_TRUE(MoString(L"a") < MoString(L"b"));
    EXPECT_TRUE(MoString(L"ab") != MoString(L"abc"));
    EXPECT_TRUE(MoString(L"abc") == L"abc");
    EXPECT_FALSE(MoString(L"abc") == L"ab");
}

TEST(MoString, ChineseThroughUtf8AndUtf16)
{
    const MoString fromUtf16(kChinese);
    const MoString fromUtf8 = MoString::fromUtf8(kChineseUtf8);
    EXPECT_EQ(fromUtf8, fromUtf16);
    EXPECT_EQ(fromUtf8.size(), static_cast<int>(wcslen(kChinese)));
    const MoByteArray utf8 = fromUtf16.toUtf8();
    EXPECT_EQ(utf8.size(), static_cast<int>(strlen(kChineseUtf8)));
    EXPECT_STREQ(utf8.constData(), kChineseUtf8);
    EXPECT_EQ(MoString::fromUtf8(utf8.constData(), utf8.size()), fromUtf16);
    EXPECT_EQ(MoString::fromUtf8(kChineseUtf8, 6), L"正在"); // two 3-byte characters
    EXPECT_EQ(fromUtf16.toStdWString(), std::wstring(kChinese));
    EXPECT_EQ(MoString::fromStdWString(kChinese), fromUtf16);
    EXPECT_EQ(MoString::fromWCharArray(kChinese, 2), L"正在");
    EXPECT_EQ(MoString::fromWCharArray(kChinese), fromUtf16);
    EXPECT_EQ(MoString(kChinese, -1), fromUtf16);
    EXPECT_TRUE(MoString::fromUtf8(nullptr).isNull());
    EXPECT_TRUE(MoString::fromUtf8("").isEmpty());
    EXPECT_TRUE(MoString().toUtf8().isNull());

    EXPECT_EQ(MoString("plain"), L"plain");
    // The ANSI code page: 936 in the test environment, as on the product's machines.
    ASSERT_EQ(GetACP(), 936u);
    const char gbk[] = "\xD5\xFD\xD4\xDA"; // 正在
    EXPECT_EQ(MoString(gbk), L"正在");
    EXPECT_EQ(MoString::fromLocal8Bit(gbk, 2), L"正");
    EXPECT_STREQ(MoString(L"正在").toLocal8Bit().constData(), gbk);
}

TEST(MoString, Numbers)
{
    const struct
    {
        int value, base;
        const wchar_t *text;
    } cases[] = {{0, 10, L"0"},
                 {42, 10, L"42"},
                 {-5, 10, L"-5"},
                 {INT_MIN, 10, L"-2147483648"},
                 {INT_MAX, 10, L"2147483647"},
                 {255, 16, L"ff"},
                 {-1, 16, L"ffffffff"},
                 {5, 2, L"101"},
                 {INT_MIN, 2, L"10000000000000000000000000000000"},
                 {35, 36, L"z"}};
    for (const auto &c : cases)
        EXPECT_EQ(MoString::number(c.value, c.base), c.text) << c.value << " base " << c.base;
}

TEST(MoString, SharedBlocksAcrossThreads)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 20000; ++i) {
                MoString null;
                MoString empty(L"x");
                empty.resize(0);
                MoString copy = null;
                copy = empty;
            }
        });
    }
    for (std::thread &th : threads)
        th.join();
    EXPECT_TRUE(MoString().isNull());
    EXPECT_EQ(MoString(), L"");
}

TEST(MoByteArray, NullEmptyAndSharing)
{
    EXPECT_TRUE(MoByteArray().isNull());
    const char zeroFirst[] = {0, 'a', 'b'};
    const MoByteArray z(zeroFirst, 3);
    EXPECT_EQ(z.size(), 0);
    EXPECT_FALSE(z.isNull());
    EXPECT_TRUE(MoByteArray(nullptr, 5).isNull());

    MoByteArray a("bytes");
    MoByteArray b = a;
    EXPECT_TRUE(a.isSharedWith(b));
    b.data()[0] = 'B';
    EXPECT_STREQ(a.constData(), "bytes");
    EXPECT_STREQ(b.constData(), "Bytes");
    b.append("!", 1);
    EXPECT_EQ(b, MoByteArray("Bytes!"));
    EXPECT_NE(a, b);

    const char binary[] = {'a', 0, 'b'};
    const MoByteArray bin(binary, 3);
    EXPECT_EQ(bin.size(), 3);
    EXPECT_EQ(bin.at(2), 'b');
}

// No bytes are read when none are given: an empty range may end at an unreadable page.
TEST(MoByteArray, ZeroLengthReadsNothing)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    char *pages = static_cast<char *>(
        VirtualAlloc(nullptr, 2 * info.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(pages + info.dwPageSize, info.dwPageSize, PAGE_NOACCESS, &old));
    const MoByteArray empty(pages + info.dwPageSize, 0);
    EXPECT_EQ(empty.size(), 0);
    EXPECT_FALSE(empty.isNull());
    VirtualFree(pages, 0, MEM_RELEASE);
}

TEST(MoByteArray, ResizeGrowsAndShrinks)
{
    EXPECT_EQ(MoByteArray::growCapacity(5), 21);
    EXPECT_EQ(MoByteArray::growCapacity(12), 12);
    EXPECT_EQ(MoByteArray::growCapacity(44), 108);

    MoByteArray a;
    a.resize(10);
    EXPECT_EQ(a.capacity(), 10); // from null: exactly n
    EXPECT_EQ(a.constData()[10], '\0');
    a.resize(100);
    const int grown = a.capacity();
    EXPECT_GE(grown, 100);
    a.resize(90); // not below half the capacity: stays
    EXPECT_EQ(a.capacity(), grown);
    a.resize(20);
    EXPECT_LT(a.capacity(), grown);
    EXPECT_EQ(a.size(), 20);
    a.resize(0);
    EXPECT_FALSE(a.isNull());
    EXPECT_TRUE(a.isEmpty());

    MoByteArray shared("abcdef");
    MoByteArray copy = shared;
    copy.resize(3);
    EXPECT_STREQ(copy.constData(), "abc");
    EXPECT_STREQ(shared.constData(), "abcdef");
    copy.detach();
    EXPECT_TRUE(copy.isDetached());
}
