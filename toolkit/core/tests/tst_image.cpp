#include "toolkit/core/moimage.h"
#include "toolkit/core/moimagecache.h"

#include "tests/support/testfiles.h"
#include "tests/support/ui/gifbytes.h"
#include "tests/support/ui/pngbytes.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <string>
#include <vector>

namespace Gdip = Gdiplus::DllExports;

namespace {

// Every test leaves an empty cache: records made in one test never answer another.
class ImageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&s_token, &input, nullptr), Gdiplus::Ok);
    }
    static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(s_token); }
    void TearDown() override { MoImageCache::instance()->clear(); }

    static ULONG_PTR s_token;
};
ULONG_PTR ImageTest::s_token = 0;

MoByteArray bytesOf(const std::string &data)
{
    MoByteArray bytes;
    bytes.append(data.data(), static_cast<int>(data.size()));
    return bytes;
}


// A PNG of that size made by GDI+'s own encoder.
std::string makePng(int width, int height)
{
    Gdiplus::GpBitmap *bitmap = nullptr;
    EXPECT_EQ(Gdip::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap),
              Gdiplus::Ok);
    const std::string data = pngBytes(bitmap);
    Gdip::GdipDisposeImage(bitmap);
    return data;
}

uint32_t pixel(const MoImage &image)
{
    Gdiplus::ARGB argb = 0;
    Gdip::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap *>(image.nativeImage()), 0, 0, &argb);
    return argb;
}

std::wstring tempFile(const wchar_t *name)
{
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    return std::wstring(buffer) + L"kt_image_" + std::to_wstring(GetCurrentProcessId()) + name;
}


} // namespace

TEST_F(ImageTest, BytesDecodeOnceAndHandlesShareTheRecord)
{
    const MoString key(L"dll:///theme/gui/a.png");
    EXPECT_FALSE(MoImage::isCached(key));
    MoImage first(key, bytesOf(makePng(3, 2)));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size().width(), 3);
    EXPECT_EQ(first.size().height(), 2);
    EXPECT_EQ(first.frameCount(), 1);
    EXPECT_EQ(first.currentFrameDelay(), 0);
    EXPECT_TRUE(MoImage::isCached(key));

    // A cached key wins: these bytes are never looked at.
    const MoImage second(key, bytesOf("not an image"));
    EXPECT_EQ(second.serialId(), first.serialId());
    EXPECT_EQ(second.size().width(), 3);

    MoImage copy;
    EXPECT_TRUE(copy.isNull());
    copy = first;
    copy = copy;
    EXPECT_EQ(copy.nativeImage(), first.nativeImage());
    EXPECT_EQ(MoImageCache::instance()->find(first.serialId()), MoImageCache::instance()->find(key));

    const MoImage other(MoString(L"b.png"), bytesOf(makePng(1, 1)));
    EXPECT_GT(other.serialId(), first.serialId());
    EXPECT_EQ(MoImageCache::instance()->count(), 2);
}

