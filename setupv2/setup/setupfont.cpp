#include "setupv2/setup/setupfont.h"

#include <windows.h>

bool g_yaheiFontAvailable = false;

namespace {

struct FontFamilyCount
{
    int raster = 0;
    int trueType = 0;
    int other = 0;
};

int CALLBACK enumFontFamilyProc(const LOGFONTW *, const TEXTMETRICW *, DWORD fontType,
                                LPARAM counters)
{
    g_yaheiFontAvailable = true;
    auto *count = reinterpret_cast<FontFamilyCount *>(counters);
    if (fontType & RASTER_FONTTYPE)
        ++count->raster;
    else if (fontType & TRUETYPE_FONTTYPE)
        ++count->trueType;
    else
        ++count->other;
    return 1;
}

} // namespace

void probeSetupFont()
{
    FontFamilyCount count;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesW(screen, L"微软雅黑", reinterpret_cast<FONTENUMPROCW>(&enumFontFamilyProc),
                      reinterpret_cast<LPARAM>(&count));
    ReleaseDC(nullptr, screen);
}
