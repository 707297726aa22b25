#include "toolkit/widgets/mocharformat.h"
#include "toolkit/widgets/motextdocument.h"
#include "toolkit/widgets/motextlayoutengine.h"

#include "base/moglobal.h"
#include "toolkit/core/mopainter.h"

#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Measures with GDI+ in the default font; expectations come from the same format's
// measurements, so they hold for whatever widths the prefix's fonts give.
class TextLayoutTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&s_token, &input, nullptr), Gdiplus::Ok);
    }
    static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(s_token); }

    double width(const wchar_t *text) const { return m_format.measure(MoString(text)).width(); }

    MoCharFormat m_format;
    MoTextLayoutEngine m_engine;

private:
    static ULONG_PTR s_token;
};

ULONG_PTR TextLayoutTest::s_token = 0;

TEST_F(TextLayoutTest, FormatMeasuresTrailingBlanksAndSingleCharacters)
{
    EXPECT_GT(width(L"a "), width(L"a"));
    EXPECT_GT(m_format.measure(MoString(L"a")).height(), 0);
    const MoChar chars[] = {MoChar('a'), MoChar('b')};
    EXPECT_DOUBLE_EQ(m_format.measure(chars, 2).width(), width(L"ab"));
    EXPECT_DOUBLE_EQ(m_format.measure(MoChar('a')).width(), width(L"a"));
    EXPECT_DOUBLE_EQ(m_format.measure(chars, 0).width(), 0);
}

// A one-run document is one fragment on one line, however narrow the rectangle.
TEST_F(TextLayoutTest, OneRunIsOneFragment)
{
    MoTextDocument document;
    MoVector<MoString> strings;
    MoVector<MoRectF> rects;
    MoVector<MoCharFormat *> formats;
    EXPECT_TRUE(m_engine.layout(document, MoRectF(5, 6, 10, 20), &strings, &rects, &formats));
    EXPECT_TRUE(strings.isEmpty());

    document.appendText(MoString(L"a rather long line of text"));
    EXPECT_TRUE(m_engine.layout(document, MoRectF(5, 6, 10, 20), &strings, &rects, &formats));
    ASSERT_EQ(strings.size(), 1);
    EXPECT_EQ(strings.at(0).toStdWString(), L"a rather long line of text");
    EXPECT_DOUBLE_EQ(rects.at(0).x(), 5);
    EXPECT_DOUBLE_EQ(rects.at(0).y(), 6);
    EXPECT_DOUBLE_EQ(rects.at(0).width(), document.charRunFormat(0)->measure(strings.at(0)).width());
    EXPECT_EQ(formats.at(0), document.charRunFormat(0));

    MoRectF bounds;
    m_engine.setReferenceRect(MoRectF(0, 0, 1, 1));
    EXPECT_TRUE(m_engine.boundingRect(document, MoRectF(5, 6, 10, 20), &bounds));
    EXPECT_DOUBLE_EQ(bounds.x(), 0);
    EXPECT_DOUBLE_EQ(bounds.right(), rects.at(0).right());
}

// A click falls before the character whose right edge, less 2 pixels, it does not pass.
TEST_F(TextLayoutTest, HitTest)
{
    MoTextDocument document;
    document.appendText(MoString(L"WiW"));
    const double first = width(L"W");
    const double two = width(L"Wi");
    const MoPointF origin(10, 0);
    EXPECT_EQ(m_engine.hitTest(document, origin, 0), 0);
    EXPECT_EQ(m_engine.hitTest(document, origin, 10 + first - 2), 0);
    EXPECT_EQ(m_engine.hitTest(document, origin, 10 + first - 1.5), 1);
    EXPECT_EQ(m_engine.hitTest(document, origin, 10 + two - 2), 1);
    EXPECT_EQ(m_engine.hitTest(document, origin, 10 + two - 1.5), 2);
    EXPECT_EQ(m_engine.hitTest(document, origin, 1000), 3);
    MoTextDocument empty;
    EXPECT_EQ(m_engine.hitTest(empty, origin, 5), 0);
}

// The search among the prefixes answers as trying every prefix in turn does, for texts
// whose characters differ widely in width (CJK, narrow and wide Latin, blanks) and at every
// pixel across them.
TEST_F(TextLayoutTest, HitTestAnswersAsTryingEveryPrefixDoes)
{
    const std::wstring texts[] = {
        L"iiiiiiiiiiWWWWWWWWWW安装程序iiii  WW..安装",
        L"安装安装安装安装安装安装iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii",
        L"W i W i W i W安i安i安i安iWWWWWWWW",
    };
    for (const std::wstring &text : texts) {
        MoTextDocument document;
        document.appendText(MoString(text.c_str(), static_cast<int>(text.size())));
        std::vector<double> prefixWidths;
        for (size_t length = 1; length <= text.size(); ++length)
            prefixWidths.push_back(width(text.substr(0, length).c_str()));
        const MoPointF origin(3, 0);
        for (double x = -5; x <= prefixWidths.back() + 10; x += 1) {
            int expected = static_cast<int>(text.size());
            for (size_t i = 0; i < prefixWidths.size(); ++i) {
                if (origin.x() + prefixWidths[i] - 2 >= x) {
                    expected = static_cast<int>(i);
                    break;
                }
            }
            ASSERT_EQ(m_engine.hitTest(document, origin, x), expected) << "x " << x;
        }
    }
}

