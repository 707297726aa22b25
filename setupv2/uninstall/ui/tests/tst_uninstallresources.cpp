// The uninstaller's pictures, its alias, its font probe and its start-up registrations.
#include "setupv2/common/setupfont.h"
#include "setupv2/common/tavimessagebox.h"
#include "setupv2/uninstall/ui/tavimainwindow.h"
#include "setupv2/uninstall/ui/tavipromptwindow.h"
#include "setupv2/uninstall/ui/taviuninstallresources.h"
#include "setupv2/uninstall/ui/uninstallresourcepack.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/moclassregistry.h"
#include "toolkit/core/moimage.h"
#include "toolkit/core/moimagecache.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mosceneevent.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/widgets/moassignlib.h"
#include "toolkit/widgets/mocheckbox.h"
#include "toolkit/widgets/moloadimage.h"
#include "toolkit/widgets/momessagebox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class UninstallResourcesTest : public ::testing::Test
{
protected:
    void TearDown() override { MoImageCache::instance()->clear(); }

    MoApplication m_application;
};

struct Picture
{
    const char *name;
    int width;
    int height;
};

// The pack's order and the sizes the windows are laid out for.
const Picture kPictures[] = {
    {"hover_close.png", 30, 26},
    {"normal_close.png", 30, 26},
    {"press_close.png", 30, 26},
    {"edit_bk.png", 24, 24},
    {"title_bg.png", 8, 34},
    {"warning_icon.png", 32, 32},
    {"question_icon.png", 32, 32},
    {"confirmbtn_normal.png", 74, 28},
    {"confirmbtn_hover.png", 74, 28},
    {"confirmbtn_down.png", 74, 28},
    {"cancelbtn_normal.png", 74, 28},
    {"cancelbtn_hover.png", 74, 28},
    {"cancelbtn_down.png", 74, 28},
    {"installation-progress.png", 24, 8},
    {"installation-progress_bg.png", 24, 8},
    {"installation_bg.png", 32, 32},
};

} // namespace

TEST_F(UninstallResourcesTest, EveryPictureLoadsByTheUninstallAlias)
{
    initUninstallResources();
    ASSERT_EQ(kUninstallPackCount, 16);
    for (int i = 0; i < kUninstallPackCount; ++i) {
        const Picture &picture = kPictures[i];
        SCOPED_TRACE(picture.name);
        EXPECT_EQ(std::string(kUninstallPackNames[i]), std::string("res/") + picture.name);
        const MoString text = MoString(L"uninstall:") + MoString(picture.name);
        EXPECT_EQ(assignLib()->resolve(text), MoString(L"dll:///res/") + MoString(picture.name));
        const MoImage image = loadImage(MoUrl(text));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size().width(), picture.width);
        EXPECT_EQ(image.size().height(), picture.height);
    }
}

// The application object clears the aliases when it ends; the next window maps it again.
TEST_F(UninstallResourcesTest, AliasComesBackWithTheNextApplication)
{
    initUninstallResources();
    EXPECT_FALSE(loadImage(MoUrl(MoString(L"uninstall:question_icon.png"))).isNull());
    clearAssignLib();
    EXPECT_EQ(assignLib()->resolve(MoString(L"uninstall:question_icon.png")),
              MoString(L"uninstall:question_icon.png"));
    initUninstallResources();
    EXPECT_EQ(assignLib()->resolve(MoString(L"uninstall:question_icon.png")),
              MoString(L"dll:///res/question_icon.png"));
}

TEST(UninstallFont, ProbeFindsTheFamilyOfThePrefix)
{
    EXPECT_EQ(uninstallFont(MoColor()).family(), MoString(L"宋体"));
    probeSetupFont();
    const MoFont font = uninstallFont(MoColor(51, 51, 51));
    EXPECT_EQ(font.family(), MoString(L"微软雅黑"));
    EXPECT_EQ(font.pixelSize(), 12.0);
    EXPECT_EQ(font.color(), MoColor(51, 51, 51));
}

// The list ran before main, in its order: the event classes drew their automatic ids in it.
TEST(UninstallClasses, RegisteredBeforeTheEntryInListOrder)
{
    const int32_t ids[] = {
        MoSceneEvent::staticClassInfo()->id(),      MoEventAcceptedEvent::staticClassInfo()->id(),
        MoMouseEvent::staticClassInfo()->id(),      MoKeyEvent::staticClassInfo()->id(),
        MoWindowEvent::staticClassInfo()->id(),     MoWidgetEvent::staticClassInfo()->id(),
        MoMessageBoxEvent::staticClassInfo()->id(),
    };
    for (size_t i = 1; i < sizeof(ids) / sizeof(ids[0]); ++i)
        EXPECT_LT(ids[i - 1], ids[i]) << i;
    for (const wchar_t *name :
         {L"MoGraphicsItem", L"MoWidgetItem", L"MoPushButton", L"MoProgressBar", L"MoScrollArea",
          L"MoCheckBox", L"MoTitleBar", L"MoImageWidget"})
        EXPECT_NE(classRegistry()->findByName(MoString(name)), nullptr)
            << std::string(name, name + wcslen(name));
}

// The setup's message box comes before the toolkit's here as well and keeps MBOX; the
// toolkit's check box holds CBOX unopposed.
TEST(UninstallClasses, SharedMessageBoxKeepsItsId)
{
    MoClassRegistry *registry = classRegistry();
    EXPECT_EQ(registry->findByName(MoString(L"TaviMessageBox")), TaviMessageBox::staticClassInfo());
    EXPECT_EQ(registry->findByName(MoString(L"MoMessageBox")), nullptr);
    EXPECT_EQ(MoMessageBox::staticClassInfo()->id(), moClassId("MBOX"));
    EXPECT_EQ(registry->findByName(MoString(L"MoCheckBox")), MoCheckBox::staticClassInfo());
    EXPECT_EQ(registry->findByName(MoString(L"TaviCheckBox")), nullptr);
    EXPECT_TRUE(registry->containsId(moClassId("CBOX")));
}

// The windows have no start-up registrar: the first made keeps the id both declare, in an
// interactive uninstall the prompt.
TEST_F(UninstallResourcesTest, FirstMadeWindowKeepsTheWindowsSharedId)
{
    delete new TaviPromptWindow;
    delete new TaviMainWindow;
    MoClassRegistry *registry = classRegistry();
    EXPECT_EQ(registry->findByName(MoString(L"TaviPromptWindow")),
              TaviPromptWindow::staticClassInfo());
    EXPECT_EQ(registry->findByName(MoString(L"TaviMainWindow")), nullptr);
    EXPECT_EQ(TaviMainWindow::staticClassInfo()->id(), moClassId("KCWW"));
}
