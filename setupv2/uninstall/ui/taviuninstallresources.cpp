#include "setupv2/uninstall/ui/taviuninstallresources.h"

#include "setupv2/common/tavisetupstyle.h"
#include "setupv2/uninstall/ui/uninstallresourcepack.h"
#include "toolkit/widgets/moassignlib.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/moresourcelib.h"

#include <atomic>

namespace {

std::atomic<bool> s_packRegistered(false);
// The window icon of the program's resources.
constexpr int kWindowIcon = 101;

} // namespace

void initUninstallResources()
{
    MoFont::setDefaultPixelSize(12);
    if (!s_packRegistered.exchange(true)) {
        registerResourcePack(kUninstallPackCount, kUninstallPackNames, kUninstallPackData,
                             kUninstallPackDataSize, kUninstallPackSizes);
    }
    // The application object clears the aliases when it ends: map it for every window.
    if (MoAssignLib *aliases = assignLib())
        aliases->assign(MoStringPair(MoString(L"uninstall"), MoString(L"dll:///res")));
}

MoFont uninstallFont(const MoColor &color)
{
    MoFont font = TaviSetupStyle::font(12);
    font.setColor(color);
    return font;
}

TaviSetupStyle::WindowLook uninstallWindowLook(const MoString &title, const MoColor &background)
{
    return {kWindowIcon,
            title,
            351,
            193,
            background,
            "uninstall:installation_bg.png",
            MoFrameWindow::kShadowMargin};
}

TaviTitleBar::Look uninstallTitleBarLook()
{
    return {
        "uninstall:title_bg.png",
        MoMargins(0, 0, 0, 0),
        8,
        {"uninstall:normal_close.png", "uninstall:hover_close.png", "uninstall:press_close.png"},
        2,
        5,
        false};
}
