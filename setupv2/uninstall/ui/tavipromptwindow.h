#pragma once

#include "toolkit/widgets/moframewindow.h"

class ITaviUninstallControl;
class MoGraphicsSimpleTextItem;
class MoPushButton;
class TaviTitleBar;

// The first process's window: asks whether to uninstall, and while the companion program
// runs tells the user to close it and retry. "确定" (then "重试") hides the window and
// has the controller check; "取消" and the close button end the uninstaller.
class TaviPromptWindow : public MoFrameWindow
{
    MO_DECLARE_CLASS(TaviPromptWindow)

public:
    enum Mode : int { QuestionMode = 0, RunningMode = 1 };

    explicit TaviPromptWindow(MoObject *parent = nullptr);
    ~TaviPromptWindow() override;

    void setListener(ITaviUninstallControl *control) { m_control = control; }
    Mode mode() const { return m_mode; }
    // QuestionMode or RunningMode; other values change nothing.
    void setMode(Mode mode);

    MoPushButton *confirmButton() const { return m_confirm; }
    MoPushButton *cancelButton() const { return m_cancel; }
    TaviTitleBar *titleBar() const { return m_titleBar; }
    MoGraphicsItem *questionPage() const { return m_questionPage; }
    MoGraphicsItem *runningPage() const { return m_runningPage; }

private:
    void _initWindow();
    void _createBody();
    void onWindowEvent(MoGraphicsItem *item, MoEvent *event);
    void onConfirmClicked(MoGraphicsItem *item, MoEvent *event);
    void onCloseClicked(MoGraphicsItem *item, MoEvent *event);

    ITaviUninstallControl *m_control = nullptr;
    MoPushButton *m_confirm = nullptr;
    MoPushButton *m_cancel = nullptr;
    MoGraphicsItem *m_body = nullptr;
    MoGraphicsItem *m_questionPage = nullptr;
    MoGraphicsItem *m_runningPage = nullptr;
    Mode m_mode = QuestionMode;
    TaviTitleBar *m_titleBar = nullptr;
};
