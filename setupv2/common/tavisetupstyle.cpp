#include "setupv2/common/tavisetupstyle.h"

#include "setupv2/common/setupfont.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/mopushbutton.h"

namespace TaviSetupStyle {

void setUpWindow(MoFrameWindow *window, int width, int height)
{
    window->setWindowIcon(103);
    window->setWindowTitle(MoString(L"Kelo Tavi") + MoString(L"安装"));
    window->setGeometry(0, 0, width, height);
    window->setAttribute(MoFrameWindow::Resizable, false);
    window->setDragMode(MoWidgetItem::CaptionArea);
    window->setContentMargin(11);
    window->setBackgroundColor(kWhite);
    window->shadowItem()->setImageUrl(MoUrl("setup:installation_bg.png"));
    window->shadowItem()->setMargins(MoMargins(kShadowPatch, kShadowPatch, kShadowPatch, kShadowPatch));
}

MoFont font(double pixelSize)
{
    return MoFont(MoString(g_yaheiFontAvailable ? L"微软雅黑" : L"宋体"), pixelSize);
}

MoGraphicsSimpleTextItem *text(MoGraphicsItem *parent, const MoString &content, double pixelSize, const MoColor &color)
{
    auto *item = new MoGraphicsSimpleTextItem(parent);
    setStyledText(item, content, pixelSize, color);
    return item;
}

void setStyledText(MoGraphicsSimpleTextItem *item, const MoString &content, double pixelSize,
                   const MoColor &color)
{
    MoFont itemFont = font(pixelSize);
    itemFont.setColor(color);
    item->setFont(itemFont);
    item->setText(content);
    item->adjustSize();
}

void setButtonImages(MoPushButton *button, const char *normal, const char *hover, const char *pressed)
{
    button->setBackgroundImage(MoUrl(normal));
    button->setStateImage(MoGraphicsFrameItem::Hover, MoUrl(hover));
    button->setStateImage(MoGraphicsFrameItem::Pressed, MoUrl(pressed));
    button->setStateImage(MoGraphicsFrameItem::Focus, MoUrl(normal));
    button->setStateImage(MoGraphicsFrameItem::Disabled, MoUrl(normal));
}

void setButtonLabel(MoPushButton *button, const MoString &label, double pixelSize, const MoColor &color)
{
    button->setTextOnlyLayout();
    button->setText(label);
    if (MoGraphicsSimpleTextItem *item = button->textItem()) {
        MoFont labelFont = font(pixelSize);
        labelFont.setColor(color);
        item->setFont(labelFont);
    }
}

} // namespace TaviSetupStyle
