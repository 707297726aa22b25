#include "toolkit/core/mofont.h"
#include "toolkit/core/mofontfamily.h"
#include "toolkit/core/mofontmetrics.h"

#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>

// Measuring needs GDI+; the fonts of the test prefix include the CJK family under its
// Chinese and English names.
class FontTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&s_token, &input, nullptr), Gdiplus::Ok);
    }
    static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(s_token); }

    static ULONG_PTR s_token;
};
ULONG_PTR FontTest::s_token = 0;

namespace {

const MoString Sentence(L"The quick brown fox jumps over the lazy dog, then runs round the field twice.");

void expectZero(const MoRectF &r)
{
    EXPECT_EQ(r.x(), 0.0);
    EXPECT_EQ(r.y(), 0.0);
    EXPECT_EQ(r.width(), 0.0);
    EXPECT_EQ(r.height(), 0.0);
}

} // namespace

TEST(Color, DefaultsAndArgb)
{
    EXPECT_EQ(MoColor(), MoColor(0, 0, 0, 255));
    const MoColor c(62, 63, 64, 128);
    EXPECT_EQ(c.red(), 62);
    EXPECT_EQ(c.green(), 63);
    EXPECT_EQ(c.blue(), 64);
    EXPECT_EQ(c.alpha(), 128);
    EXPECT_EQ(c.toArgb(), 0x803E3F40u);
    EXPECT_EQ(MoColor(102, 102, 102).alpha(), 255);
    EXPECT_NE(MoColor(1, 2, 3, 4), MoColor(1, 2, 3, 5));
}

// One test, so that the changed default cannot leak into the others' expectations.
TEST(Font, DefaultFontAndItsSize)
{
    const MoFont before;
    EXPECT_EQ(before.family(), L"SimSun");
    EXPECT_EQ(before.style(), MoFont::Regular);
    EXPECT_EQ(before.pixelSize(), 14.0);
    EXPECT_EQ(before.color(), MoColor());

    MoFont::setDefaultPixelSize(12);
    const MoFont after;
    const MoFont named(MoString(L"宋体"));
    MoFont::setDefaultPixelSize(14);
    EXPECT_EQ(after.pixelSize(), 12.0);
    EXPECT_EQ(named.pixelSize(), 12.0);
    EXPECT_EQ(before.pixelSize(), 14.0);
    EXPECT_EQ(MoFont().pixelSize(), 14.0);
}

TEST(Font, ConstructorsTakeTheRestFromTheDefault)
{
    const MoFont family(MoString(L"微软雅黑"));
    EXPECT_EQ(family.family(), L"微软雅黑");
    EXPECT_EQ(family.style(), 0);
    EXPECT_EQ(family.pixelSize(), 14.0);
    EXPECT_EQ(family.color(), MoColor(0, 0, 0, 255));

    const MoFont sized(MoString(L"SimSun"), 12.5);
    EXPECT_EQ(sized.pixelSize(), 12.5);
    EXPECT_EQ(sized.style(), 0);

    MoFont f(MoString(L"Arial"), 20);
    f.setStyle(MoFont::Bold | MoFont::Underline);
    f.setColor(MoColor(1, 2, 3, 4));
    const MoFont copy(f);
    MoFont assigned;
    assigned = f;
    for (const MoFont *g : {&copy, static_cast<const MoFont *>(&assigned)}) {
        EXPECT_EQ(g->family(), L"Arial");
        EXPECT_EQ(g->style(), 5);
        EXPECT_EQ(g->pixelSize(), 20.0);
        EXPECT_EQ(g->color(), MoColor(1, 2, 3, 4));
    }
}

TEST_F(FontTest, BoundingRectCountsTrailingBlanks)
{
    const MoFont font;
    const MoRectF a = font.boundingRect(MoString(L"a"));
    const MoRectF aBlank = font.boundingRect(MoString(L"a "));
    EXPECT_GT(a.width(), 0.0);
    EXPECT_GT(a.height(), 0.0);
    EXPECT_GT(aBlank.width(), a.width());
    EXPECT_EQ(aBlank.height(), a.height());
    EXPECT_EQ(a.x(), 0.0);
    EXPECT_EQ(a.y(), 0.0);
    expectZero(font.boundingRect(MoString(L"")));
    expectZero(font.boundingRect(MoString()));
}

TEST_F(FontTest, BoundingRectFollowsFamilySizeAndText)
{
    const MoString chinese(L"中文安装");
    for (const wchar_t *family : {L"SimSun", L"宋体", L"微软雅黑"}) {
        const MoRectF r = MoFont(MoString(family)).boundingRect(chinese);
        EXPECT_GE(r.width(), 4 * 14.0 - 1) << "four CJK glyphs about one em each in " << family;
        EXPECT_GT(r.height(), 0.0);
    }
    const MoRectF small = MoFont(MoString(L"SimSun"), 12).boundingRect(chinese);
    const MoRectF large = MoFont(MoString(L"SimSun"), 24).boundingRect(chinese);
    EXPECT_GT(large.width(), small.width() * 1.5);
    EXPECT_GT(large.height(), small.height());
    const MoFont font;
    EXPECT_GT(font.boundingRect(MoString(L"abcabc")).width(), font.boundingRect(MoString(L"abc")).width());
    // Fractions are kept, not rounded.
    EXPECT_NE(std::floor(font.boundingRect(MoString(L"a")).width()), font.boundingRect(MoString(L"a")).width());
}

