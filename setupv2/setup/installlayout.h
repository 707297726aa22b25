#pragma once

#include <string>
#include <vector>

// Arranges the installed tree after extraction: the program and its run-time folder are
// copied from the version folder up to the install folder, and the virtual-camera filter
// with its splitter and codec libraries into "Stable", from where the filter is registered.
// Answers the filter file actually placed; empty when it could not be placed. A filter held
// by a running program is never overwritten: the copy goes to the next free numbered name.
// `placed` (optional) receives the path of every file copied.
std::wstring modifyDirStructure(const std::wstring &installDir, const std::wstring &versionDir,
                                const std::wstring &stableDir,
                                std::vector<std::wstring> *placed = nullptr);

// The numbered names tried for a filter in use end here.
constexpr int kMaxFilterCopyNumber = 99;
