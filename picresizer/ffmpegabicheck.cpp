// Native build only: FFmpeg 5.1's values the Windows builds take on trust, checked against its
// headers. (No headers of the older generation exist here.)
#include "picresizer/ffmpegabi.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <type_traits>

static_assert(LIBAVUTIL_VERSION_MAJOR == 57 && LIBSWSCALE_VERSION_MAJOR == 6,
              "library names in ffmpegabi.h follow these majors");
static_assert(sizeof(AVPixelFormat) == sizeof(int));
static_assert(FfmpegAbi::PixFmtYuv420p.avutil57 == AV_PIX_FMT_YUV420P);
static_assert(FfmpegAbi::PixFmtYuyv422.avutil57 == AV_PIX_FMT_YUYV422);
static_assert(FfmpegAbi::PixFmtBgr24.avutil57 == AV_PIX_FMT_BGR24);
static_assert(FfmpegAbi::PixFmtYuv411p.avutil57 == AV_PIX_FMT_YUV411P);
static_assert(FfmpegAbi::PixFmtUyvy422.avutil57 == AV_PIX_FMT_UYVY422);
static_assert(FfmpegAbi::PixFmtNv12.avutil57 == AV_PIX_FMT_NV12);
static_assert(FfmpegAbi::PixFmtBgra.avutil57 == AV_PIX_FMT_BGRA);
static_assert(FfmpegAbi::PixFmtRgb565le.avutil57 == AV_PIX_FMT_RGB565LE);
static_assert(FfmpegAbi::PixFmtRgb555le.avutil57 == AV_PIX_FMT_RGB555LE);
static_assert(FfmpegAbi::SwsBicubic == SWS_BICUBIC);

// The prototypes, with enum AVPixelFormat read as the int it is passed as.
template <class T> struct PassedAs { using type = T; };
template <> struct PassedAs<AVPixelFormat> { using type = int; };
template <class F> struct Passed;
template <class R, class... A> struct Passed<R (*)(A...)>
{
    using type = R (*)(typename PassedAs<A>::type...);
};

static_assert(std::is_same_v<FfmpegAbi::Avutil57::ImageFillArraysFn,
                             Passed<decltype(&av_image_fill_arrays)>::type>);
static_assert(std::is_same_v<FfmpegAbi::SwsGetCachedContextFn,
                             Passed<decltype(&sws_getCachedContext)>::type>);
static_assert(std::is_same_v<FfmpegAbi::SwsScaleFn, decltype(&sws_scale)>);
static_assert(std::is_same_v<FfmpegAbi::SwsFreeContextFn, decltype(&sws_freeContext)>);