TEST_F(TextLayoutTest, CaretLine)
{
    const MoRectF rect(10.4, 3.6, 200, 20.2);
    MoTextDocument document;
    MoPointF top, bottom;
    EXPECT_TRUE(m_engine.cursorLine(document, rect, &top, &bottom));
    EXPECT_EQ(top, MoPointF(11, 4));
    EXPECT_EQ(bottom, MoPointF(11, 24));

    document.appendText(MoString(L"abc"));
    const double height = m_format.measure(MoString(L"abc")).height();
    document.cursor().moveToEnd();
    EXPECT_TRUE(m_engine.cursorLine(document, rect, &top, &bottom));
    EXPECT_DOUBLE_EQ(top.x(), 10.4 + width(L"abc") - 3);
    EXPECT_DOUBLE_EQ(top.y(), 3.6);
    EXPECT_DOUBLE_EQ(bottom.y(), 3.6 + height);

    document.cursor().setPosition(2);
    EXPECT_TRUE(m_engine.cursorLine(document, rect, &top, &bottom));
    EXPECT_DOUBLE_EQ(top.x(), 10.4 + width(L"ab") - 2);

    document.cursor().setPosition(0);
    EXPECT_TRUE(m_engine.cursorLine(document, rect, &top, &bottom));
    EXPECT_EQ(top, MoPointF(11, 4));
}

TEST_F(TextLayoutTest, SelectionFromTheLeftCaretToTheRight)
{
    const MoRectF rect(0, 0, 200, 20);
    MoTextDocument document;
    document.appendText(MoString(L"abcd"));
    MoVector<MoRectF> rects;
    document.cursor().setPosition(2);
    document.anchor().setPosition(2);
    EXPECT_FALSE(m_engine.selectionRects(document, rect, &rects));
    EXPECT_TRUE(rects.isEmpty());

    MoPointF left, leftBottom, right, rightBottom;
    document.cursor().setPosition(1);
    m_engine.caretLine(document, rect, document.cursor(), &left, &leftBottom);
    document.cursor().setPosition(3);
    m_engine.caretLine(document, rect, document.cursor(), &right, &rightBottom);
    for (const bool cursorFirst : {true, false}) {
        rects.clear();
        document.cursor().setPosition(cursorFirst ? 1 : 3);
        document.anchor().setPosition(cursorFirst ? 3 : 1);
        EXPECT_TRUE(m_engine.selectionRects(document, rect, &rects));
        ASSERT_EQ(rects.size(), 1);
        EXPECT_DOUBLE_EQ(rects.at(0).x(), left.x());
        EXPECT_DOUBLE_EQ(rects.at(0).width(), right.x() - left.x() + 1);
        EXPECT_DOUBLE_EQ(rects.at(0).height(), rightBottom.y() - right.y() + 1);
    }
}

// Drawn text lands inside the measured rectangle; an empty rectangle draws nothing.
TEST_F(TextLayoutTest, FormatDrawsInsideItsRectangle)
{
    MoPaintEngine engine;
    engine.resize(MoSize(120, 40));
    engine.begin();
    MoPainter painter(&engine);
    const auto drawn = [&engine](int fromX, int toX) {
        GdiFlush();
        DIBSECTION dib = {};
        if (GetObjectW(engine.surface(), sizeof(dib), &dib) != sizeof(dib))
            return -1;
        const auto *bits = static_cast<const uint32_t *>(dib.dsBm.bmBits);
        int count = 0;
        for (int y = 0; y < dib.dsBm.bmHeight; ++y)
            for (int x = fromX; x < toX; ++x)
                count += bits[y * dib.dsBm.bmWidth + x] != 0;
        return count;
    };
    EXPECT_EQ(m_format.draw(&painter, MoRectF(0, 0, 0, 20), MoString(L"WW")),
              MoRectF(0, 0, 0, 20));
    EXPECT_EQ(drawn(0, 120), 0);
    const MoChar chars[] = {MoChar('W'), MoChar('W')};
    const MoRectF rect = m_format.draw(&painter, MoPointF(10.5, 2.4), chars, 2);
    EXPECT_DOUBLE_EQ(rect.x(), 11);
    EXPECT_DOUBLE_EQ(rect.y(), 2);
    EXPECT_DOUBLE_EQ(rect.width(), moRound(width(L"WW")));
    EXPECT_GT(drawn(11, 11 + static_cast<int>(rect.width())), 0);
    EXPECT_EQ(drawn(0, 11), 0);
    engine.end();
}
