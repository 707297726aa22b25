#pragma once

#include "toolkit/widgets/moframewindow.h"

class MoPushButton;
class TaviProgressPanel;
class TaviTitleBar;

// The copy's progress window: shows the deletion reported by the bridge's messages and,
// at the end, the finished notice with "完成", which closes it.
class TaviMainWindow : public MoFrameWindow
{
    MO_DECLARE_CLASS(TaviMainWindow)

public:
    explicit TaviMainWindow(MoObject *parent = nullptr);
    ~TaviMainWindow() override;

    TaviProgressPanel *panel() const { return m_panel; }
    MoPushButton *finishButton() const { return m_button; }
    TaviTitleBar *titleBar() const { return m_titleBar; }

private:
    void _initWindow();
    void _createBody();
    void onWindowEvent(MoGraphicsItem *item, MoEvent *event);
    void onCloseClicked(MoGraphicsItem *item, MoEvent *event);
    void onCleanFinish();

    MoPushButton *m_button = nullptr;
    TaviProgressPanel *m_panel = nullptr;
    TaviTitleBar *m_titleBar = nullptr;
};
