#pragma once

#include "picresizer/ffmpegabi.h"
#include "picresizer/sharedlibrary.h"

// FFmpeg's image and scaler entry points, bound at run time. A missing library or symbol
// leaves its entry point null, and the call reports failure instead.
class FfmpegLoader
{
public:
    // Loads on first use; unloads at process exit.
    static FfmpegLoader &Instance();

    FfmpegLoader(const FfmpegLoader &) = delete;
    FfmpegLoader &operator=(const FfmpegLoader &) = delete;

    // av_image_fill_arrays; -1 when not bound.
    int ImageFillArrays(uint8_t *data[4], int linesize[4], const uint8_t *src, int pixFormat,
                        int width, int height, int align) const;
    // sws_getCachedContext; null when not bound.
    SwsContext *SwsGetCachedContext(SwsContext *context, int srcW, int srcH, int srcFormat,
                                    int dstW, int dstH, int dstFormat, int flags) const;
    // sws_scale; -1 when not bound.
    int SwsScale(SwsContext *context, const uint8_t *const srcSlice[], const int srcStride[],
                 int srcSliceY, int srcSliceH, uint8_t *const dst[],
                 const int dstStride[]) const;
    // sws_freeContext; nothing when not bound.
    void SwsFreeContext(SwsContext *context) const;

private:
    FfmpegLoader();
    ~FfmpegLoader() = default;

    // libswscale needs libavutil: loaded first, unloaded last.
    SharedLibrary m_avutil;
    SharedLibrary m_swscale;
    FfmpegAbi::ImageFillArraysFn m_imageFillArrays = nullptr;
    FfmpegAbi::SwsGetCachedContextFn m_swsGetCachedContext = nullptr;
    FfmpegAbi::SwsScaleFn m_swsScale = nullptr;
    FfmpegAbi::SwsFreeContextFn m_swsFreeContext = nullptr;
};
