#include "setupv2/common/setupfont.h"

#include "toolkit/core/mofontfamily.h"

bool g_yaheiFontAvailable = false;

void probeSetupFont()
{
    g_yaheiFontAvailable = moFontFamilyInstalled(L"微软雅黑");
}
