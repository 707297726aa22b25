#include "picresizer/ffmpegloader.h"

FfmpegLoader &FfmpegLoader::Instance()
{
    static FfmpegLoader loader;
    return loader;
}

FfmpegLoader::FfmpegLoader()
{
    if (m_avutil.load(FfmpegAbi::AvutilLibrary)) {
        m_imageFillArrays =
            m_avutil.resolve<FfmpegAbi::ImageFillArraysFn>("av_image_fill_arrays");
    }
    if (m_swscale.load(FfmpegAbi::SwscaleLibrary)) {
        m_swsGetCachedContext =
            m_swscale.resolve<FfmpegAbi::SwsGetCachedContextFn>("sws_getCachedContext");
        m_swsScale = m_swscale.resolve<FfmpegAbi::SwsScaleFn>("sws_scale");
        m_swsFreeContext = m_swscale.resolve<FfmpegAbi::SwsFreeContextFn>("sws_freeContext");
    }
}

int FfmpegLoader::ImageFillArrays(uint8_t *data[4], int linesize[4], const uint8_t *src,
                                  int pixFormat, int width, int height, int align) const
{
    if (!m_imageFillArrays)
        return -1;
    return m_imageFillArrays(data, linesize, src, pixFormat, width, height, align);
}

SwsContext *FfmpegLoader::SwsGetCachedContext(SwsContext *context, int srcW, int srcH,
                                              int srcFormat, int dstW, int dstH, int dstFormat,
                                              int flags) const
{
    if (!m_swsGetCachedContext)
        return nullptr;
    return m_swsGetCachedContext(context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags,
                                 nullptr, nullptr, nullptr);
}

int FfmpegLoader::SwsScale(SwsContext *context, const uint8_t *const srcSlice[],
                           const int srcStride[], int srcSliceY, int srcSliceH,
                           uint8_t *const dst[], const int dstStride[]) const
{
    if (!m_swsScale)
        return -1;
    return m_swsScale(context, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride);
}

void FfmpegLoader::SwsFreeContext(SwsContext *context) const
{
    if (m_swsFreeContext)
        m_swsFreeContext(context);
}
