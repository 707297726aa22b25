// PicResizer against the system's FFmpeg, loaded at run time. Pictures are 8 pixels wide:
// FFmpeg 5.1's x86 code leaves the first chroma row of a 4-pixel-wide RGB to YUV 4:2:0
// conversion unwritten, which is no fault of the scaler's.

#include "picresizer/picresizer.h"

#include "../subtypes.h"
#include "picturetest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int W = 8;
constexpr int H = 4;

// Four distinct rows, top to bottom; the rows of each half share their chroma.
const Rgb pictureRows[H] = {{200, 30, 30}, {240, 70, 70}, {30, 30, 200}, {70, 70, 240}};

// An RGB32 picture of pictureRows, bottom-up as DirectShow stores RGB.
std::vector<unsigned char> rgb32Picture()
{
    std::vector<unsigned char> pixels(W * H * 4);
    for (int row = 0; row < H; ++row) {
        unsigned char *line = pixels.data() + (H - 1 - row) * W * 4;
        for (int x = 0; x < W; ++x) {
            line[x * 4 + 0] = static_cast<unsigned char>(pictureRows[row].b);
            line[x * 4 + 1] = static_cast<unsigned char>(pictureRows[row].g);
            line[x * 4 + 2] = static_cast<unsigned char>(pictureRows[row].r);
            line[x * 4 + 3] = 255;
        }
    }
    return pixels;
}

// A top-down YUY2 picture with one colour a row.
std::vector<unsigned char> yuy2Picture(const Yuv rows[H])
{
    std::vector<unsigned char> pixels(W * H * 2);
    for (int row = 0; row < H; ++row) {
        for (int pair = 0; pair < W / 2; ++pair) {
            unsigned char *p = pixels.data() + row * W * 2 + pair * 4;
            p[0] = p[2] = static_cast<unsigned char>(rows[row].y);
            p[1] = static_cast<unsigned char>(rows[row].u);
            p[3] = static_cast<unsigned char>(rows[row].v);
        }
    }
    return pixels;
}

void expectNear(int actual, int expected, int tolerance, const char *what, int row, int x)
{
    EXPECT_NEAR(actual, expected, tolerance) << what << " at row " << row << ", x " << x;
}

// Checks a bottom-up W × H RGB24 or RGB32 picture against the colour of each row, top first.
template <class RowColour>
void expectBottomUpRgb(const GuardedBuffer &picture, int bytesPerPixel, RowColour rowColour,
                       int tolerance)
{
    for (int row = 0; row < H; ++row) {
        const Rgb expected = rowColour(row);
        const unsigned char *line = picture.data() + (H - 1 - row) * W * bytesPerPixel;
        for (int x = 0; x < W; ++x) {
            const unsigned char *pixel = line + x * bytesPerPixel;
            expectNear(pixel[0], expected.b, tolerance, "B", row, x);
            expectNear(pixel[1], expected.g, tolerance, "G", row, x);
            expectNear(pixel[2], expected.r, tolerance, "R", row, x);
        }
    }
}

} // namespace

TEST(PicResizerScale, NothingToScaleBeforeBothPictures)
{
    std::vector<unsigned char> src = rgb32Picture();
    GuardedBuffer dst(W * H * 3);
    PicResizer resizer;
    EXPECT_FALSE(resizer.Scale());
    resizer.InitSrcPicture(TestSubtype::RGB32, W, H, src.data(), 0);
    EXPECT_FALSE(resizer.Scale());
    resizer.InitDstPicture(TestSubtype::RGB24, W, H, dst.data(), 0);
    EXPECT_TRUE(resizer.Scale());
}

