#include "base/motextcodec.h"
#include "setupv2/setup/ui/tavisetupresourcepack.h"
#include "toolkit/core/moimage.h"
#include "toolkit/core/moimagecache.h"
#include "toolkit/widgets/moassignlib.h"
#include "toolkit/widgets/moloadimage.h"
#include "toolkit/widgets/moresourcelib.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <map>
#include <string>

namespace {

class SetupPackTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&s_token, &input, nullptr), Gdiplus::Ok);
        ASSERT_TRUE(setupResourcePack());
        assignSetupAlias();
    }
    static void TearDownTestSuite()
    {
        MoImageCache::instance()->clear();
        Gdiplus::GdiplusShutdown(s_token);
    }

    static MoUrl setupUrl(const std::string &file) { return MoUrl(MoString(L"setup:") + MoString(file.c_str())); }

    static ULONG_PTR s_token;
};
ULONG_PTR SetupPackTest::s_token = 0;

} // namespace

TEST_F(SetupPackTest, EveryPictureLoadsThroughTheSetupAlias)
{
    ASSERT_EQ(kSetupPackCount, 34);
    EXPECT_STREQ(kSetupPackNames[0], "res/licence_bk.png");
    EXPECT_STREQ(kSetupPackNames[7], "res/licence.txt");
    EXPECT_STREQ(kSetupPackNames[33], "res/question_icon.png");
    EXPECT_EQ(setupUrl("welcome.png").toString(), MoString(L"dll:///res/welcome.png"));
    size_t total = 0;
    for (int i = 0; i < kSetupPackCount; ++i) {
        const std::string file = std::string(kSetupPackNames[i]).substr(4);
        SCOPED_TRACE(file);
        total += static_cast<size_t>(kSetupPackSizes[i]);
        if (file == "licence.txt")
            continue;
        const MoImage image = loadImage(setupUrl(file));
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(image.size().width(), 0);
    }
    EXPECT_EQ(total, kSetupPackDataSize);
}

TEST_F(SetupPackTest, PicturesHaveTheSizesTheWindowsLayOutFor)
{
    // The top picture spans the main window's content (610 - 2 x 11) down to the check boxes;
    // the install and start buttons are 200 x 50.
    const std::map<std::string, std::pair<int, int>> sizes = {
        {"welcome.png", {588, 246}},
        {"publicity.png", {588, 280}},
        {"installationbutton_normal.png", {200, 50}},
        {"installationbutton_disable.png", {200, 50}},
        {"checkbox_checkednormal.png", {16, 16}},
        {"installationok_icon.png", {64, 64}},
    };
    for (const auto &entry : sizes) {
        SCOPED_TRACE(entry.first);
        const MoImage image = loadImage(setupUrl(entry.first));
        EXPECT_EQ(image.size().width(), entry.second.first);
        EXPECT_EQ(image.size().height(), entry.second.second);
    }
}

TEST_F(SetupPackTest, LicenceIsUtf8WithByteOrderMark)
{
    const MoByteArray bytes = loadResourceData(setupUrl("licence.txt"));
    ASSERT_GT(bytes.size(), 3);
    const std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    const std::wstring wide =
        MoTextCodec(MoTextCodec::Utf8).toUnicode(text.data() + 3, static_cast<int>(text.size() - 3)).toStdWString();
    EXPECT_EQ(wide.find(L"KeloTavi许可及服务协议"), 0u);
    EXPECT_NE(wide.find(L"虚拟摄像头"), std::wstring::npos);
}

TEST_F(SetupPackTest, RegisteringAgainReplacesTheSameNames)
{
    const MoByteArray before = loadResourceData(setupUrl("warning_icon.png"));
    ASSERT_TRUE(setupResourcePack());
    EXPECT_EQ(loadResourceData(setupUrl("warning_icon.png")), before);
    // The alias names the pack's folder only: toolkit pictures keep their own alias.
    EXPECT_TRUE(loadResourceData(setupUrl("shadow_missing.png")).isEmpty());
    EXPECT_FALSE(loadResourceData(MoUrl(MoString(L"mogui:shadow.png"))).isEmpty());
}
