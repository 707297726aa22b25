// Every uncompressed subtype into every other, at every width from 1 to 65 and at the usual
// camera sizes, in buffers that end at an inaccessible page. The test lays out, paints and
// reads each format itself, so that a picture FFmpeg reads or writes the wrong way shows.

#include "picresizer/picresizer.h"

#include "../subtypes.h"
#include "picturetest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Layout { Bgr24, Bgra, Rgb555, Rgb565, Yuyv, Uyvy, Yv12, Iyuv, Nv12, Y411 };

struct Format
{
    const char *label;
    GUID subtype;
    Layout layout;
};

const Format formats[] = {
    {"RGB24", TestSubtype::RGB24, Layout::Bgr24},   {"RGB32", TestSubtype::RGB32, Layout::Bgra},
    {"ARGB32", TestSubtype::ARGB32, Layout::Bgra},  {"RGB555", TestSubtype::RGB555, Layout::Rgb555},
    {"RGB565", TestSubtype::RGB565, Layout::Rgb565}, {"YUY2", TestSubtype::YUY2, Layout::Yuyv},
    {"YUYV", TestSubtype::YUYV, Layout::Yuyv},      {"UYVY", TestSubtype::UYVY, Layout::Uyvy},
    {"YV12", TestSubtype::YV12, Layout::Yv12},      {"IYUV", TestSubtype::IYUV, Layout::Iyuv},
    {"NV12", TestSubtype::NV12, Layout::Nv12},      {"Y411", TestSubtype::Y411, Layout::Y411},
};

bool isYuv(Layout layout)
{
    return layout >= Layout::Yuyv;
}

bool isRgb16(Layout layout)
{
    return layout == Layout::Rgb555 || layout == Layout::Rgb565;
}

// The top half of every picture has one colour, the bottom half the other.
const Rgb topColour = {200, 30, 30};
const Rgb bottomColour = {30, 30, 200};

int half(int n)
{
    return (n + 1) / 2;
}

int quarter(int n)
{
    return (n + 3) / 4;
}

// Where each plane of a picture starts, and its line size, rows without padding.
struct Planes
{
    size_t offset[3] = {};
    int linesize[3] = {};
    size_t size = 0;
};

Planes planesOf(Layout layout, int w, int h)
{
    Planes p;
    auto packed = [&](int linesize) {
        p.linesize[0] = linesize;
        p.size = size_t(linesize) * h;
    };
    // Luma, then two chroma planes of chromaWidth × chromaHeight.
    auto planar = [&](int chromaWidth, int chromaHeight) {
        p.linesize[0] = w;
        p.linesize[1] = p.linesize[2] = chromaWidth;
        p.offset[1] = size_t(w) * h;
        p.offset[2] = p.offset[1] + size_t(chromaWidth) * chromaHeight;
        p.size = p.offset[2] + size_t(chromaWidth) * chromaHeight;
    };
    switch (layout) {
    case Layout::Bgr24: packed(w * 3); break;
    case Layout::Bgra: packed(w * 4); break;
    case Layout::Rgb555:
    case Layout::Rgb565: packed(w * 2); break;
    case Layout::Yuyv:
    case Layout::Uyvy: packed(half(w) * 4); break;
    case Layout::Yv12:
    case Layout::Iyuv: planar(half(w), half(h)); break;
    case Layout::Y411: planar(quarter(w), h); break;
    case Layout::Nv12:
        p.linesize[0] = w;
        p.linesize[1] = half(w) * 2;
        p.offset[1] = size_t(w) * h;
        p.size = p.offset[1] + size_t(p.linesize[1]) * half(h);
        break;
    }
    return p;
}

int to5(int c)
{
    return (c * 31 + 127) / 255;
}

int to6(int c)
{
    return (c * 63 + 127) / 255;
}

int from5(int v)
{
    return v << 3 | v >> 2;
}

int from6(int v)
{
    return v << 2 | v >> 4;
}

// Reads and writes one picture of a format, top row first whatever the storage order.
class PictureAccess
{
public:
    PictureAccess(Layout layout, int w, int h, unsigned char *data)
        : m_layout(layout), m_w(w), m_h(h), m_data(data), m_planes(planesOf(layout, w, h))
    {
    }

