// Stand-in for the product's avutil-51.dll over FFmpeg 5's avutil-57.dll: what it allocates
// (the frames of the stand-in avcodec-53.dll) it frees. Exported names in avutil51.def.

extern "C" {
#include <libavutil/mem.h>
}

extern "C" void avutil51_av_free(void *ptr)
{
    av_free(ptr);
}
