#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"
#include "toolkit/core/moimage.h"
#include "toolkit/core/moimagecache.h"
#include "toolkit/widgets/moguiresourcepack.h"
#include "toolkit/widgets/moresourcelib.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <cstdlib>
#include <string>

namespace {

class GuiPackTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&s_token, &input, nullptr), Gdiplus::Ok);
    }
    static void TearDownTestSuite()
    {
        MoImageCache::instance()->clear();
        Gdiplus::GdiplusShutdown(s_token);
    }

    static ULONG_PTR s_token;
};
ULONG_PTR GuiPackTest::s_token = 0;

} // namespace

TEST_F(GuiPackTest, EveryToolkitPictureLoadsByItsAlias)
{
    // The source tree comes from the test's environment: compiled in, it would make every
    // clone's build differ.
    const char *sourceDir = getenv("KT_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr) << "KT_SOURCE_DIR is not set";
    ASSERT_EQ(kGuiPackCount, 48);
    EXPECT_STREQ(kGuiPackNames[0], "theme/gui/btn_4word_hover.png");
    EXPECT_STREQ(kGuiPackNames[47], "theme/gui/slider_normal.png");
    for (int i = 0; i < kGuiPackCount; ++i) {
        const std::string name = kGuiPackNames[i];
        SCOPED_TRACE(name);
        const MoUrl url(MoString(L"mogui:") + MoString(name.substr(10).c_str()));
        const MoByteArray bytes = loadResourceData(url);
        ASSERT_EQ(bytes.size(), kGuiPackSizes[i]);
        // The picture's own file in the source tree, read here: the table and the data
        // both come from the build's generated source.
        const std::string file =
            readFile(toWinePath(sourceDir + ("/toolkit/widgets/theme/" + name.substr(10))));
        EXPECT_EQ(std::string(bytes.constData(), static_cast<size_t>(bytes.size())), file);
        EXPECT_EQ(std::string(bytes.constData(), 4), "\x89PNG");
        const MoImage image(url.toString(), bytes);
        EXPECT_FALSE(image.isNull());
        EXPECT_GT(image.size().width(), 0);
    }
}

TEST_F(GuiPackTest, RegisteredOnce)
{
    registerToolkitResourcePack();
    // An application pack may replace a toolkit picture; the toolkit does not put it back.
    static const char *const names[] = {"theme/gui/head.png"};
    static const unsigned char data[] = {'m', 'i', 'n', 'e'};
    static const int sizes[] = {4};
    ASSERT_TRUE(registerResourcePack(1, names, data, sizeof(data), sizes));
    registerToolkitResourcePack();
    const MoByteArray bytes = loadResourceData(MoUrl(MoString(L"mogui:head.png")));
    EXPECT_EQ(std::string(bytes.constData(), static_cast<size_t>(bytes.size())), "mine");
}