    void paint(Rgb top, Rgb bottom) const
    {
        const Yuv topYuv = toYuv(top), bottomYuv = toYuv(bottom);
        for (int row = 0; row < m_h; ++row) {
            const Rgb rgb = row < m_h / 2 ? top : bottom;
            const Yuv yuv = row < m_h / 2 ? topYuv : bottomYuv;
            for (int x = 0; x < m_w; ++x) {
                if (isYuv(m_layout)) {
                    *luma(row, x) = static_cast<unsigned char>(yuv.y);
                    if (unsigned char *u = chroma(row, x, 0))
                        *u = static_cast<unsigned char>(yuv.u);
                    if (unsigned char *v = chroma(row, x, 1))
                        *v = static_cast<unsigned char>(yuv.v);
                } else {
                    writeRgb(row, x, rgb);
                }
            }
        }
    }

    Rgb rgbAt(int row, int x) const
    {
        const unsigned char *p = pixel(row, x);
        switch (m_layout) {
        case Layout::Bgr24:
        case Layout::Bgra: return {p[2], p[1], p[0]};
        case Layout::Rgb555: {
            const int v = p[0] | p[1] << 8;
            return {from5(v >> 10 & 31), from5(v >> 5 & 31), from5(v & 31)};
        }
        default: {
            const int v = p[0] | p[1] << 8;
            return {from5(v >> 11 & 31), from6(v >> 5 & 63), from5(v & 31)};
        }
        }
    }

    // The sample at a luma position; chroma is that of the chroma sample covering it.
    Yuv yuvAt(int row, int x) const
    {
        return {*luma(row, x), *chroma(row, x, 0), *chroma(row, x, 1)};
    }

private:
    unsigned char *pixel(int row, int x) const
    {
        const int bytes = m_layout == Layout::Bgr24 ? 3 : m_layout == Layout::Bgra ? 4 : 2;
        // DirectShow stores RGB bottom-up.
        return m_data + size_t(m_h - 1 - row) * m_planes.linesize[0] + size_t(x) * bytes;
    }

    void writeRgb(int row, int x, Rgb c) const
    {
        unsigned char *p = pixel(row, x);
        int v = 0;
        switch (m_layout) {
        case Layout::Bgra: p[3] = 255; [[fallthrough]];
        case Layout::Bgr24:
            p[0] = static_cast<unsigned char>(c.b);
            p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.r);
            return;
        case Layout::Rgb555: v = to5(c.r) << 10 | to5(c.g) << 5 | to5(c.b); break;
        default: v = to5(c.r) << 11 | to6(c.g) << 5 | to5(c.b); break;
        }
        p[0] = static_cast<unsigned char>(v);
        p[1] = static_cast<unsigned char>(v >> 8);
    }

    unsigned char *luma(int row, int x) const
    {
        unsigned char *line = m_data + size_t(row) * m_planes.linesize[0];
        switch (m_layout) {
        case Layout::Yuyv: return line + x * 2;
        case Layout::Uyvy: return line + x * 2 + 1;
        default: return line + x;
        }
    }

    // Component 0 is U, 1 is V.
    unsigned char *chroma(int row, int x, int component) const
    {
        const int pair = x / 2 * 4;
        switch (m_layout) {
        case Layout::Yuyv:
            return m_data + size_t(row) * m_planes.linesize[0] + pair + 1 + component * 2;
        case Layout::Uyvy:
            return m_data + size_t(row) * m_planes.linesize[0] + pair + component * 2;
        case Layout::Nv12:
            return m_data + m_planes.offset[1] + size_t(row / 2) * m_planes.linesize[1]
                + x / 2 * 2 + component;
        case Layout::Y411:
            return m_data + m_planes.offset[1 + component]
                + size_t(row) * m_planes.linesize[1] + x / 4;
        case Layout::Yv12:
        case Layout::Iyuv: {
            // YV12 stores V first, IYUV U first.
            const int plane = m_layout == Layout::Yv12 ? 2 - component : 1 + component;
            return m_data + m_planes.offset[plane] + size_t(row / 2) * m_planes.linesize[1]
                + x / 2;
        }
        default: return nullptr;
        }
    }

    Layout m_layout;
    int m_w, m_h;
    unsigned char *m_data;
    Planes m_planes;
};

