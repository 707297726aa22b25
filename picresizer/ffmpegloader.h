#pragma once

#include "picresizer/ffmpegabi.h"
#include "picresizer/sharedlibrary.h"

// FFmpeg's picture and scaler entry points, bound at run time: the libraries the product ships
// (libavcodec 53, libavutil 51, libswscale 2) when all of them are there with every entry
// point, else FFmpeg 5 (libavutil 57, libswscale 6). The choice is made once, at loading. A
// missing library or symbol leaves its entry point null, and the call reports failure instead.
class FfmpegLoader
{
public:
    // Loads on first use; unloads at process exit.
    static FfmpegLoader &Instance();

    FfmpegLoader(const FfmpegLoader &) = delete;
    FfmpegLoader &operator=(const FfmpegLoader &) = delete;

    // Lays the planes of a picture whose lines have no padding out over src, as
    // avpicture_fill or av_image_fill_arrays with alignment 1; the picture's size in bytes, or
    // a negative value (-1 when not bound).
    int FillPlanes(uint8_t *data[4], int linesize[4], uint8_t *src, FfmpegAbi::PixFormat format,
                   int width, int height) const;
    // sws_getCachedContext; null when not bound.
    SwsContext *SwsGetCachedContext(SwsContext *context, int srcW, int srcH,
                                    FfmpegAbi::PixFormat srcFormat, int dstW, int dstH,
                                    FfmpegAbi::PixFormat dstFormat, int flags) const;
    // sws_scale; -1 when not bound.
    int SwsScale(SwsContext *context, const uint8_t *const srcSlice[], const int srcStride[],
                 int srcSliceY, int srcSliceH, uint8_t *const dst[],
                 const int dstStride[]) const;
    // sws_freeContext; nothing when not bound.
    void SwsFreeContext(SwsContext *context) const;

private:
    // libavcodec 53 and libavutil 51: planes are laid out in a frame the library allocates.
    struct Avutil51Entries
    {
        FfmpegAbi::Avutil51::AllocFrameFn allocFrame = nullptr;
        FfmpegAbi::Avutil51::PictureFillFn pictureFill = nullptr;
        FfmpegAbi::Avutil51::FreeFn free = nullptr;
    };
    // libavutil 57.
    struct Avutil57Entries
    {
        FfmpegAbi::Avutil57::ImageFillArraysFn imageFillArrays = nullptr;
    };
    // Either generation's libswscale: the same prototypes.
    struct SwscaleEntries
    {
        FfmpegAbi::SwsGetCachedContextFn getCachedContext = nullptr;
        FfmpegAbi::SwsScaleFn scale = nullptr;
        FfmpegAbi::SwsFreeContextFn freeContext = nullptr;
    };

    FfmpegLoader();
    ~FfmpegLoader() = default;

    // All or nothing: false, with nothing loaded, unless every library and entry point is
    // there.
    bool BindAvutil51();
    void BindAvutil57();
    void BindSwscale();
    // The number of the format in the generation bound.
    int Number(FfmpegAbi::PixFormat format) const;

    // libavcodec and libswscale need libavutil: loaded first, unloaded last.
    SharedLibrary m_avutil;
    SharedLibrary m_avcodec;
    SharedLibrary m_swscale;
    bool m_avutil51Bound = false;
    Avutil51Entries m_avutil51;
    Avutil57Entries m_avutil57;
    SwscaleEntries m_sws;
};
