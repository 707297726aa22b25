#pragma once

#include <string>

// The version folder below the install folder that holds the filter and the statistics
// tool (with a trailing backslash): this uninstaller's own version folder when present,
// else the first existing one that the install's "Launcher.xml" names, so that an install
// made by a newer setup is handled too. Only plain folder names directly below the
// install folder are taken from the file.
std::wstring productVersionFolder(const std::wstring &installFolder);