struct Size
{
    int w, h;
};

// Scales a two-colour picture from one format and size into another and checks the rows away
// from the middle, where neither the scaling nor the chroma subsampling mixes the colours.
// Stops at the first wrong sample, so that a broken picture reports once.
void convertsCleanly(const Format &from, Size srcSize, const Format &to, Size dstSize)
{
    SCOPED_TRACE(std::string(from.label) + " " + std::to_string(srcSize.w) + "x"
                 + std::to_string(srcSize.h) + " -> " + to.label + " "
                 + std::to_string(dstSize.w) + "x" + std::to_string(dstSize.h));
    GuardedBuffer src(planesOf(from.layout, srcSize.w, srcSize.h).size);
    PictureAccess(from.layout, srcSize.w, srcSize.h, src.data()).paint(topColour, bottomColour);
    GuardedBuffer dst(planesOf(to.layout, dstSize.w, dstSize.h).size);

    PicResizer resizer;
    resizer.InitSrcPicture(from.subtype, srcSize.w, srcSize.h, src.data(), 0);
    resizer.InitDstPicture(to.subtype, dstSize.w, dstSize.h, dst.data(), 0);
    if (!resizer.Scale()) {
        ADD_FAILURE() << "Scale failed";
        return;
    }

    // YUV on either side rounds each way once; 16-bit RGB keeps 5 or 6 bits and is dithered.
    int tolerance = isYuv(from.layout) || isYuv(to.layout) ? 4 : 1;
    if (isRgb16(from.layout) || isRgb16(to.layout))
        tolerance += 14;
    const PictureAccess out(to.layout, dstSize.w, dstSize.h, dst.data());
    const int margin = dstSize.h / 4;
    const Yuv topYuv = toYuv(topColour), bottomYuv = toYuv(bottomColour);
    for (int row = 0; row < dstSize.h; ++row) {
        if (row >= margin && row < dstSize.h - margin)
            continue;
        const Rgb expected = row < margin ? topColour : bottomColour;
        const Yuv expectedYuv = row < margin ? topYuv : bottomYuv;
        for (int x = 0; x < dstSize.w; ++x) {
            int actual[3], wanted[3];
            if (isYuv(to.layout)) {
                const Yuv a = out.yuvAt(row, x);
                actual[0] = a.y, actual[1] = a.u, actual[2] = a.v;
                wanted[0] = expectedYuv.y, wanted[1] = expectedYuv.u, wanted[2] = expectedYuv.v;
            } else {
                const Rgb a = out.rgbAt(row, x);
                actual[0] = a.r, actual[1] = a.g, actual[2] = a.b;
                wanted[0] = expected.r, wanted[1] = expected.g, wanted[2] = expected.b;
            }
            for (int c = 0; c < 3; ++c) {
                if (std::abs(actual[c] - wanted[c]) > tolerance) {
                    ADD_FAILURE() << (isYuv(to.layout) ? "YUV"[c] : "RGB"[c]) << " at row "
                                  << row << ", x " << x << ": " << actual[c] << ", expected "
                                  << wanted[c] << " within " << tolerance;
                    return;
                }
            }
        }
    }
}

} // namespace

// Narrow pictures: every width that puts the last vector load or store at another offset.
// 16 lines high, so that the checked rows are two chroma lines away from the middle.
TEST(PicResizerFormats, EveryPairAtWidthsOneToSixtyFive)
{
    for (const Format &from : formats) {
        for (const Format &to : formats) {
            for (int w = 1; w <= 65; ++w)
                convertsCleanly(from, {w, 16}, to, {w, 16});
        }
    }
}

// Camera sizes, each converted at its own size, and one scaled down by an uneven ratio.
TEST(PicResizerFormats, EveryPairAtCameraSizes)
{
    const Size sizes[] = {{176, 144}, {320, 240}, {352, 288}, {640, 480}, {1280, 720}};
    for (const Format &from : formats) {
        for (const Format &to : formats) {
            for (const Size &size : sizes)
                convertsCleanly(from, size, to, size);
            convertsCleanly(from, {640, 480}, to, {352, 288});
        }
    }
}