#ifdef _WIN32
// The Windows tests run twice: beside FFmpeg 5's DLLs, and beside stand-ins of the product's
// avcodec-53.dll, avutil-51.dll and swscale-2.dll (over FFmpeg 5), which take precedence.
TEST(PicResizerScale, BindsTheFfmpegItIsGiven)
{
    const char *given = std::getenv("KT_PICRESIZER_FFMPEG");
    ASSERT_NE(given, nullptr) << "KT_PICRESIZER_FFMPEG names the FFmpeg beside PicResizer.dll";
    const std::string ffmpeg = given;
    ASSERT_TRUE(ffmpeg == "avutil51" || ffmpeg == "avutil57") << ffmpeg;
    PicResizer resizer;
    const bool shipped = ffmpeg == "avutil51";
    for (const wchar_t *library : {L"avcodec-53.dll", L"avutil-51.dll", L"swscale-2.dll"})
        EXPECT_EQ(GetModuleHandleW(library) != nullptr, shipped) << library;
    // The stand-ins work through FFmpeg 5.
    EXPECT_NE(GetModuleHandleW(L"swscale-6.dll"), nullptr);
}
#endif

// RGB32 to YV12 and IYUV: the bottom-up source is turned upright, and only YV12 puts V first.
TEST(PicResizerScale, Rgb32ToPlanarYuvFlipsTheSourceAndOrdersTheChromaPlanes)
{
    struct Case
    {
        const char *label;
        GUID subtype;
        size_t uOffset, vOffset;
    };
    const size_t lumaSize = W * H, chromaSize = (W / 2) * (H / 2);
    const Case cases[] = {
        {"YV12", TestSubtype::YV12, lumaSize + chromaSize, lumaSize},
        {"IYUV", TestSubtype::IYUV, lumaSize, lumaSize + chromaSize},
    };
    const std::vector<unsigned char> src = rgb32Picture();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        GuardedBuffer dst(lumaSize + 2 * chromaSize);
        PicResizer resizer;
        resizer.InitSrcPicture(TestSubtype::RGB32, W, H, const_cast<unsigned char *>(src.data()),
                               0);
        resizer.InitDstPicture(c.subtype, W, H, dst.data(), 0);
        ASSERT_TRUE(resizer.Scale());

        for (int row = 0; row < H; ++row) {
            const Yuv expected = toYuv(pictureRows[row]);
            for (int x = 0; x < W; ++x)
                expectNear(dst[row * W + x], expected.y, 1, "Y", row, x);
        }
        for (int row = 0; row < H / 2; ++row) {
            const Yuv expected = toYuv(pictureRows[row * 2]);
            for (int x = 0; x < W / 2; ++x) {
                expectNear(dst[c.uOffset + row * (W / 2) + x], expected.u, 2, "U", row, x);
                expectNear(dst[c.vOffset + row * (W / 2) + x], expected.v, 2, "V", row, x);
            }
        }

        // A second run reads and writes the pictures exactly the same way.
        const std::vector<unsigned char> first = dst.bytes();
        dst.clear();
        ASSERT_TRUE(resizer.Scale());
        EXPECT_EQ(dst.bytes(), first);
    }
}

TEST(PicResizerScale, Yuy2ToRgb24WritesTheDestinationBottomUp)
{
    const Yuv rows[H] = {{40, 128, 128}, {90, 128, 128}, {140, 128, 128}, {190, 128, 128}};
    std::vector<unsigned char> src = yuy2Picture(rows);
    GuardedBuffer dst(W * H * 3);
    PicResizer resizer;
    resizer.InitSrcPicture(TestSubtype::YUY2, W, H, src.data(), 0);
    resizer.InitDstPicture(TestSubtype::RGB24, W, H, dst.data(), 0);
    ASSERT_TRUE(resizer.Scale());
    expectBottomUpRgb(dst, 3, [&](int row) { return toRgb(rows[row]); }, 2);
}

