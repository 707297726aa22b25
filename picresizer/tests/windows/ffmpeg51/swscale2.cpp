// Stand-in for the product's swscale-2.dll over FFmpeg 5's swscale-6.dll: contexts made from
// libavutil 51's pixel-format numbers. Exported names in swscale2.def.

#include "pixformat51.h"

extern "C" {
#include <libswscale/swscale.h>
}

extern "C" {

SwsContext *swscale2_sws_getContext(int srcW, int srcH, int srcFormat, int dstW, int dstH,
                                    int dstFormat, int flags, SwsFilter *srcFilter,
                                    SwsFilter *dstFilter, const double *param)
{
    const AVPixelFormat src = fromAvutil51(srcFormat);
    const AVPixelFormat dst = fromAvutil51(dstFormat);
    if (src == AV_PIX_FMT_NONE || dst == AV_PIX_FMT_NONE)
        return nullptr;
    return sws_getContext(srcW, srcH, src, dstW, dstH, dst, flags, srcFilter, dstFilter, param);
}

// Like FFmpeg, frees the context it is given when it cannot make one.
SwsContext *swscale2_sws_getCachedContext(SwsContext *context, int srcW, int srcH, int srcFormat,
                                          int dstW, int dstH, int dstFormat, int flags,
                                          SwsFilter *srcFilter, SwsFilter *dstFilter,
                                          const double *param)
{
    const AVPixelFormat src = fromAvutil51(srcFormat);
    const AVPixelFormat dst = fromAvutil51(dstFormat);
    if (src == AV_PIX_FMT_NONE || dst == AV_PIX_FMT_NONE) {
        sws_freeContext(context);
        return nullptr;
    }
    return sws_getCachedContext(context, srcW, srcH, src, dstW, dstH, dst, flags, srcFilter,
                                dstFilter, param);
}

int swscale2_sws_scale(SwsContext *context, const uint8_t *const srcSlice[], const int srcStride[],
                       int srcSliceY, int srcSliceH, uint8_t *const dst[], const int dstStride[])
{
    return sws_scale(context, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride);
}

void swscale2_sws_freeContext(SwsContext *context)
{
    sws_freeContext(context);
}

} // extern "C"
