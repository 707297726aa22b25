#pragma once

#include "picresizer/ffmpegabi.h"
#include "picresizer/picresizerglobal.h"

#include <string>

// One row of the map from DirectShow media subtypes to FFmpeg pixel formats.
struct PixFormatEntry
{
    GUID subtype;
    const char *name;   // FFmpeg's historic enumerator name, e.g. "PIX_FMT_BGR24"
    FfmpegAbi::PixFormat format;   // its value in each FFmpeg the scaler binds to
    bool isYuv;
};

namespace MediaSubtype {

// The subtype GUID of a FourCC video format: {XXXXXXXX-0000-0010-8000-00AA00389B71}.
constexpr GUID fourcc(char a, char b, char c, char d)
{
    return GUID{uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16
                    | uint32_t(uint8_t(d)) << 24,
                0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}

constexpr GUID YV12 = fourcc('Y', 'V', '1', '2');
constexpr GUID MJPG = fourcc('M', 'J', 'P', 'G');

} // namespace MediaSubtype

bool sameSubtype(const GUID &a, const GUID &b);
// A subtype whose samples are compressed (MJPG, H264, HEVC, ...): no rows of pixels to scale.
bool isCompressedSubtype(const GUID &subtype);
// The first row for the subtype; null for a subtype outside the table.
const PixFormatEntry *findPixFormatEntry(const GUID &subtype);
// The format of a name the table uses; 24-bit BGR for any other name.
FfmpegAbi::PixFormat PixFormatFromName(const std::string &name);
