#include "picresizer/picresizer.h"

#include "picresizer/ffmpegloader.h"
#include "picresizer/pixformattable.h"

#include <climits>
#include <cstddef>
#include <utility>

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
    if (sameSubtype(subtype, MediaSubtype::MJPG) || !data || width <= 0 || height <= 0
        || stride < 0) {
        return;
    }
    const FfmpegLoader &ffmpeg = FfmpegLoader::Instance();
    const int pixFormatNumber = PixFormatFromName(pixFormat);
    // Lays the planes out back to back for a picture of that many pixels a line.
    auto layOut = [&](int lineWidth) {
        const int size = ffmpeg.ImageFillArrays(frame.data, frame.linesize, data,
                                                pixFormatNumber, lineWidth, height, 1);
        for (int i = 0; size > 0 && i < 4 && frame.data[i]; ++i) {
            const unsigned char *end =
                i < 3 && frame.data[i + 1] ? frame.data[i + 1] : data + size;
            frame.lines[i] = static_cast<int>((end - frame.data[i]) / frame.linesize[i]);
        }
        return size > 0;
    };
    if (!layOut(width))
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
    const Frame &dstFrame = m_dst.frame;
    if (!srcFrame.filled || !dstFrame.filled)
        return false;
    const FfmpegLoader &ffmpeg = FfmpegLoader::Instance();
    m_swsContext = ffmpeg.SwsGetCachedContext(
        m_swsContext, m_src.width, m_src.height, PixFormatFromName(m_src.pixFormat),
        m_dst.width, m_dst.height, PixFormatFromName(m_dst.pixFormat), FfmpegAbi::SwsBicubic);
    if (!m_swsContext)
        return false;

    // Work on copies, so that every Scale reads and writes the pictures the same way.
    const uint8_t *src[4] = {srcFrame.data[0], srcFrame.data[1], srcFrame.data[2],
                             srcFrame.data[3]};
    int srcLinesize[4] = {srcFrame.linesize[0], srcFrame.linesize[1],
                          srcFrame.linesize[2], srcFrame.linesize[3]};
    uint8_t *dst[4] = {dstFrame.data[0], dstFrame.data[1], dstFrame.data[2],
                       dstFrame.data[3]};
    int dstLinesize[4] = {dstFrame.linesize[0], dstFrame.linesize[1],
                          dstFrame.linesize[2], dstFrame.linesize[3]};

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

    return ffmpeg.SwsScale(m_swsContext, src, srcLinesize, 0, m_src.height, dst,
                           dstLinesize) > 0;
}
