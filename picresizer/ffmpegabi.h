#pragma once

// The few parts of FFmpeg's binary interface the scaler uses, in the two generations it binds
// to: the libraries the product ships beside it (libavcodec 53, libavutil 51, libswscale 2)
// and FFmpeg 5.1 (libavutil 57, libswscale 6). Written out because the Windows builds have no
// FFmpeg headers. The native build checks FFmpeg 5.1's values and prototypes against the
// installed headers (ffmpegabicheck.cpp), so both agree.

#include <cstdint>

struct SwsContext;
struct SwsFilter;

namespace FfmpegAbi {

// A pixel format as each generation numbers it: libavutil 51's enum PixelFormat and
// libavutil 57's enum AVPixelFormat (both passed as int, the enums' underlying type).
struct PixFormat
{
    int avutil51;
    int avutil57;
};

constexpr bool operator==(PixFormat a, PixFormat b)
{
    return a.avutil51 == b.avutil51 && a.avutil57 == b.avutil57;
}

constexpr PixFormat PixFmtYuv420p = {0, 0};
constexpr PixFormat PixFmtYuyv422 = {1, 1};
constexpr PixFormat PixFmtBgr24 = {3, 3};
constexpr PixFormat PixFmtYuv411p = {7, 7};
constexpr PixFormat PixFmtUyvy422 = {17, 15};
constexpr PixFormat PixFmtNv12 = {25, 23};
constexpr PixFormat PixFmtBgra = {30, 28};
constexpr PixFormat PixFmtRgb565le = {44, 37};
constexpr PixFormat PixFmtRgb555le = {46, 39};

// Both generations' libswscale.
constexpr int SwsBicubic = 4;

using SwsGetCachedContextFn = SwsContext *(*)(SwsContext *context, int srcW, int srcH,
                                              int srcFormat, int dstW, int dstH, int dstFormat,
                                              int flags, SwsFilter *srcFilter,
                                              SwsFilter *dstFilter, const double *param);
using SwsScaleFn = int (*)(SwsContext *context, const uint8_t *const srcSlice[],
                           const int srcStride[], int srcSliceY, int srcSliceH,
                           uint8_t *const dst[], const int dstStride[]);
using SwsFreeContextFn = void (*)(SwsContext *context);

namespace Avutil51 {

// libavcodec 53's AVPicture, which its AVFrame begins with: four planes.
struct Picture
{
    uint8_t *data[4];
    int linesize[4];
};

using AllocFrameFn = Picture *(*)();
using PictureFillFn = int (*)(Picture *picture, uint8_t *ptr, int pixFormat, int width, int height);
using FreeFn = void (*)(void *ptr);

#ifdef _WIN32
constexpr const wchar_t *AvcodecLibrary = L"avcodec-53.dll";
constexpr const wchar_t *AvutilLibrary = L"avutil-51.dll";
constexpr const wchar_t *SwscaleLibrary = L"swscale-2.dll";
#else
constexpr const char *AvcodecLibrary = "libavcodec.so.53";
constexpr const char *AvutilLibrary = "libavutil.so.51";
constexpr const char *SwscaleLibrary = "libswscale.so.2";
#endif

} // namespace Avutil51

namespace Avutil57 {

using ImageFillArraysFn = int (*)(uint8_t *data[4], int linesize[4], const uint8_t *src,
                                  int pixFormat, int width, int height, int align);

#ifdef _WIN32
constexpr const wchar_t *AvutilLibrary = L"avutil-57.dll";
constexpr const wchar_t *SwscaleLibrary = L"swscale-6.dll";
#else
constexpr const char *AvutilLibrary = "libavutil.so.57";
constexpr const char *SwscaleLibrary = "libswscale.so.6";
#endif

} // namespace Avutil57

} // namespace FfmpegAbi
