#pragma once

// Pictures of real windows: the X display's screen captured through the screen DC, read
// at chosen pixels and kept as PNG artefacts in <build>/screens/.
#include "tests/support/testpaths.h"
#include "tests/support/ui/pngbytes.h"

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

// The screen as the X display shows it, captured through the screen DC.
class ScreenShot
{
public:
    ScreenShot(int x, int y, int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        const HDC screen = GetDC(nullptr);
        const HDC memory = CreateCompatibleDC(screen);
        m_dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, reinterpret_cast<void **>(&m_bits), nullptr, 0);
        const HGDIOBJ old = SelectObject(memory, m_dib);
        BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY);
        GdiFlush();
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    // The picture has one owner: a copy would delete it twice.
    ScreenShot(ScreenShot &&other) noexcept
        : m_width(other.m_width), m_height(other.m_height), m_dib(std::exchange(other.m_dib, nullptr)),
          m_bits(std::exchange(other.m_bits, nullptr))
    {
    }
    ScreenShot(const ScreenShot &) = delete;
    ScreenShot &operator=(const ScreenShot &) = delete;
    ~ScreenShot()
    {
        if (m_dib)
            DeleteObject(m_dib);
    }

    // 0xRRGGBB; 0 outside the picture and for a picture that could not be taken (a window
    // that went before it was captured), so a check fails instead of reading stray memory.
    uint32_t pixel(int x, int y) const
    {
        if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
            return 0;
        return m_bits[y * m_width + x] & 0xFFFFFF;
    }

    void save(const std::string &name) const
    {
        if (!m_bits)
            return;
        Gdiplus::GpBitmap *bitmap = nullptr;
        Gdiplus::DllExports::GdipCreateBitmapFromScan0(m_width, m_height, m_width * 4, PixelFormat32bppRGB,
                                                       reinterpret_cast<BYTE *>(m_bits), &bitmap);
        const std::string png = pngBytes(bitmap);
        Gdiplus::DllExports::GdipDisposeImage(bitmap);
        const std::string folder = toLinuxPath(buildPath(L"screens"));
        CreateDirectoryA(folder.c_str(), nullptr);
        std::ofstream(folder + "/" + name, std::ios::binary) << png;
    }

private:
    int m_width;
    int m_height;
    HBITMAP m_dib = nullptr;
    uint32_t *m_bits = nullptr;
};

inline bool closeTo(uint32_t actual, uint32_t expected, int tolerance = 3)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return false;
    }
    return true;
}

inline std::string hex(uint32_t colour)
{
    char text[16];
    snprintf(text, sizeof(text), "%06X", colour);
    return text;
}

