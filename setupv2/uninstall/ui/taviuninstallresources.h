#pragma once

#include "setupv2/common/tavisetupstyle.h"
#include "setupv2/common/tavititlebar.h"
#include "toolkit/core/mofont.h"

// What both uninstaller windows share before they build their items: the default text size
// of 12 pixels, the uninstaller's pictures (once per process) and the alias "uninstall",
// so that "uninstall:warning_icon.png" names a picture of that pack.
void initUninstallResources();

// The windows' text font: "微软雅黑" when the entry's font probe (probeSetupFont) found it,
// else "宋体", at 12 pixels in the colour.
MoFont uninstallFont(const MoColor &color);

// Both uninstaller windows: 351 x 193, the program's icon, their own shadow picture.
TaviSetupStyle::WindowLook uninstallWindowLook(const MoString &title, const MoColor &background);
// Their title strip: its own picture, the close button on the strip.
TaviTitleBar::Look uninstallTitleBarLook();
