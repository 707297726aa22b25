#pragma once

#include "base/mostring.h"
#include "toolkit/core/mocolor.h"

class MoFrameWindow;
class MoGraphicsItem;
class MoGraphicsSimpleTextItem;
class MoPushButton;

// What both uninstaller windows look like: 351 x 193, not resizable, dragged anywhere,
// their own shadow picture with the content 11 pixels in, the icon and title given.
constexpr int kUninstallWindowWidth = 351;
constexpr int kUninstallWindowHeight = 193;
void initUninstallWindow(MoFrameWindow *window, const MoString &title, const MoColor &background);

// A text in the windows' font at 12 pixels.
MoGraphicsSimpleTextItem *createUninstallText(MoGraphicsItem *parent, const MoString &text,
                                              const MoColor &color);

// A 74 x 28 button showing only its text, with its normal, hover and pressed pictures.
struct TaviButtonImages
{
    const char *normal;
    const char *hover;
    const char *pressed;
};
MoPushButton *createUninstallButton(MoGraphicsItem *parent, const MoString &text,
                                    const MoColor &textColor, const TaviButtonImages &images);
// A new text of the button's, in its colour.
void setUninstallButtonText(MoPushButton *button, const MoString &text, const MoColor &textColor);
