// Stand-in for FFmpeg's avutil-57.dll: one packed plane of four bytes a pixel.
#include <cstdint>

extern "C" __declspec(dllexport) int av_image_fill_arrays(uint8_t *data[4], int linesize[4],
                                                          const uint8_t *src, int, int width,
                                                          int height, int)
{
    for (int i = 0; i < 4; ++i) {
        data[i] = nullptr;
        linesize[i] = 0;
    }
    data[0] = const_cast<uint8_t *>(src);
    linesize[0] = width * 4;
    return linesize[0] * height;
}
