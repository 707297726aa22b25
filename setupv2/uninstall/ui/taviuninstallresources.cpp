#include "setupv2/uninstall/ui/taviuninstallresources.h"

#include "setupv2/common/tavisetupstyle.h"
#include "setupv2/uninstall/ui/uninstallresourcepack.h"
#include "toolkit/widgets/moassignlib.h"
#include "toolkit/widgets/moresourcelib.h"

#include <atomic>

namespace {

std::atomic<bool> s_packRegistered(false);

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
