#include "picresizer/picresizer.h"

#include "picresizer/ffmpegloader.h"
#include "picresizer/pixformattable.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// FFmpeg's vector code works in blocks of up to 32 bytes, some of them stored with aligned
// instructions, and may run that far past a line's end. Pictures whose every plane starts and
// steps on such a boundary, at a width that fills whole blocks, are handed over as they are.
constexpr int VectorBytes = 32;
// Scratch lines start 64-byte aligned and keep this much room after their pixels.
constexpr int ScratchAlign = 64;
constexpr int ScratchRoom = 64;

// Copies the first rowBytes of each of a plane's lines.
void copyLines(unsigned char *to, int toLinesize, const unsigned char *from, int fromLinesize,
               int lines, int rowBytes)
{
    for (int line = 0; line < lines; ++line) {
        std::memcpy(to + static_cast<std::ptrdiff_t>(line) * toLinesize,
                    from + static_cast<std::ptrdiff_t>(line) * fromLinesize, rowBytes);
    }
}

} // namespace

PicResizer::PicResizer()
{
    // The first instance loads FFmpeg, so that it happens at a known moment on one thread.
    FfmpegLoader::Instance();
}

PicResizer::~PicResizer()
{
    if (m_swsContext)
        FfmpegLoader::Instance().SwsFreeContext(m_swsContext);
}

// The context stays each object's own; Scale makes one when there is none.
PicResizer::PicResizer(const PicResizer &other) : m_src(other.m_src), m_dst(other.m_dst)
{
}

PicResizer &PicResizer::operator=(const PicResizer &other)
{
    m_src = other.m_src;
    m_dst = other.m_dst;
    return *this;
}

void PicResizer::GetPixFormat(GUID subtype, std::string &pixFormat, bool &isYuv)
{
    isYuv = false;
    pixFormat = "PIX_FMT_BGR24";
    if (const PixFormatEntry *entry = findPixFormatEntry(subtype)) {
        pixFormat = entry->name;
        isYuv = entry->isYuv;
    }
}

void PicResizer::Picture::Init(GUID pictureSubtype, int pictureWidth, int pictureHeight,
                               unsigned char *data, int stride)
{
    subtype = pictureSubtype;
    width = pictureWidth;
    height = pictureHeight;
    GetPixFormat(subtype, pixFormat, isYuv);
    FillFrame(data, stride);
}

void PicResizer::Picture::FillFrame(unsigned char *data, int stride)
{
    frame = Frame{};
    // Compressed data has no rows to read: never take it for raw pixels.
    if (isCompressedSubtype(subtype) || !data || width <= 0 || height <= 0
        || stride < 0) {
        return;
    }
    const FfmpegLoader &ffmpeg = FfmpegLoader::Instance();
    const FfmpegAbi::PixFormat format = PixFormatFromName(pixFormat);
    // Lays the planes out back to back for a picture of that many pixels a line.
    auto layOut = [&](int lineWidth) {
        const int size =
            ffmpeg.FillPlanes(frame.data, frame.linesize, data, format, lineWidth, height);
        for (int i = 0; size > 0 && i < 4 && frame.data[i]; ++i) {
            const unsigned char *end =
                i < 3 && frame.data[i + 1] ? frame.data[i + 1] : data + size;
            frame.lines[i] = static_cast<int>((end - frame.data[i]) / frame.linesize[i]);
        }
        return size > 0;
    };
    if (!layOut(width))
        return;
    std::memcpy(frame.rowBytes, frame.linesize, sizeof frame.rowBytes);
    // The smallest whole unit of each line: a one-pixel picture's lines.
    unsigned char onePixel[16];
    uint8_t *onePixelData[4];
    if (ffmpeg.FillPlanes(onePixelData, frame.sampleBytes, onePixel, format, 1, 1) <= 0)
        return;
    if (stride != 0) {
        if (stride < frame.linesize[0] || static_cast<long long>(stride) * height > INT_MAX)
            return;
        if (frame.data[1]) {
            // Planar: one byte per luma sample, and padded chroma lines in proportion, as in
            // padded YV12, IYUV and NV12. Lay it out as a picture stride pixels wide.
            if (!layOut(stride))
                return;
        } else {
            frame.linesize[0] = stride;
        }
    }
    frame.filled = true;
}

bool PicResizer::Picture::NeedsScratch() const
{
    if (width % VectorBytes != 0)
        return true;
    for (int i = 0; i < 4 && frame.data[i]; ++i) {
        if (reinterpret_cast<uintptr_t>(frame.data[i]) % (VectorBytes / 2) != 0
            || frame.linesize[i] % (VectorBytes / 2) != 0) {
            return true;
        }
    }
    return false;
}

void PicResizer::Picture::OwnPlanes(unsigned char *planes[4], int linesizes[4]) const
{
    std::memcpy(planes, frame.data, sizeof frame.data);
    std::memcpy(linesizes, frame.linesize, sizeof frame.linesize);
}

