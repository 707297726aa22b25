#pragma once

// libavutil 51 numbers its pixel formats (enum PixelFormat) differently from FFmpeg 5: the
// formats the scaler passes, and the FFmpeg 5 format each stands for.

extern "C" {
#include <libavutil/pixfmt.h>
}

inline AVPixelFormat fromAvutil51(int pixFormat)
{
    struct Row
    {
        int avutil51;
        AVPixelFormat format;
    };
    static const Row rows[] = {
        {0, AV_PIX_FMT_YUV420P},   {1, AV_PIX_FMT_YUYV422}, {3, AV_PIX_FMT_BGR24},
        {5, AV_PIX_FMT_YUV444P},   {7, AV_PIX_FMT_YUV411P}, {17, AV_PIX_FMT_UYVY422},
        {25, AV_PIX_FMT_NV12},     {30, AV_PIX_FMT_BGRA},   {44, AV_PIX_FMT_RGB565LE},
        {46, AV_PIX_FMT_RGB555LE},
    };
    for (const Row &row : rows) {
        if (row.avutil51 == pixFormat)
            return row.format;
    }
    return AV_PIX_FMT_NONE;
}
