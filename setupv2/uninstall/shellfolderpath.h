#pragma once

#include <string>

// The path of a shell folder (CSIDL_*), without a trailing backslash; "" when it has none.
std::wstring specialFolderPath(int csidl);
