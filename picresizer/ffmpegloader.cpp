#include "picresizer/ffmpegloader.h"

#include <cstring>

FfmpegLoader &FfmpegLoader::Instance()
{
    static FfmpegLoader loader;
    return loader;
}

FfmpegLoader::FfmpegLoader()
{
    // The libraries the product ships beside the scaler come first.
    if (!BindAvutil51())
        BindAvutil57();
}

bool FfmpegLoader::BindAvutil51()
{
    using namespace FfmpegAbi::Avutil51;
    if (m_avutil.load(AvutilLibrary) && m_avcodec.load(AvcodecLibrary)
        && m_swscale.load(SwscaleLibrary)) {
        m_avutil51.free = m_avutil.resolve<FreeFn>("av_free");
        m_avutil51.allocFrame = m_avcodec.resolve<AllocFrameFn>("avcodec_alloc_frame");
        m_avutil51.pictureFill = m_avcodec.resolve<PictureFillFn>("avpicture_fill");
        BindSwscale();
    }
    m_avutil51Bound = m_avutil51.free && m_avutil51.allocFrame && m_avutil51.pictureFill
        && m_sws.getCachedContext && m_sws.scale && m_sws.freeContext;
    if (!m_avutil51Bound) {
        m_avutil51 = Avutil51Entries();
        m_sws = SwscaleEntries();
        m_swscale.unload();
        m_avcodec.unload();
        m_avutil.unload();
    }
    return m_avutil51Bound;
}

void FfmpegLoader::BindAvutil57()
{
    using namespace FfmpegAbi::Avutil57;
    if (m_avutil.load(AvutilLibrary)) {
        m_avutil57.imageFillArrays = m_avutil.resolve<ImageFillArraysFn>("av_image_fill_arrays");
    }
    if (m_swscale.load(SwscaleLibrary))
        BindSwscale();
}

void FfmpegLoader::BindSwscale()
{
    m_sws.getCachedContext =
        m_swscale.resolve<FfmpegAbi::SwsGetCachedContextFn>("sws_getCachedContext");
    m_sws.scale = m_swscale.resolve<FfmpegAbi::SwsScaleFn>("sws_scale");
    m_sws.freeContext = m_swscale.resolve<FfmpegAbi::SwsFreeContextFn>("sws_freeContext");
}

int FfmpegLoader::Number(FfmpegAbi::PixFormat format) const
{
    return m_avutil51Bound ? format.avutil51 : format.avutil57;
}

int FfmpegLoader::FillPlanes(uint8_t *data[4], int linesize[4], uint8_t *src,
                             FfmpegAbi::PixFormat format, int width, int height) const
{
    if (m_avutil57.imageFillArrays)
        return m_avutil57.imageFillArrays(data, linesize, src, Number(format), width, height, 1);
    if (!m_avutil51Bound)
        return -1;
    // avpicture_fill writes an AVPicture of that generation's layout: let the library size it.
    FfmpegAbi::Avutil51::Picture *frame = m_avutil51.allocFrame();
    if (!frame)
        return -1;
    const int size = m_avutil51.pictureFill(frame, src, Number(format), width, height);
    std::memcpy(data, frame->data, sizeof frame->data);
    std::memcpy(linesize, frame->linesize, sizeof frame->linesize);
    m_avutil51.free(frame);
    return size;
}

SwsContext *FfmpegLoader::SwsGetCachedContext(SwsContext *context, int srcW, int srcH,
                                              FfmpegAbi::PixFormat srcFormat, int dstW, int dstH,
                                              FfmpegAbi::PixFormat dstFormat, int flags) const
{
    if (!m_sws.getCachedContext)
        return nullptr;
    return m_sws.getCachedContext(context, srcW, srcH, Number(srcFormat), dstW, dstH,
                                  Number(dstFormat), flags, nullptr, nullptr, nullptr);
}

int FfmpegLoader::SwsScale(SwsContext *context, const uint8_t *const srcSlice[],
                           const int srcStride[], int srcSliceY, int srcSliceH,
                           uint8_t *const dst[], const int dstStride[]) const
{
    if (!m_sws.scale)
        return -1;
    return m_sws.scale(context, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride);
}

void FfmpegLoader::SwsFreeContext(SwsContext *context) const
{
    if (m_sws.freeContext)
        m_sws.freeContext(context);
}
