#include "picresizer/pixformattable.h"

#include "subtypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SubtypeRow
{
    const char *label;
    GUID subtype;
    std::string name;
    bool isYuv;
    int avutil51;   // libavutil 51's PIX_FMT_* value, as the product's FFmpeg numbers it
    int avutil57;   // FFmpeg 5.1's AV_PIX_FMT_* value
};

} // namespace

TEST(PixFormatTable, EachDirectShowSubtypeMapsToItsFormat)
{
    const SubtypeRow rows[] = {
        {"RGB24", TestSubtype::RGB24, "PIX_FMT_BGR24", false, 3, 3},
        {"RGB32", TestSubtype::RGB32, "PIX_FMT_BGRA", false, 30, 28},
        {"ARGB32", TestSubtype::ARGB32, "PIX_FMT_BGRA", false, 30, 28},
        {"YUY2", TestSubtype::YUY2, "PIX_FMT_YUYV422", true, 1, 1},
        {"YV12", TestSubtype::YV12, "PIX_FMT_YUV420P", true, 0, 0},
        {"NV12", TestSubtype::NV12, "PIX_FMT_NV12", true, 25, 23},
        {"IYUV", TestSubtype::IYUV, "PIX_FMT_YUV420P", true, 0, 0},
        {"YUYV", TestSubtype::YUYV, "PIX_FMT_YUYV422", true, 1, 1},
        {"Y411", TestSubtype::Y411, "PIX_FMT_YUV411P", true, 7, 7},
        {"UYVY", TestSubtype::UYVY, "PIX_FMT_UYVY422", true, 17, 15},
        {"MJPG", TestSubtype::MJPG, "PIX_FMT_BGR24", false, 3, 3},
        {"RGB555", TestSubtype::RGB555, "PIX_FMT_RGB555LE", false, 46, 39},
        {"RGB565", TestSubtype::RGB565, "PIX_FMT_RGB565LE", false, 44, 37},
    };
    for (const SubtypeRow &row : rows) {
        SCOPED_TRACE(row.label);
        const PixFormatEntry *entry = findPixFormatEntry(row.subtype);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, row.name);
        EXPECT_EQ(entry->isYuv, row.isYuv);
        EXPECT_EQ(entry->format.avutil51, row.avutil51);
        EXPECT_EQ(entry->format.avutil57, row.avutil57);
        EXPECT_EQ(PixFormatFromName(row.name).avutil51, row.avutil51);
        EXPECT_EQ(PixFormatFromName(row.name).avutil57, row.avutil57);
    }
}

TEST(PixFormatTable, UnknownSubtypesAndNamesFallBackToBgr24)
{
    EXPECT_EQ(findPixFormatEntry(TestSubtype::H264), nullptr);
    EXPECT_EQ(findPixFormatEntry(TestSubtype::RGB8), nullptr);
    EXPECT_EQ(findPixFormatEntry(GUID{}), nullptr);
    // One byte off in the FourCC tail is another subtype.
    GUID nearYv12 = TestSubtype::YV12;
    nearYv12.Data4[7] ^= 1;
    EXPECT_EQ(findPixFormatEntry(nearYv12), nullptr);

    for (const char *name : {"PIX_FMT_YUV444P", ""}) {
        EXPECT_EQ(PixFormatFromName(name).avutil51, 3) << name;
        EXPECT_EQ(PixFormatFromName(name).avutil57, 3) << name;
    }
}

TEST(PixFormatTable, OnlyYv12IsTheSwappedPlaneOrder)
{
    EXPECT_TRUE(sameSubtype(MediaSubtype::YV12, TestSubtype::YV12));
    EXPECT_FALSE(sameSubtype(MediaSubtype::YV12, TestSubtype::IYUV));
    EXPECT_TRUE(sameSubtype(MediaSubtype::MJPG, TestSubtype::MJPG));
}

TEST(PixFormatTable, CompressedSubtypesAreKnownAndRawOnesAreNot)
{
    const GUID compressed[] = {TestSubtype::MJPG, TestSubtype::JPEG, TestSubtype::H264,
                               TestSubtype::h264, TestSubtype::AVC1, TestSubtype::HEVC,
                               TestSubtype::H265, TestSubtype::VP80, TestSubtype::VP90,
                               TestSubtype::dvsd, TestSubtype::WVC1, TestSubtype::MPEG1Video,
                               TestSubtype::MPEG2Video};
    for (const GUID &subtype : compressed)
        EXPECT_TRUE(isCompressedSubtype(subtype)) << std::hex << subtype.Data1;
    const GUID raw[] = {TestSubtype::RGB24, TestSubtype::RGB32, TestSubtype::ARGB32,
                        TestSubtype::RGB555, TestSubtype::RGB565, TestSubtype::YUY2,
                        TestSubtype::YV12, TestSubtype::NV12, TestSubtype::IYUV,
                        TestSubtype::YUYV, TestSubtype::Y411, TestSubtype::UYVY,
                        TestSubtype::RGB8, GUID{}};
    for (const GUID &subtype : raw)
        EXPECT_FALSE(isCompressedSubtype(subtype)) << std::hex << subtype.Data1;
}
