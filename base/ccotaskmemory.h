#pragma once

#include <objbase.h>

#include <memory>

struct CCoTaskMemFreeDeleter
{
    void operator()(void *memory) const { ::CoTaskMemFree(memory); }
};

// Memory a COM or shell call allocated for the caller with CoTaskMemAlloc (item id lists,
// known-folder paths).
template <typename T>
using CCoTaskMemory = std::unique_ptr<T, CCoTaskMemFreeDeleter>;
