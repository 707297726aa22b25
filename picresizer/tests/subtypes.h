#pragma once

// DirectShow media subtypes spelled as in the SDK's headers, independent of the library's table.

#include "picresizer/picresizerglobal.h"

#include <cstdio>

inline GUID guidFromString(const char *text)
{
    unsigned d1, d2, d3, b[8];
    const int fields = std::sscanf(text, "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &d1, &d2, &d3,
                                   &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7]);
    GUID guid = {};
    if (fields == 11) {
        guid.Data1 = d1;
        guid.Data2 = static_cast<unsigned short>(d2);
        guid.Data3 = static_cast<unsigned short>(d3);
        for (int i = 0; i < 8; ++i)
            guid.Data4[i] = static_cast<unsigned char>(b[i]);
    }
    return guid;
}

namespace TestSubtype {
const GUID RGB24 = guidFromString("{E436EB7D-524F-11CE-9F53-0020AF0BA770}");
const GUID RGB32 = guidFromString("{E436EB7E-524F-11CE-9F53-0020AF0BA770}");
const GUID ARGB32 = guidFromString("{773C9AC0-3274-11D0-B724-00AA006C1A01}");
const GUID RGB555 = guidFromString("{E436EB7C-524F-11CE-9F53-0020AF0BA770}");
const GUID RGB565 = guidFromString("{E436EB7B-524F-11CE-9F53-0020AF0BA770}");
const GUID YUY2 = guidFromString("{32595559-0000-0010-8000-00AA00389B71}");
const GUID YV12 = guidFromString("{32315659-0000-0010-8000-00AA00389B71}");
const GUID NV12 = guidFromString("{3231564E-0000-0010-8000-00AA00389B71}");
const GUID IYUV = guidFromString("{56555949-0000-0010-8000-00AA00389B71}");
const GUID YUYV = guidFromString("{56595559-0000-0010-8000-00AA00389B71}");
const GUID Y411 = guidFromString("{31313459-0000-0010-8000-00AA00389B71}");
const GUID UYVY = guidFromString("{59565955-0000-0010-8000-00AA00389B71}");
const GUID MJPG = guidFromString("{47504A4D-0000-0010-8000-00AA00389B71}");
// MEDIASUBTYPE_H264 and MEDIASUBTYPE_RGB8: outside the table.
const GUID H264 = guidFromString("{34363248-0000-0010-8000-00AA00389B71}");
const GUID RGB8 = guidFromString("{E436EB7A-524F-11CE-9F53-0020AF0BA770}");
// More compressed subtypes: outside the table, and never scaled.
const GUID h264 = guidFromString("{34363268-0000-0010-8000-00AA00389B71}");
const GUID AVC1 = guidFromString("{31435641-0000-0010-8000-00AA00389B71}");
const GUID HEVC = guidFromString("{43564548-0000-0010-8000-00AA00389B71}");
const GUID H265 = guidFromString("{35363248-0000-0010-8000-00AA00389B71}");
const GUID VP80 = guidFromString("{30385056-0000-0010-8000-00AA00389B71}");
const GUID VP90 = guidFromString("{30395056-0000-0010-8000-00AA00389B71}");
const GUID JPEG = guidFromString("{4745504A-0000-0010-8000-00AA00389B71}");
const GUID dvsd = guidFromString("{64737664-0000-0010-8000-00AA00389B71}");
const GUID WVC1 = guidFromString("{31435657-0000-0010-8000-00AA00389B71}");
const GUID MPEG1Video = guidFromString("{E436EB86-524F-11CE-9F53-0020AF0BA770}");
const GUID MPEG2Video = guidFromString("{E06D8026-DB46-11CF-B4D1-00805F6CBBEA}");
} // namespace TestSubtype
