// Stand-in for the product's avutil-51.dll: frees the stand-in avcodec-53.dll's frames.
#include <windows.h>

extern "C" __declspec(dllexport) void av_free(void *ptr)
{
    HeapFree(GetProcessHeap(), 0, ptr);
}
