#pragma once

#include <objidl.h>
#include <wrl/client.h>

#include <cstddef>

// A stream over a copy of the bytes, in memory the stream owns: the memory goes with the
// stream's last reference (a GDI+ bitmap made from it holds one as long as it lives).
// Null when memory or the stream cannot be had.
Microsoft::WRL::ComPtr<IStream> createMemoryStream(const void *data, std::size_t size);
