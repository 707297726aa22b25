// Stand-in for the product's avcodec-53.dll: frames from the process heap (freed by the
// stand-in avutil-51.dll), laid out as one packed plane of four bytes a pixel.
#include <windows.h>

#include <cstdint>

namespace {
struct Picture
{
    uint8_t *data[4];
    int linesize[4];
};
} // namespace

extern "C" {

__declspec(dllexport) Picture *avcodec_alloc_frame()
{
    return static_cast<Picture *>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(Picture)));
}

__declspec(dllexport) int avpicture_fill(Picture *picture, uint8_t *ptr, int, int width, int height)
{
    *picture = Picture {};
    picture->data[0] = ptr;
    picture->linesize[0] = width * 4;
    return picture->linesize[0] * height;
}

} // extern "C"
