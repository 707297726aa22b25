// The bare program of the start-up benchmark: a layered window of the check window's size,
// centred on the screen, one GDI+ frame (a white rounded panel with a line of text) through
// UpdateLayeredWindow, then it waits to be ended.
#include "bench/barelayeredwindow.h"

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const int width = 351;
    const int height = 192;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    const bench::BareLayeredWindow bare(L"BareFrame", x, y, width, height);
    {
        Gdiplus::Graphics graphics(bare.memoryDC());
        Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
        graphics.FillRectangle(&white, 11, 11, width - 22, height - 22);
        Gdiplus::FontFamily family(L"微软雅黑");
        Gdiplus::Font font(&family, 12, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        Gdiplus::SolidBrush ink(Gdiplus::Color(255, 62, 62, 62));
        graphics.DrawString(L"正在检测安装环境，请稍等...", -1, &font, Gdiplus::PointF(80, 70), &ink);
    }
    bare.push();
    bare.show();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
