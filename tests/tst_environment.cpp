// The Windows tests rely on this environment: a Chinese (PRC) Windows with its fonts,
// a display for layered windows, and a private prefix.
#include <gtest/gtest.h>

#include <windows.h>

TEST(Environment, ChineseAnsiCodePage)
{
    EXPECT_EQ(GetACP(), 936u);
    char gbk[8] = {};
    // "中" in GBK is D6 D0.
    ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, L"中", 1, gbk, sizeof gbk, nullptr, nullptr), 0);
    EXPECT_EQ(static_cast<unsigned char>(gbk[0]), 0xD6);
    EXPECT_EQ(static_cast<unsigned char>(gbk[1]), 0xD0);
}

TEST(Environment, ChineseFontNamesResolve)
{
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    for (const wchar_t *name : {L"SimSun", L"宋体", L"微软雅黑"}) {
        HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, name);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size = {};
        EXPECT_TRUE(GetTextExtentPoint32W(dc, L"中文", 2, &size));
        EXPECT_GT(size.cx, 12) << "no CJK glyph widths for the font name";
        SelectObject(dc, old);
        DeleteObject(font);
    }
    ReleaseDC(nullptr, dc);
}

TEST(Environment, LayeredWindowsCanBeCreated)
{
    HWND w = CreateWindowExW(WS_EX_LAYERED, L"STATIC", L"probe", WS_POPUP, 0, 0, 10, 10, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(w, nullptr) << "no X display for Wine";
    if (w)
        DestroyWindow(w);
}