bool PicResizer::Picture::ScalerPlanes(unsigned char *planes[4], int linesizes[4],
                                       bool forReading)
{
    if (!NeedsScratch())
        return false;
    size_t offsets[4] = {};
    size_t total = 0;
    for (int i = 0; i < 4; ++i) {
        linesizes[i] = 0;
        if (!frame.data[i])
            continue;
        linesizes[i] = (frame.rowBytes[i] + ScratchRoom + ScratchAlign - 1) / ScratchAlign
            * ScratchAlign;
        offsets[i] = total;
        total += static_cast<size_t>(linesizes[i]) * frame.lines[i];
    }
    // Room to align the start, and after the last line as after every other.
    scratch.resize(total + ScratchAlign + ScratchRoom);
    const uintptr_t start = reinterpret_cast<uintptr_t>(scratch.data());
    unsigned char *base = scratch.data() + (ScratchAlign - start % ScratchAlign) % ScratchAlign;
    for (int i = 0; i < 4; ++i) {
        planes[i] = frame.data[i] ? base + offsets[i] : nullptr;
        if (!planes[i] || !forReading)
            continue;
        copyLines(planes[i], linesizes[i], frame.data[i], frame.linesize[i], frame.lines[i],
                  frame.rowBytes[i]);
        // What FFmpeg reads past a line's end repeats its last pixel, so that it cannot colour
        // the pixels at the edge.
        for (int line = 0; line < frame.lines[i]; ++line) {
            unsigned char *to = planes[i] + static_cast<size_t>(line) * linesizes[i];
            for (int b = frame.rowBytes[i]; b < linesizes[i]; ++b)
                to[b] = to[b - frame.sampleBytes[i]];
        }
    }
    return true;
}

void PicResizer::Picture::CopyFromScratch(unsigned char *const planes[4],
                                          const int linesizes[4]) const
{
    for (int i = 0; i < 4 && frame.data[i]; ++i) {
        copyLines(frame.data[i], frame.linesize[i], planes[i], linesizes[i], frame.lines[i],
                  frame.rowBytes[i]);
    }
}

void PicResizer::InitSrcPicture(GUID subtype, int width, int height, unsigned char *data,
                                int stride)
{
    m_src.Init(subtype, width, height, data, stride);
}

void PicResizer::InitDstPicture(GUID subtype, int width, int height, unsigned char *data,
                                int stride)
{
    m_dst.Init(subtype, width, height, data, stride);
}

bool PicResizer::Scale()
{
    const Frame &srcFrame = m_src.frame;
    if (!srcFrame.filled || !m_dst.frame.filled)
        return false;
    const FfmpegLoader &ffmpeg = FfmpegLoader::Instance();
    const FfmpegAbi::PixFormat srcFormat = PixFormatFromName(m_src.pixFormat);
    const FfmpegAbi::PixFormat dstFormat = PixFormatFromName(m_dst.pixFormat);
    m_swsContext = ffmpeg.SwsGetCachedContext(m_swsContext, m_src.width, m_src.height, srcFormat,
                                              m_dst.width, m_dst.height, dstFormat,
                                              FfmpegAbi::SwsBicubic);
    if (!m_swsContext)
        return false;
    const bool sameFormat = srcFormat == dstFormat && m_src.width == m_dst.width
        && m_src.height == m_dst.height;

    // FFmpeg works on the pictures' own planes or on scratch copies, and on copies of the
    // pointers, so that every Scale reads and writes the pictures the same way. A plain copy
    // needs no scratch.
    unsigned char *srcPlanes[4], *dstPlanes[4];
    int srcLinesize[4], dstLinesize[4];
    const bool srcScratch = !sameFormat && m_src.ScalerPlanes(srcPlanes, srcLinesize, true);
    const bool dstScratch = !sameFormat && m_dst.ScalerPlanes(dstPlanes, dstLinesize, false);
    if (!srcScratch)
        m_src.OwnPlanes(srcPlanes, srcLinesize);
    if (!dstScratch)
        m_dst.OwnPlanes(dstPlanes, dstLinesize);
    const uint8_t *src[4] = {srcPlanes[0], srcPlanes[1], srcPlanes[2], srcPlanes[3]};
    uint8_t *dst[4] = {dstPlanes[0], dstPlanes[1], dstPlanes[2], dstPlanes[3]};

    // DirectShow's RGB is bottom-up and its YUV top-down: between the two, read every source
    // plane from its last line. (FFmpeg mishandles destinations written bottom-up unless
    // they are a multiple of 16 pixels wide.) With YUV or RGB on both sides, rows already run
    // the same way.
    if (m_src.isYuv != m_dst.isYuv) {
        for (int i = 0; i < 4 && src[i]; ++i) {
            src[i] += static_cast<std::ptrdiff_t>(srcFrame.lines[i] - 1) * srcLinesize[i];
            srcLinesize[i] = -srcLinesize[i];
        }
    }
    // YV12 stores V before U; FFmpeg's YUV420P the other way round.
    if (sameSubtype(m_src.subtype, MediaSubtype::YV12))
        std::swap(src[1], src[2]);
    if (sameSubtype(m_dst.subtype, MediaSubtype::YV12))
        std::swap(dst[1], dst[2]);

    if (sameFormat) {
        // Nothing to convert (FFmpeg 5.1 would leave NV12's chroma unwritten): copy the lines.
        for (int i = 0; i < 4 && src[i]; ++i) {
            copyLines(dst[i], dstLinesize[i], src[i], srcLinesize[i], srcFrame.lines[i],
                      srcFrame.rowBytes[i]);
        }
        return true;
    }
    if (ffmpeg.SwsScale(m_swsContext, src, srcLinesize, 0, m_src.height, dst, dstLinesize) <= 0)
        return false;
    if (dstScratch)
        m_dst.CopyFromScratch(dstPlanes, dstLinesize);
    return true;
}
