#pragma once

#include <windows.h>

#include <memory>

struct CLocalFreeDeleter
{
    void operator()(void *memory) const { ::LocalFree(memory); }
};

// Memory a Win32 call allocated for the caller with LocalAlloc (security descriptors,
// FormatMessage texts, CommandLineToArgvW lists).
template <typename T>
using CLocalMemory = std::unique_ptr<T, CLocalFreeDeleter>;
