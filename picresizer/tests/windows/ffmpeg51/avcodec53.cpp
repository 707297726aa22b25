// Stand-in for the product's avcodec-53.dll over FFmpeg 5's avutil-57.dll: frames that begin
// with libavcodec 53's AVPicture, laid out in libavutil 51's pixel-format numbers. Exported
// names in avcodec53.def.

#include "pixformat51.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
}

#include <cerrno>
#include <cstdint>

namespace {

// libavcodec 53's AVPicture: four planes. Its AVFrame starts with one.
struct Picture
{
    uint8_t *data[4];
    int linesize[4];
};

} // namespace

extern "C" {

// Freed by av_free of avutil-51.dll, which frees through the same avutil-57.dll.
Picture *avcodec53_avcodec_alloc_frame()
{
    return static_cast<Picture *>(av_mallocz(sizeof(Picture)));
}

int avcodec53_avpicture_fill(Picture *picture, uint8_t *ptr, int pixFormat, int width, int height)
{
    const AVPixelFormat format = fromAvutil51(pixFormat);
    if (format == AV_PIX_FMT_NONE)
        return AVERROR(EINVAL);
    return av_image_fill_arrays(picture->data, picture->linesize, ptr, format, width, height, 1);
}

} // extern "C"
