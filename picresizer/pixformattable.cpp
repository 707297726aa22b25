#include "picresizer/pixformattable.h"

#include <cstring>

namespace {

using namespace FfmpegAbi;
using MediaSubtype::fourcc;

constexpr GUID rgbSubtype(uint32_t data1)
{
    return GUID{data1, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
}

// Tried in this order, first match wins.
const PixFormatEntry pixFormatTable[] = {
    {rgbSubtype(0xE436EB7D), "PIX_FMT_BGR24", PixFmtBgr24, false},                   // RGB24
    {rgbSubtype(0xE436EB7E), "PIX_FMT_BGRA", PixFmtBgra, false},                     // RGB32
    {GUID{0x773C9AC0, 0x3274, 0x11D0, {0xB7, 0x24, 0x00, 0xAA, 0x00, 0x6C, 0x1A, 0x01}},
     "PIX_FMT_BGRA", PixFmtBgra, false},                                              // ARGB32
    {fourcc('Y', 'U', 'Y', '2'), "PIX_FMT_YUYV422", PixFmtYuyv422, true},
    {MediaSubtype::YV12, "PIX_FMT_YUV420P", PixFmtYuv420p, true},
    {fourcc('N', 'V', '1', '2'), "PIX_FMT_NV12", PixFmtNv12, true},
    {fourcc('I', 'Y', 'U', 'V'), "PIX_FMT_YUV420P", PixFmtYuv420p, true},
    {fourcc('Y', 'U', 'Y', 'V'), "PIX_FMT_YUYV422", PixFmtYuyv422, true},
    {fourcc('Y', '4', '1', '1'), "PIX_FMT_YUV411P", PixFmtYuv411p, true},
    {fourcc('U', 'Y', 'V', 'Y'), "PIX_FMT_UYVY422", PixFmtUyvy422, true},
    {MediaSubtype::MJPG, "PIX_FMT_BGR24", PixFmtBgr24, false},
    {rgbSubtype(0xE436EB7C), "PIX_FMT_RGB555LE", PixFmtRgb555le, false},             // RGB555
    {rgbSubtype(0xE436EB7B), "PIX_FMT_RGB565LE", PixFmtRgb565le, false},             // RGB565
};

// What cameras and capture cards deliver compressed, and the codecs of files played through the
// same graph. FourCCs are case-sensitive: both spellings in use are listed.
const GUID compressedSubtypes[] = {
    MediaSubtype::MJPG, fourcc('J', 'P', 'E', 'G'), fourcc('j', 'p', 'e', 'g'),
    fourcc('H', '2', '6', '4'), fourcc('h', '2', '6', '4'), fourcc('X', '2', '6', '4'),
    fourcc('x', '2', '6', '4'), fourcc('A', 'V', 'C', '1'), fourcc('a', 'v', 'c', '1'),
    fourcc('H', 'E', 'V', 'C'), fourcc('h', 'e', 'v', 'c'), fourcc('H', '2', '6', '5'),
    fourcc('h', '2', '6', '5'), fourcc('H', 'V', 'C', '1'), fourcc('h', 'v', 'c', '1'),
    fourcc('h', 'e', 'v', '1'), fourcc('V', 'P', '8', '0'), fourcc('V', 'P', '9', '0'),
    fourcc('A', 'V', '0', '1'), fourcc('M', 'P', '4', 'V'), fourcc('m', 'p', '4', 'v'),
    fourcc('M', 'P', '4', '2'), fourcc('M', 'P', '4', '3'), fourcc('M', 'P', '4', 'S'),
    fourcc('M', '4', 'S', '2'), fourcc('D', 'I', 'V', 'X'), fourcc('D', 'X', '5', '0'),
    fourcc('X', 'V', 'I', 'D'), fourcc('W', 'M', 'V', '1'), fourcc('W', 'M', 'V', '2'),
    fourcc('W', 'M', 'V', '3'), fourcc('W', 'V', 'C', '1'), fourcc('d', 'v', 's', 'd'),
    fourcc('d', 'v', 'h', 'd'), fourcc('d', 'v', 's', 'l'),
    rgbSubtype(0xE436EB80),   // MPEG-1 packet
    rgbSubtype(0xE436EB81),   // MPEG-1 payload
    rgbSubtype(0xE436EB86),   // MPEG-1 video
    GUID{0xE06D8026, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}}, // MPEG-2
};

} // namespace

bool isCompressedSubtype(const GUID &subtype)
{
    for (const GUID &compressed : compressedSubtypes) {
        if (sameSubtype(compressed, subtype))
            return true;
    }
    return false;
}

bool sameSubtype(const GUID &a, const GUID &b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3
        && std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

const PixFormatEntry *findPixFormatEntry(const GUID &subtype)
{
    for (const PixFormatEntry &entry : pixFormatTable) {
        if (sameSubtype(entry.subtype, subtype))
            return &entry;
    }
    return nullptr;
}

PixFormat PixFormatFromName(const std::string &name)
{
    for (const PixFormatEntry &entry : pixFormatTable) {
        if (name == entry.name)
            return entry.format;
    }
    return PixFmtBgr24;
}
