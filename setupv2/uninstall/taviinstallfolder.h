#pragma once

#include <windows.h>

#include <string>

// The uninstaller deletes its install folder as a whole, often as administrator, so the
// folder it is given (on the command line or from its own location) must first pass this
// check. On success `checked` holds the absolute folder with a trailing backslash.
// The folder must be an existing, absolute drive path that is no link, no drive root, no
// system, program or profile folder nor a parent of one, and it must be this product's
// install folder: it holds the product's "Launcher.xml" or the version folder, or it is
// the folder the setup registered.
bool checkInstallFolder(const std::wstring &folder, std::wstring &checked);

// Where an existing folder really is: long names, every link on its way resolved, with a
// trailing backslash; empty when that cannot be told or is no drive path.
std::wstring finalFolder(const std::wstring &folder);
// The same for a folder (or file) already open.
std::wstring finalFolderOfHandle(HANDLE handle);
