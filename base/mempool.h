#pragma once

#include <cstddef>

// The toolkit's allocator. Blocks of up to 256 bytes come from 13 size classes carved out
// of large virtual-memory chunks; larger blocks come from the runtime heap. Every pool
// block carries a header and a guard word, so a double free or an overrun of its last
// bytes is caught; such an error shows a message box and ends the process.
// "/disablemempool" on the command line (any letter case) sends everything to the heap.

// Size of the largest pool class; larger requests go to the runtime heap.
constexpr size_t kMpMaxPoolBlock = 256;
// Payload alignment of pool blocks: 4 bytes on 32-bit, pointer-sized on 64-bit.
constexpr size_t kMpAlignment = sizeof(void *) > 4 ? 8 : 4;
// Exit code of the process after a pool error.
constexpr unsigned kMpErrorExitCode = 0xC0000374; // STATUS_HEAP_CORRUPTION

void *mp_alloc(size_t size);
void mp_free(void *p);
size_t mp_size(void *p);
void *mp_realloc(void *p, size_t size);

// True when p is the payload of a pool block (not a runtime-heap block).
bool mp_isPoolBlock(const void *p);
// True when the pool was turned off by the command line.
bool mp_isDisabled();
// True when a command line asks for the pool to be off (only its first 259 characters count).
bool mp_commandLineDisablesPool(const wchar_t *commandLine);

// Shows a pool error; the process ends right after it returns. The default shows a
// message box. Tests replace it to observe the text without a window.
using MpErrorReporter = void (*)(const wchar_t *message, const wchar_t *caption);
void mp_setErrorReporter(MpErrorReporter reporter);

// Out-of-line forwards for code that needs function addresses.
void *mo_malloc(size_t size);
void *mo_realloc(void *p, size_t size);
void mo_free(void *p);
