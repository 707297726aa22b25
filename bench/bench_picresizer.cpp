// PicResizer::Scale against calling FFmpeg's sws_scale directly on the same frames: the
// scaler's own overhead (lookups, cached-context check, plane copies) should stay under 5%.
// Prints frames per second for both and their ratio (goal: >= 0.95).

#include "picresizer/picresizer.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

GUID fourcc(const char *code)
{
    GUID guid = {0, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    guid.Data1 = uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8
        | uint32_t(uint8_t(code[2])) << 16 | uint32_t(uint8_t(code[3])) << 24;
    return guid;
}

const GUID subtypeRgb24 = {0xE436EB7D, 0x524F, 0x11CE,
                           {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
const GUID subtypeRgb32 = {0xE436EB7E, 0x524F, 0x11CE,
                           {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};

struct Picture
{
    GUID subtype;
    AVPixelFormat format;
    int width, height;
    std::vector<uint8_t> buffer;
    uint8_t *data[4] = {};
    int linesize[4] = {};

    Picture(GUID s, AVPixelFormat f, int w, int h) : subtype(s), format(f), width(w), height(h)
    {
        buffer.resize(av_image_get_buffer_size(f, w, h, 1) + 64);
        av_image_fill_arrays(data, linesize, buffer.data(), f, w, h, 1);
        for (size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = uint8_t(i * 131 >> 4);
    }
};

// Frames per second of one way of scaling, best of several rounds.
template <class Scale>
double framesPerSecond(Scale scale, int frames)
{
    double best = 0;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < frames; ++i)
            scale();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        best = std::max(best, frames / seconds);
    }
    return best;
}

void compare(const char *label, Picture &src, Picture &dst, bool flipSource, bool swapDstChroma)
{
    PicResizer resizer;
    resizer.InitSrcPicture(src.subtype, src.width, src.height, src.buffer.data(), 0);
    resizer.InitDstPicture(dst.subtype, dst.width, dst.height, dst.buffer.data(), 0);
    if (!resizer.Scale()) {
        std::printf("%s: PicResizer::Scale failed (is FFmpeg installed?)\n", label);
        return;
    }

    // The same work done directly: same context settings, same bottom-up reading, same planes.
    SwsContext *context = sws_getContext(src.width, src.height, src.format, dst.width,
                                         dst.height, dst.format, SWS_BICUBIC, nullptr, nullptr,
                                         nullptr);
    const uint8_t *srcPlanes[4] = {src.data[0], src.data[1], src.data[2], src.data[3]};
    int srcLinesize[4] = {src.linesize[0], src.linesize[1], src.linesize[2], src.linesize[3]};
    uint8_t *dstPlanes[4] = {dst.data[0], dst.data[1], dst.data[2], dst.data[3]};
    if (flipSource) {
        srcPlanes[0] += (src.height - 1) * srcLinesize[0];
        srcLinesize[0] = -srcLinesize[0];
    }
    if (swapDstChroma)
        std::swap(dstPlanes[1], dstPlanes[2]);

    const int frames = 60;
    double direct = 0, wrapped = 0;
    // Alternate, so that both see the same machine state.
    for (int pass = 0; pass < 3; ++pass) {
        direct = std::max(direct, framesPerSecond([&] {
            sws_scale(context, srcPlanes, srcLinesize, 0, src.height, dstPlanes, dst.linesize);
        }, frames));
        wrapped = std::max(wrapped, framesPerSecond([&] { resizer.Scale(); }, frames));
    }
    sws_freeContext(context);
    std::printf("%-36s direct %8.1f frames/s   PicResizer %8.1f frames/s   ratio %.3f\n", label,
                direct, wrapped, wrapped / direct);
}

} // namespace

int main()
{
    {
        Picture src(fourcc("YUY2"), AV_PIX_FMT_YUYV422, 1920, 1080);
        Picture dst(subtypeRgb24, AV_PIX_FMT_BGR24, 1280, 720);
        // YUV to RGB: the top-down source is read from its last line.
        compare("YUY2 1920x1080 -> RGB24 1280x720", src, dst, true, false);
    }
    {
        Picture src(subtypeRgb32, AV_PIX_FMT_BGRA, 1920, 1080);
        Picture dst(fourcc("YV12"), AV_PIX_FMT_YUV420P, 1280, 720);
        compare("RGB32 1920x1080 -> YV12 1280x720", src, dst, true, true);
    }
    return 0;
}
