#pragma once

// Set at start-up when the font family "微软雅黑" exists; the setup's and the uninstaller's
// windows then use it, else "宋体".
extern bool g_yaheiFontAvailable;

// Enumerates the families named "微软雅黑" on the screen and sets g_yaheiFontAvailable.
void probeSetupFont();
