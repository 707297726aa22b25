#pragma once

#include "base/mobytearray.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/mofont.h"
#include "toolkit/core/moimage.h"
#include "toolkit/core/mopaintengine.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Every widget test runs with an application object (GDI+, timers, path aliases).
class WidgetTest : public ::testing::Test
{
protected:
    MoApplication m_application;
};

// Dispatches this thread's messages until done says so or the generous bound is up.
inline bool pumpUntil(const std::function<bool()> &done, DWORD ms = 20000)
{
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(1);
    }
    return done();
}

inline MoByteArray bytesOf(const std::string &data)
{
    MoByteArray bytes;
    bytes.append(data.data(), static_cast<int>(data.size()));
    return bytes;
}

inline std::string rectText(const MoRectF &r)
{
    char text[96];
    snprintf(text, sizeof text, "%g,%g %gx%g", r.x(), r.y(), r.width(), r.height());
    return text;
}

inline std::string rectText(const MoRect &r)
{
    char text[96];
    snprintf(text, sizeof text, "%d,%d-%d,%d", r.left(), r.top(), r.right(), r.bottom());
    return text;
}

// Writes down every drawing call instead of drawing.
class RecordingEngine : public MoPaintEngine
{
public:
    std::vector<std::string> calls;

    void fillRect(const MoRectF &rect, const MoColor &color) override
    {
        char text[32];
        snprintf(text, sizeof text, " #%08x", static_cast<unsigned>(color.toArgb()));
        calls.push_back("fill " + rectText(rect) + text);
    }
    void drawRect(const MoRectF &rect, const MoColor &) override
    {
        calls.push_back("rect " + rectText(rect));
    }
    void drawLine(const MoPoint &, const MoPoint &, const MoColor &) override
    {
        calls.push_back("line");
    }
    void drawImage(int x, int y, int width, int height, const MoImage &) override
    {
        calls.push_back("image " + rectText(MoRectF(x, y, width, height)));
    }
    void drawImage(const MoRectF &target, const MoImage &, const MoRectF &source) override
    {
        calls.push_back("part " + rectText(target) + " from " + rectText(source));
    }
    void drawBorderImage(const MoRect &target, const MoImage &, const MoMargins &margins) override
    {
        char text[64];
        snprintf(text, sizeof text, " margins %d,%d,%d,%d", margins.left(), margins.top(),
                 margins.right(), margins.bottom());
        calls.push_back("border " + rectText(target) + text);
    }
    void drawText(const MoRectF &rect, const MoString &, const MoFont &) override
    {
        calls.push_back("text " + rectText(rect));
    }
};
