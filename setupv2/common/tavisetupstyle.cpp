#include "setupv2/common/tavisetupstyle.h"

#include "setupv2/common/setupfont.h"
#include "toolkit/core/moanchors.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/mopushbutton.h"

namespace TaviSetupStyle {

namespace {

// Where the content starts inside the native window: the shadow picture is drawn for it.
constexpr int kContentMargin = 11;

} // namespace

WindowLook setupWindowLook(int width, int height)
{
    return {103,    MoString(L"Kelo Tavi安装"),  width,       height,
            kWhite, "setup:installation_bg.png", kShadowPatch};
}

void setUpWindow(MoFrameWindow *window, const WindowLook &look)
{
    window->setWindowIcon(look.icon);
    window->setWindowTitle(look.title);
    window->setGeometry(0, 0, look.width, look.height);
    window->setAttribute(MoFrameWindow::Resizable, false);
    window->setDragMode(MoWidgetItem::CaptionArea);
    window->setContentMargin(kContentMargin);
    window->setBackgroundColor(look.background);
    window->shadowItem()->setImageUrl(MoUrl(look.shadow));
    window->shadowItem()->setMargins(
        MoMargins(look.shadowPatch, look.shadowPatch, look.shadowPatch, look.shadowPatch));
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
}

ButtonImages setupButtonImages(const char *normal, const char *hover, const char *pressed)
{
    return {normal, hover, pressed, normal, normal};
}

void setButtonImages(MoPushButton *button, const ButtonImages &images)
{
    button->setBackgroundImage(MoUrl(images.normal));
    button->setStateImage(MoGraphicsFrameItem::Hover, MoUrl(images.hover));
    button->setStateImage(MoGraphicsFrameItem::Pressed, MoUrl(images.pressed));
    if (images.focus)
        button->setStateImage(MoGraphicsFrameItem::Focus, MoUrl(images.focus));
    if (images.disabled)
        button->setStateImage(MoGraphicsFrameItem::Disabled, MoUrl(images.disabled));
}

MoPushButton *button(MoGraphicsItem *parent, const ButtonImages &images, const MoString &label,
                     double pixelSize, const MoColor &color)
{
    auto *item = new MoPushButton(parent);
    setButtonImages(item, images);
    setButtonLabel(item, label, pixelSize, color);
    return item;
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

void pin(MoGraphicsItem *item, MoGraphicsItem *target, MoAnchorLine::Line edge,
         MoAnchorLine::Line targetEdge, double margin)
{
    MoAnchors *anchors = item->anchors();
    const MoAnchorLine line(target, targetEdge);
    switch (edge) {
    case MoAnchorLine::Left:
        anchors->setLeft(line);
        anchors->setLeftMargin(margin);
        break;
    case MoAnchorLine::Right:
        anchors->setRight(line);
        anchors->setRightMargin(margin);
        break;
    case MoAnchorLine::Top:
        anchors->setTop(line);
        anchors->setTopMargin(margin);
        break;
    case MoAnchorLine::Bottom:
        anchors->setBottom(line);
        anchors->setBottomMargin(margin);
        break;
    default: break;
    }
}

} // namespace TaviSetupStyle
