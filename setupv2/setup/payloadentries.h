#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The paths (below the install folder, "\"-separated) that extracting the 7z archive held
// in memory writes, folders included, in archive order; read from the archive's header
// without decoding anything. False when the archive cannot be read.
bool listArchiveTargets(const void *data, size_t size, std::vector<std::wstring> &targets);
