// PicResizer.dll with no FFmpeg beside it or on the system's search path.

#include "picresizer/picresizer.h"

#include "../subtypes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

TEST(PicResizerMissingFfmpeg, NothingIsLoadedBesideTheLibrary)
{
    PicResizer resizer;
    EXPECT_NE(GetModuleHandleW(L"PicResizer.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"avutil-57.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"swscale-6.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"avcodec-53.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"avutil-51.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"swscale-2.dll"), nullptr);
}

TEST(PicResizerMissingFfmpeg, ScaleFailsAndLeavesTheDestinationAlone)
{
    std::vector<unsigned char> src(16 * 8 * 4, 0x40);
    std::vector<unsigned char> dst(16 * 8 * 3, 0xCD);
    PicResizer resizer;
    EXPECT_FALSE(resizer.Scale());
    resizer.InitSrcPicture(TestSubtype::RGB32, 16, 8, src.data(), 0);
    resizer.InitDstPicture(TestSubtype::RGB24, 16, 8, dst.data(), 0);
    EXPECT_FALSE(resizer.Scale());
    EXPECT_FALSE(resizer.Scale());

    PicResizer copy(resizer);
    EXPECT_FALSE(copy.Scale());
    PicResizer assigned;
    assigned = resizer;
    EXPECT_FALSE(assigned.Scale());

    EXPECT_EQ(dst, std::vector<unsigned char>(dst.size(), 0xCD));
}