// Between two YUV formats rows run the same way on both sides: nothing is turned over, and a
// packed source's chroma stays with its own rows in a planar destination.
TEST(PicResizerScale, Yuy2ToYv12KeepsLumaAndChromaTogether)
{
    const Yuv red = toYuv({200, 30, 30}), blue = toYuv({30, 30, 200});
    const Yuv rows[H] = {{60, red.u, red.v}, {80, red.u, red.v}, {100, blue.u, blue.v},
                         {120, blue.u, blue.v}};
    std::vector<unsigned char> src = yuy2Picture(rows);
    const size_t lumaSize = W * H, chromaSize = (W / 2) * (H / 2);
    GuardedBuffer dst(lumaSize + 2 * chromaSize);
    PicResizer resizer;
    resizer.InitSrcPicture(TestSubtype::YUY2, W, H, src.data(), 0);
    resizer.InitDstPicture(TestSubtype::YV12, W, H, dst.data(), 0);
    ASSERT_TRUE(resizer.Scale());
    for (int row = 0; row < H; ++row) {
        for (int x = 0; x < W; ++x)
            expectNear(dst[row * W + x], rows[row].y, 1, "Y", row, x);
    }
    for (int row = 0; row < H / 2; ++row) {
        for (int x = 0; x < W / 2; ++x) {
            expectNear(dst[lumaSize + row * (W / 2) + x], rows[row * 2].v, 2, "V", row, x);
            expectNear(dst[lumaSize + chromaSize + row * (W / 2) + x], rows[row * 2].u, 2, "U",
                       row, x);
        }
    }
}

// Padded lines on both sides: RGB24 read from 20-byte lines, RGB32 written to 24-byte ones.
TEST(PicResizerScale, PaddedRgbLinesAreHonouredOnBothSides)
{
    constexpr int width = 5, height = 3, srcStride = 20, dstStride = 24;
    GuardedBuffer src(srcStride * height, 0xEE);
    for (int row = 0; row < height; ++row) {
        for (int i = 0; i < width * 3; ++i)
            src[row * srcStride + i] = static_cast<unsigned char>(row * 50 + i * 3 + 1);
    }
    GuardedBuffer dst(dstStride * height, 0xCD);
    PicResizer resizer;
    resizer.InitSrcPicture(TestSubtype::RGB24, width, height, src.data(), srcStride);
    resizer.InitDstPicture(TestSubtype::RGB32, width, height, dst.data(), dstStride);
    ASSERT_TRUE(resizer.Scale());
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                EXPECT_EQ(dst[row * dstStride + x * 4 + channel],
                          src[row * srcStride + x * 3 + channel])
                    << "row " << row << ", x " << x << ", channel " << channel;
            }
        }
    }
    // The padding between lines is left alone.
    for (int row = 0; row + 1 < height; ++row) {
        for (int i = width * 4; i < dstStride; ++i)
            EXPECT_EQ(dst[row * dstStride + i], 0xCD) << "row " << row << ", byte " << i;
    }
}

// Padded planar sources: the chroma planes start after stride × height luma bytes and their
// lines are padded in proportion. Padding bytes hold values that would show as wrong colours.
TEST(PicResizerScale, PaddedPlanarSourcesFindTheirChromaPlanes)
{
    struct Case
    {
        const char *label;
        GUID subtype;
        int stride;
    };
    const Case cases[] = {
        {"YV12", TestSubtype::YV12, 0},  {"YV12 padded", TestSubtype::YV12, 12},
        {"IYUV", TestSubtype::IYUV, 0},  {"IYUV padded", TestSubtype::IYUV, 12},
        {"NV12", TestSubtype::NV12, 0},  {"NV12 padded", TestSubtype::NV12, 12},
    };
    // Top half red, bottom half blue.
    const Yuv halves[2] = {{81, 90, 240}, {41, 240, 110}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const bool nv12 = c.label[0] == 'N';
        const int lumaStride = c.stride ? c.stride : W;
        const int chromaStride = nv12 ? lumaStride : lumaStride / 2;
        const size_t lumaSize = size_t(lumaStride) * H;
        const size_t planeSize = size_t(chromaStride) * (H / 2);
        GuardedBuffer src(lumaSize + (nv12 ? planeSize : 2 * planeSize), 0x10);
        // YV12 stores V first; IYUV U first; NV12 interleaves U and V.
        const bool vFirst = c.label[0] == 'Y';
        for (int row = 0; row < H; ++row) {
            for (int x = 0; x < W; ++x)
                src[row * lumaStride + x] = static_cast<unsigned char>(halves[row / 2].y);
        }
        for (int row = 0; row < H / 2; ++row) {
            for (int x = 0; x < W / 2; ++x) {
                const Yuv &colour = halves[row];
                if (nv12) {
                    src[lumaSize + row * chromaStride + 2 * x] =
                        static_cast<unsigned char>(colour.u);
                    src[lumaSize + row * chromaStride + 2 * x + 1] =
                        static_cast<unsigned char>(colour.v);
                } else {
                    const size_t u = lumaSize + (vFirst ? planeSize : 0);
                    const size_t v = lumaSize + (vFirst ? 0 : planeSize);
                    src[u + row * chromaStride + x] = static_cast<unsigned char>(colour.u);
                    src[v + row * chromaStride + x] = static_cast<unsigned char>(colour.v);
                }
            }
        }
        GuardedBuffer dst(W * H * 4);
        PicResizer resizer;
        resizer.InitSrcPicture(c.subtype, W, H, src.data(), c.stride);
        resizer.InitDstPicture(TestSubtype::RGB32, W, H, dst.data(), 0);
        ASSERT_TRUE(resizer.Scale());
        expectBottomUpRgb(dst, 4, [&](int row) { return toRgb(halves[row / 2]); }, 3);
    }
}

