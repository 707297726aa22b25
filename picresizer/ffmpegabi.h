#pragma once

// The few parts of FFmpeg 5.1's binary interface (libavutil 57, libswscale 6) the scaler uses,
// written out because the Windows builds have no FFmpeg headers. The native build checks each
// value and prototype against the installed headers (ffmpegabicheck.cpp), so both agree.

#include <cstdint>

struct SwsContext;
struct SwsFilter;

namespace FfmpegAbi {

// enum AVPixelFormat (passed as int: the enum's underlying type)
constexpr int PixFmtYuv420p = 0;
constexpr int PixFmtYuyv422 = 1;
constexpr int PixFmtBgr24 = 3;
constexpr int PixFmtYuv411p = 7;
constexpr int PixFmtUyvy422 = 15;
constexpr int PixFmtNv12 = 23;
constexpr int PixFmtBgra = 28;
constexpr int PixFmtRgb565le = 37;
constexpr int PixFmtRgb555le = 39;

constexpr int SwsBicubic = 4;

using ImageFillArraysFn = int (*)(uint8_t *data[4], int linesize[4], const uint8_t *src,
                                  int pixFormat, int width, int height, int align);
using SwsGetCachedContextFn = SwsContext *(*)(SwsContext *context, int srcW, int srcH,
                                              int srcFormat, int dstW, int dstH, int dstFormat,
                                              int flags, SwsFilter *srcFilter,
                                              SwsFilter *dstFilter, const double *param);
using SwsScaleFn = int (*)(SwsContext *context, const uint8_t *const srcSlice[],
                           const int srcStride[], int srcSliceY, int srcSliceH,
                           uint8_t *const dst[], const int dstStride[]);
using SwsFreeContextFn = void (*)(SwsContext *context);

#ifdef _WIN32
constexpr const wchar_t *AvutilLibrary = L"avutil-57.dll";
constexpr const wchar_t *SwscaleLibrary = L"swscale-6.dll";
#else
constexpr const char *AvutilLibrary = "libavutil.so.57";
constexpr const char *SwscaleLibrary = "libswscale.so.6";
#endif

} // namespace FfmpegAbi
