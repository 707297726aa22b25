#pragma once
// The bare side of the window benchmarks: a layered pop-up window and a 32-bit DIB section
// with bottom-up rows, as the toolkit's surfaces have, selected into a memory DC and put on
// the screen with UpdateLayeredWindowIndirect.
#include <windows.h>

#include <cstdint>

namespace bench {

class BareLayeredWindow
{
public:
    BareLayeredWindow(const wchar_t *className, int x, int y, int width, int height, DWORD exStyle = 0)
        : m_origin{x, y}, m_size{width, height}
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = className;
        RegisterClassW(&wc);
        m_window = CreateWindowExW(WS_EX_LAYERED | exStyle, className, L"", WS_POPUP, x, y, width, height,
                                   nullptr, nullptr, wc.hInstance, nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_memory = CreateCompatibleDC(nullptr);
        m_dib = CreateDIBSection(m_memory, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_old = SelectObject(m_memory, m_dib);
    }
    ~BareLayeredWindow()
    {
        SelectObject(m_memory, m_old);
        DeleteObject(m_dib);
        DeleteDC(m_memory);
        DestroyWindow(m_window);
    }
    BareLayeredWindow(const BareLayeredWindow &) = delete;
    BareLayeredWindow &operator=(const BareLayeredWindow &) = delete;

    HWND window() const { return m_window; }
    HDC memoryDC() const { return m_memory; }
    uint32_t *pixels() const { return static_cast<uint32_t *>(m_bits); }
    void show() const { ShowWindow(m_window, SW_SHOWNOACTIVATE); }

    // The whole surface, or only `dirty` (window coordinates) of it.
    void push(const RECT *dirty = nullptr) const
    {
        POINT destination = m_origin;
        SIZE size = m_size;
        POINT source = {0, 0};
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const HDC screen = GetDC(m_window);
        UPDATELAYEREDWINDOWINFO info = {};
        info.cbSize = sizeof(info);
        info.hdcDst = screen;
        info.pptDst = &destination;
        info.psize = &size;
        info.hdcSrc = m_memory;
        info.pptSrc = &source;
        info.pblend = &blend;
        info.dwFlags = ULW_ALPHA;
        info.prcDirty = dirty;
        UpdateLayeredWindowIndirect(m_window, &info);
        ReleaseDC(m_window, screen);
    }

private:
    POINT m_origin;
    SIZE m_size;
    HWND m_window = nullptr;
    HDC m_memory = nullptr;
    HBITMAP m_dib = nullptr;
    HGDIOBJ m_old = nullptr;
    void *m_bits = nullptr;
};

} // namespace bench