TEST_F(ImageTest, BadInputGivesANullImageThatStaysCached)
{
    const std::string png = makePng(4, 4);
    const struct
    {
        const wchar_t *key;
        std::string bytes;
    } cases[] = {
        {L"junk", "\x89PNG\r\n\x1a\n this is no picture"},
        {L"truncated", png.substr(0, png.size() / 2)},
        {L"gif header only", "GIF89a\x02\x00\x02\x00\x81\x00\x00"},
        {L"random", std::string(300, '\x5A')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const MoImage bad(MoString(c.key), bytesOf(c.bytes));
        EXPECT_TRUE(bad.isNull());
        EXPECT_EQ(bad.size().width(), 0);
        EXPECT_EQ(bad.size().height(), 0);
        EXPECT_EQ(bad.frameCount(), 0);
        EXPECT_EQ(bad.currentFrameDelay(), 0);
        EXPECT_TRUE(MoImage::isCached(MoString(c.key)));
        // Not decoded again, not even from good bytes, until the cache is cleared.
        EXPECT_TRUE(MoImage(MoString(c.key), bytesOf(png)).isNull());
    }
    const MoImage none(MoString(L"empty"), MoByteArray());
    EXPECT_TRUE(none.isNull());

    MoImageCache::instance()->clear();
    EXPECT_FALSE(MoImage::isCached(MoString(L"junk")));
    EXPECT_FALSE(MoImage(MoString(L"junk"), bytesOf(png)).isNull());
}

TEST_F(ImageTest, FilesDecodeByPath)
{
    const std::wstring path = tempFile(L"pic.png");
    writeFile(path, makePng(5, 3));
    const std::wstring corrupt = tempFile(L"corrupt.png");
    writeFile(corrupt, "\x89PNG\r\n\x1a\n broken");
    {
        const MoImage image(MoString::fromStdWString(path));
        EXPECT_EQ(image.size().width(), 5);
        EXPECT_EQ(image.size().height(), 3);
        EXPECT_TRUE(MoImage::isCached(MoString::fromStdWString(path)));
        EXPECT_TRUE(MoImage(MoString::fromStdWString(corrupt)).isNull());
        EXPECT_TRUE(MoImage(MoString::fromStdWString(tempFile(L"missing.png"))).isNull());
        EXPECT_TRUE(MoImage(MoString()).isNull());
    }
    MoImageCache::instance()->clear();
    DeleteFileW(path.c_str());
    DeleteFileW(corrupt.c_str());
}

TEST_F(ImageTest, AnimatedGifFrames)
{
    // Frames red, green, blue with delays of 10, 0 and 5 hundredths.
    const MoImage gif(MoString(L"anim.gif"), bytesOf(makeGif(2, 2, {0, 1, 2}, {10, 0, 5})));
    ASSERT_FALSE(gif.isNull());
    EXPECT_EQ(gif.size().width(), 2);
    ASSERT_EQ(gif.frameCount(), 3);
    EXPECT_EQ(gif.currentFrame(), 0);
    EXPECT_EQ(pixel(gif), kPalette[0]);

    const int delays[] = {100, 0, 50};
    MoImage shared(MoString(L"anim.gif"));
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        shared.setActiveFrame(frame);
        EXPECT_EQ(gif.currentFrame(), frame);
        EXPECT_EQ(gif.currentFrameDelay(), delays[frame]);
        EXPECT_EQ(pixel(gif), kPalette[frame]);
    }
    shared.setActiveFrame(7);
    EXPECT_EQ(gif.currentFrame(), 1);
    EXPECT_EQ(pixel(gif), kPalette[1]);
    shared.setActiveFrame(-1);
    EXPECT_EQ(gif.currentFrame(), 2);
    EXPECT_EQ(gif.currentFrameDelay(), 50);

    // Frames without delays report none.
    const MoImage plain(MoString(L"plain.gif"), bytesOf(makeGif(2, 2, {3, 0}, {})));
    ASSERT_EQ(plain.frameCount(), 2);
    EXPECT_EQ(plain.currentFrameDelay(), 0);

    MoImage single(MoString(L"single.gif"), bytesOf(makeGif(2, 2, {2}, {30})));
    EXPECT_EQ(single.frameCount(), 1);
    single.setActiveFrame(1);
    EXPECT_EQ(single.currentFrame(), 0);
    EXPECT_EQ(single.currentFrameDelay(), 0);

    const MoImage null;
    EXPECT_EQ(null.frameCount(), 0);
    EXPECT_EQ(null.currentFrame(), 0);
    EXPECT_EQ(null.serialId(), 0);
}

TEST_F(ImageTest, ClearingKeepsRecordsThatHandlesHold)
{
    MoImage held(MoString(L"held"), bytesOf(makePng(2, 2)));
    const int serial = held.serialId();
    MoImageCache::instance()->clear();
    EXPECT_EQ(MoImageCache::instance()->count(), 0);
    EXPECT_FALSE(MoImage::isCached(MoString(L"held")));
    // The handle's reference keeps the record and its bitmap.
    EXPECT_EQ(held.size().width(), 2);
    const MoImage again(MoString(L"held"), bytesOf(makePng(1, 1)));
    EXPECT_NE(again.serialId(), serial);
    EXPECT_EQ(again.size().width(), 1);
}
