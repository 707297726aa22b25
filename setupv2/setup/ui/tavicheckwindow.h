#pragma once

#include "toolkit/widgets/moframewindow.h"

#include <map>
#include <string>

class ITaviSetupControl;
class MoEvent;
class MoGraphicsMarginsPixmapItem;
class MoGraphicsPixmapItem;
class MoGraphicsSimpleTextItem;
class MoPushButton;
class TaviSetupUI;
class TaviTitleBar;

// The first window of an interactive install: says that the environment is being checked,
// switches to a warning when the check finds a problem, and on success has the bridge open
// the main window and closes.
class TaviCheckWindow : public MoFrameWindow
{
    MO_DECLARE_CLASS(TaviCheckWindow)

public:
    explicit TaviCheckWindow(MoObject *parent = nullptr);

    void setObservers(TaviSetupUI *bridge, ITaviSetupControl *control);
    // The modal box naming the programs that hold the virtual camera, on the calling thread;
    // nothing when none does.
    void showAxUsingBox();

    // The programs that hold the virtual camera, as the user knows them, one a line; empty
    // when none does or the processes cannot be listed.
    std::wstring axUsingNames() const;

private:
    friend class TaviSetupUITest;

    void _initWindow();
    void _createTitleBar();
    void _createBody();
    void _initProcessNames();

    void onWindowEvent(MoGraphicsItem *item, MoEvent *event);
    void onCancelClicked(MoGraphicsItem *item, MoEvent *event);
    void onRetryClicked(MoGraphicsItem *item, MoEvent *event);
    void onHelpClicked(MoGraphicsItem *item, MoEvent *event);

    TaviSetupUI *bridge = nullptr;
    ITaviSetupControl *control = nullptr;
    MoPushButton *closeButton = nullptr;
    MoPushButton *cancelButton = nullptr;
    MoPushButton *retryButton = nullptr;
    MoPushButton *helpButton = nullptr;
    MoGraphicsPixmapItem *warningIcon = nullptr;
    MoGraphicsSimpleTextItem *statusText = nullptr;
    MoGraphicsSimpleTextItem *detailText = nullptr;
    TaviTitleBar *titleBar = nullptr;
    MoGraphicsMarginsPixmapItem *body = nullptr;
    std::map<std::wstring, std::wstring> processNames;
};
