#pragma once

#include "base/mourl.h"
#include "toolkit/core/mocolor.h"
#include "toolkit/core/mofont.h"

class MoFrameWindow;
class MoGraphicsItem;
class MoGraphicsSimpleTextItem;
class MoPushButton;

// Colours and fonts shared by the setup windows; the uninstaller's take the same font.
namespace TaviSetupStyle {

const MoColor kBodyText(62, 62, 62, 255);
const MoColor kDarkText(51, 51, 51, 255);
const MoColor kGreyText(120, 120, 120, 255);
const MoColor kWhite(255, 255, 255, 255);
const MoColor kLink(27, 146, 229, 255);
const MoColor kLinkHover(25, 140, 215, 255);

// Nine-patch margins of "setup:installation_bg.png", the shadow around windows and boxes.
const int kShadowPatch = 16;

// A setup window: title, icon, fixed size, dragged anywhere, white content 11 pixels in with
// the setup's shadow around it.
void setUpWindow(MoFrameWindow *window, int width, int height);
// "微软雅黑" when the start-up probe (probeSetupFont) found it, else "宋体".
MoFont font(double pixelSize);
// A text item in the setup font, sized to its text.
MoGraphicsSimpleTextItem *text(MoGraphicsItem *parent, const MoString &text, double pixelSize, const MoColor &color);
// The same for an item made by the caller.
void setStyledText(MoGraphicsSimpleTextItem *item, const MoString &text, double pixelSize,
                   const MoColor &color);
// Background (normal, focused and disabled), hover and pressed pictures of a button.
void setButtonImages(MoPushButton *button, const char *normal, const char *hover, const char *pressed);
// A label-only button over its pictures; the button takes the normal picture's size.
void setButtonLabel(MoPushButton *button, const MoString &label, double pixelSize, const MoColor &color);

} // namespace TaviSetupStyle