// A picture that cannot be read or written safely is refused, and Scale fails until a good
// one replaces it.
TEST(PicResizerScale, RefusedPicturesMakeScaleFail)
{
    std::vector<unsigned char> src = rgb32Picture();
    GuardedBuffer dst(W * H * 3);
    struct Case
    {
        const char *label;
        bool source;
        GUID subtype;
        int width, height;
        bool withData;
        int stride;
    };
    const Case cases[] = {
        {"MJPG source", true, TestSubtype::MJPG, W, H, true, 0},
        {"MJPG destination", false, TestSubtype::MJPG, W, H, true, 0},
        {"zero width", true, TestSubtype::RGB32, 0, H, true, 0},
        {"negative height", false, TestSubtype::RGB24, W, -H, true, 0},
        {"no buffer", true, TestSubtype::RGB32, W, H, false, 0},
        {"negative stride", false, TestSubtype::RGB24, W, H, true, -W * 3},
        {"stride shorter than a row", false, TestSubtype::RGB24, W, H, true, W * 3 - 1},
        {"planar stride shorter than a row", true, TestSubtype::YV12, W, H, true, W - 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        PicResizer resizer;
        resizer.InitSrcPicture(TestSubtype::RGB32, W, H, src.data(), 0);
        resizer.InitDstPicture(TestSubtype::RGB24, W, H, dst.data(), 0);
        ASSERT_TRUE(resizer.Scale());

        unsigned char *data = c.withData ? (c.source ? src.data() : dst.data()) : nullptr;
        if (c.source)
            resizer.InitSrcPicture(c.subtype, c.width, c.height, data, c.stride);
        else
            resizer.InitDstPicture(c.subtype, c.width, c.height, data, c.stride);
        EXPECT_FALSE(resizer.Scale());

        resizer.InitSrcPicture(TestSubtype::RGB32, W, H, src.data(), 0);
        resizer.InitDstPicture(TestSubtype::RGB24, W, H, dst.data(), 0);
        EXPECT_TRUE(resizer.Scale());
    }
}

// A compressed sample is no picture: a 4 KB H264 frame said to be 640x480 is never read as
// 921,600 bytes of BGR, and the destination keeps what it held.
TEST(PicResizerScale, CompressedSubtypesAreRefusedOnEitherSide)
{
    const GUID compressed[] = {TestSubtype::H264, TestSubtype::HEVC, TestSubtype::MJPG,
                               TestSubtype::AVC1, TestSubtype::VP90, TestSubtype::MPEG2Video};
    for (const GUID &subtype : compressed) {
        SCOPED_TRACE(subtype.Data1);
        GuardedBuffer sample(4096, 0x5A);
        GuardedBuffer picture(640 * 480 * 3, 0xC3);
        PicResizer resizer;
        resizer.InitSrcPicture(subtype, 640, 480, sample.data(), 0);
        resizer.InitDstPicture(TestSubtype::RGB24, 640, 480, picture.data(), 0);
        EXPECT_FALSE(resizer.Scale());
        EXPECT_EQ(picture.bytes(), std::vector<unsigned char>(picture.size(), 0xC3));

        resizer.InitSrcPicture(TestSubtype::RGB24, 640, 480, picture.data(), 0);
        resizer.InitDstPicture(subtype, 640, 480, sample.data(), 0);
        EXPECT_FALSE(resizer.Scale());
        EXPECT_EQ(sample.bytes(), std::vector<unsigned char>(sample.size(), 0x5A));
    }
}

// New sizes and formats replace the cached context; a uniform picture stays uniform.
TEST(PicResizerScale, NewSizesAfterScalingAreUsed)
{
    std::vector<unsigned char> src(16 * 8 * 4);
    for (size_t i = 0; i < src.size(); i += 4) {
        src[i] = 40;
        src[i + 1] = 120;
        src[i + 2] = 220;
        src[i + 3] = 255;
    }
    GuardedBuffer small(W * H * 4);
    GuardedBuffer large(32 * 16 * 3);
    PicResizer resizer;
    resizer.InitSrcPicture(TestSubtype::RGB32, 16, 8, src.data(), 0);
    resizer.InitDstPicture(TestSubtype::RGB32, W, H, small.data(), 0);
    ASSERT_TRUE(resizer.Scale());
    resizer.InitDstPicture(TestSubtype::RGB24, 32, 16, large.data(), 0);
    ASSERT_TRUE(resizer.Scale());
    for (int i = 0; i < W * H; ++i) {
        EXPECT_NEAR(small[i * 4 + 0], 40, 1) << i;
        EXPECT_NEAR(small[i * 4 + 2], 220, 1) << i;
    }
    for (int i = 0; i < 32 * 16; ++i) {
        EXPECT_NEAR(large[i * 3 + 0], 40, 1) << i;
        EXPECT_NEAR(large[i * 3 + 1], 120, 1) << i;
        EXPECT_NEAR(large[i * 3 + 2], 220, 1) << i;
    }
}

// Each object owns its context: a copy keeps scaling after its source is gone, and an
// assigned object writes where its source did.
TEST(PicResizerScale, CopiesShareNoContext)
{
    std::vector<unsigned char> src = rgb32Picture();
    GuardedBuffer expected(W * H * 3), first(W * H * 3), second(W * H * 3);
    {
        PicResizer reference;
        reference.InitSrcPicture(TestSubtype::RGB32, W, H, src.data(), 0);
        reference.InitDstPicture(TestSubtype::RGB24, W, H, expected.data(), 0);
        ASSERT_TRUE(reference.Scale());
    }

    auto original = std::make_unique<PicResizer>();
    original->InitSrcPicture(TestSubtype::RGB32, W, H, src.data(), 0);
    original->InitDstPicture(TestSubtype::RGB24, W, H, first.data(), 0);
    ASSERT_TRUE(original->Scale());

    PicResizer copy(*original);
    PicResizer assigned;
    assigned.InitSrcPicture(TestSubtype::YUY2, 2, 2, src.data(), 0);
    assigned.InitDstPicture(TestSubtype::RGB24, 2, 2, second.data(), 0);
    ASSERT_TRUE(assigned.Scale());
    assigned = *original;

    // The original moves on to another buffer and then ends, freeing its context.
    original->InitDstPicture(TestSubtype::RGB24, W, H, second.data(), 0);
    original.reset();

    first.clear();
    ASSERT_TRUE(copy.Scale());
    EXPECT_EQ(first.bytes(), expected.bytes());
    first.clear();
    ASSERT_TRUE(assigned.Scale());
    EXPECT_EQ(first.bytes(), expected.bytes());
    assigned = assigned;
    EXPECT_TRUE(assigned.Scale());
}