// Text in a family that is not installed is measured, like drawn, in the fallback family:
// the face GDI selects for the system's message font (the prefix's zh-CN system draws it
// in a Chinese family that GDI+ knows).
TEST_F(FontTest, FamilyThatIsNotInstalledMeasuresInTheFallbackFamily)
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    const HFONT messageFont = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, messageFont);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(messageFont);
    const MoString fallback = moFallbackFontFamily();
    EXPECT_EQ(fallback, MoString(face));
    EXPECT_TRUE(moFontFamilyInstalled(face));

    const MoFont missing(MoString(L"No Such Family 7f3a"));
    const MoFont standIn(fallback);
    const MoRectF measured = missing.boundingRect(MoString(L"abc 安装"));
    EXPECT_GT(measured.width(), 0.0);
    EXPECT_EQ(measured, standIn.boundingRect(MoString(L"abc 安装")));
    EXPECT_EQ(missing.wrappedSize(Sentence, 100), standIn.wrappedSize(Sentence, 100));
}

// The fallback is decided once per family name and said once in the log, however often
// the family is measured.
TEST_F(FontTest, AMissingFamilyIsReportedOnce)
{
    std::wstringstream log;
    std::wstreambuf *const old = std::wcout.rdbuf(log.rdbuf());
    const MoFont missing(MoString(L"No Such Family c41d"));
    for (int i = 0; i < 3; ++i) {
        missing.boundingRect(MoString(L"abc"));
        MoFontMetrics(missing).boundingRect(MoString(L"abcd"));
    }
    MoFont(MoString(L"No Such Family 0b2e")).boundingRect(MoString(L"abc"));
    std::wcout.rdbuf(old);
    const std::wstring text = log.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 2)
        << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(L"No Such Family c41d"), std::wstring::npos);
    EXPECT_NE(text.find(L"No Such Family 0b2e"), std::wstring::npos);
}

// One context serves many measurements, each the one a fresh context gives.
TEST_F(FontTest, MetricsMeasureAsTheFontDoes)
{
    const MoFont font;
    const MoFontMetrics metrics(font);
    ASSERT_TRUE(metrics.isValid());
    const std::wstring text(L"安装 Setup 123 ");
    for (int length = 0; length <= static_cast<int>(text.size()); ++length) {
        SCOPED_TRACE(length);
        const MoString prefix(text.c_str(), length);
        EXPECT_EQ(metrics.boundingRect(text.c_str(), length), font.boundingRect(prefix));
        EXPECT_EQ(metrics.boundingRect(prefix), font.boundingRect(prefix));
    }
    EXPECT_EQ(metrics.wrappedSize(Sentence, 120), font.wrappedSize(Sentence, 120));
}

// The windows pick "微软雅黑" when GDI enumerates it; the prefix offers it as a replacement.
TEST(FontFamily, InstalledFamiliesByName)
{
    EXPECT_TRUE(moFontFamilyInstalled(L"微软雅黑"));
    EXPECT_TRUE(moFontFamilyInstalled(L"宋体"));
    EXPECT_FALSE(moFontFamilyInstalled(L"No Such Family 9"));
    EXPECT_FALSE(moFontFamilyInstalled(L""));
}

TEST_F(FontTest, WrappedSizeWrapsToTheWidth)
{
    const MoFont font;
    const double lineHeight = font.boundingRect(MoString(L"The")).height();
    const double unwrapped = font.boundingRect(Sentence).width();
    for (double width : {100.0, 150.5, 250.0}) {
        SCOPED_TRACE(width);
        const MoRectF r = font.wrappedSize(Sentence, width);
        EXPECT_EQ(r.x(), 0.0);
        EXPECT_EQ(r.y(), 0.0);
        EXPECT_GT(r.width(), 0.0);
        EXPECT_LE(r.width(), std::ceil(width));
        EXPECT_EQ(r.width(), std::floor(r.width()));
        // Every line is at most the width long, blanks at the breaks aside.
        EXPECT_GE(r.height(), lineHeight * std::floor(0.9 * unwrapped / width));
        EXPECT_GE(r.height(), 2 * lineHeight);
    }
    EXPECT_GT(font.wrappedSize(Sentence, 100).height(), font.wrappedSize(Sentence, 250).height());

    // Unwrapped, the same text is one line.
    const MoRectF wide = font.wrappedSize(Sentence, 10000);
    EXPECT_EQ(wide.width(), std::ceil(unwrapped));
    EXPECT_EQ(wide.height(), lineHeight);

    const MoRectF chinese = font.wrappedSize(MoString(L"安装程序正在把文件复制到您选择的文件夹中，请稍候。"), 100);
    EXPECT_LE(chinese.width(), 100.0);
    EXPECT_GE(chinese.height(), 3 * lineHeight);

    expectZero(font.wrappedSize(MoString(L""), 100));
}
