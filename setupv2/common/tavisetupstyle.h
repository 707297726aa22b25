#pragma once

#include "base/mostring.h"
#include "base/mourl.h"
#include "toolkit/core/moanchorline.h"
#include "toolkit/core/mocolor.h"
#include "toolkit/core/mofont.h"

class MoFrameWindow;
class MoGraphicsItem;
class MoGraphicsSimpleTextItem;
class MoPushButton;

// Colours, fonts and the window kit shared by the setup's and the uninstaller's windows.
namespace TaviSetupStyle {

const MoColor kBodyText(62, 62, 62, 255);
const MoColor kDarkText(51, 51, 51, 255);
const MoColor kGreyText(120, 120, 120, 255);
const MoColor kWhite(255, 255, 255, 255);
const MoColor kLink(27, 146, 229, 255);
const MoColor kLinkHover(25, 140, 215, 255);

// Nine-patch margins of "setup:installation_bg.png", the shadow around windows and boxes.
const int kShadowPatch = 16;

// What a program's window looks like from outside: its resource icon, title, fixed size,
// content colour and the nine-patch shadow drawn around the content 11 pixels in.
struct WindowLook
{
    int icon;
    MoString title;
    int width;
    int height;
    MoColor background;
    const char *shadow;
    int shadowPatch;
};

// A setup window of the size: "Kelo Tavi安装", white, the setup's shadow.
WindowLook setupWindowLook(int width, int height);
// Not resizable, dragged anywhere, in the look given.
void setUpWindow(MoFrameWindow *window, const WindowLook &look);

// "微软雅黑" when the start-up probe (probeSetupFont) found it, else "宋体".
MoFont font(double pixelSize);
// A text item in the setup font, sized to its text.
MoGraphicsSimpleTextItem *text(MoGraphicsItem *parent, const MoString &text, double pixelSize, const MoColor &color);
// The same for an item made by the caller.
void setStyledText(MoGraphicsSimpleTextItem *item, const MoString &text, double pixelSize,
                   const MoColor &color);

// A button's pictures. Focus and disabled are drawn over the normal picture, so a button that
// has none for them leaves them out rather than naming the normal one.
struct ButtonImages
{
    const char *normal;
    const char *hover;
    const char *pressed;
    const char *focus = nullptr;
    const char *disabled = nullptr;
};
// The setup's buttons show their normal picture when focused or disabled.
ButtonImages setupButtonImages(const char *normal, const char *hover, const char *pressed);
void setButtonImages(MoPushButton *button, const ButtonImages &images);
// A label-only button over its pictures; the button takes the normal picture's size.
MoPushButton *button(MoGraphicsItem *parent, const ButtonImages &images, const MoString &label,
                     double pixelSize, const MoColor &color);
// The label of a label-only button, new or changed.
void setButtonLabel(MoPushButton *button, const MoString &label, double pixelSize, const MoColor &color);

// Anchors the item's edge to the target's edge, the margin in from it.
void pin(MoGraphicsItem *item, MoGraphicsItem *target, MoAnchorLine::Line edge,
         MoAnchorLine::Line targetEdge, double margin);

} // namespace TaviSetupStyle
