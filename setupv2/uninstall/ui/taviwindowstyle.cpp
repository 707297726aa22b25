#include "setupv2/uninstall/ui/taviwindowstyle.h"

#include "setupv2/uninstall/ui/taviuninstallresources.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/mopushbutton.h"

namespace {

// The window icon of the program's resources.
constexpr int kWindowIcon = 101;
// Where the content starts inside the native window: the shadow picture is drawn for it.
constexpr int kContentMargin = 11;

} // namespace

void initUninstallWindow(MoFrameWindow *window, const MoString &title, const MoColor &background)
{
    initUninstallResources();
    window->setWindowIcon(kWindowIcon);
    window->setWindowTitle(title);
    window->setGeometry(0, 0, kUninstallWindowWidth, kUninstallWindowHeight);
    window->setBackgroundColor(background);
    window->setAttribute(MoFrameWindow::Resizable, false);
    window->setDragMode(MoWidgetItem::CaptionArea);
    window->shadowItem()->setImageUrl(MoUrl("uninstall:installation_bg.png"));
    window->setContentMargin(kContentMargin);
}

MoGraphicsSimpleTextItem *createUninstallText(MoGraphicsItem *parent, const MoString &text,
                                              const MoColor &color)
{
    auto *item = new MoGraphicsSimpleTextItem(parent);
    item->setFont(uninstallFont(color));
    item->setText(text);
    return item;
}

MoPushButton *createUninstallButton(MoGraphicsItem *parent, const MoString &text,
                                    const MoColor &textColor, const TaviButtonImages &images)
{
    auto *button = new MoPushButton(parent);
    button->setBackgroundImage(MoUrl(images.normal));
    button->setStateImage(MoGraphicsFrameItem::Hover, MoUrl(images.hover));
    button->setStateImage(MoGraphicsFrameItem::Pressed, MoUrl(images.pressed));
    button->setTextOnlyLayout();
    setUninstallButtonText(button, text, textColor);
    return button;
}

void setUninstallButtonText(MoPushButton *button, const MoString &text, const MoColor &textColor)
{
    button->setText(text);
    button->textItem()->setFont(uninstallFont(textColor));
}
