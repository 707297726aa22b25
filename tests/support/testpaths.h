#pragma once

#include <string>

// Paths as the test programs see them under Wine, where drive Z: is the Linux root.

// "/a/b" -> "Z:\a\b" (UTF-8 in).
std::wstring toWinePath(const std::string &linuxPath);
// "Z:\a\b" -> "/a/b" (UTF-8 out); "" for a path off drive Z:.
std::string toLinuxPath(const std::wstring &winePath);
// A path below the build folder: buildPath(L"uninstfixture\\x") is <build>\uninstfixture\x.
std::wstring buildPath(const std::wstring &relative);
// A program or file beside the running test program (its helpers are built there).
std::wstring besideTest(const std::wstring &fileName);
