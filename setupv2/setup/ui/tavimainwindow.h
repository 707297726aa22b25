#pragma once

#include "toolkit/core/moweakpointer.h"
#include "toolkit/widgets/moframewindow.h"

#include <string>

class ITaviSetupControl;
class MoEvent;
class MoGraphicsPixmapItem;
class MoGraphicsSimpleTextItem;
class MoLineEdit;
class MoProgressBar;
class MoPushButton;
class MoScrollArea;
class TaviCheckBox;
class TaviMessageBox;

// The interactive install: a welcome page with the install folder and the licence, the
// installing page with its progress bar and the finish page that starts the product. It
// commands the engine through ITaviSetupControl and hears it through posted messages.
class TaviMainWindow : public MoFrameWindow
{
    MO_DECLARE_CLASS(TaviMainWindow)

public:
    enum Page { WelcomePage = 0, InstallingPage = 1, FinishedPage = 3 };
    enum Prompt { InvalidPathPrompt = 0, DiskFullPrompt = 1, KeloRunningPrompt = 2, ExtractFailedPrompt = 3 };
    // A quit question offers confirm and cancel; a failure only confirm, and no close.
    enum Question { QuitQuestion = 0, FailureQuestion = 1 };

    explicit TaviMainWindow(MoObject *parent = nullptr);

    void setControl(ITaviSetupControl *setupControl) { control = setupControl; }
    void setSetupPath(const std::wstring &path);
    Page page() const { return m_page; }

private:
    friend class TaviSetupUITest;

    void _initWindow();
    void _createWelcomePage();
    void _createBottomBar();
    void _createProgressBar();
    void _createLicencePage();
    void _createFinishPage();
    void _setupNextButton(Page page);
    void _showPageDecor(Page page);
    void _showNextPage();
    void _disableCloseMenu();
    void _showPrompt(Prompt type);
    void _showQuestion(Question type, const MoString &text);
    void _finishSetup();
    void _writeZuZozoFlag(bool flag);
    void _setNextButtonImages(bool enabled);
    // After a prompt opened or closed under a still pointer: no item keeps a stale hover.
    void _dropHover();
    TaviMessageBox *_newBox();
    // A prompt or question is on screen: the window asks one thing at a time.
    bool _isAsking() const;
    // The folder the user typed, blanks trimmed, when it passes the install-folder checks;
    // otherwise the prompt saying why, and false.
    bool _acceptSetupPath(std::wstring *path);

    void onNextClicked(MoGraphicsItem *item, MoEvent *event);
    void onWelcomeCloseClicked(MoGraphicsItem *item, MoEvent *event);
    void onReadCheckToggled(MoGraphicsItem *item, MoEvent *event);
    void onLicenceLabelClicked(MoGraphicsItem *item, MoEvent *event);
    void onLicenceLabelHoverEnter(MoGraphicsItem *item, MoEvent *event);
    void onLicenceLabelHoverLeave(MoGraphicsItem *item, MoEvent *event);
    void onAgreeClicked(MoGraphicsItem *item, MoEvent *event);
    void onWindowEvent(MoGraphicsItem *item, MoEvent *event);
    void onSysCommand(MoGraphicsItem *item, MoEvent *event);
    // Puts the window back to its one size.
    void onResize(MoGraphicsItem *item, MoEvent *event);
    void onPromptClosed(MoGraphicsItem *item, MoEvent *event);
    void onQuestionClosed(MoGraphicsItem *item, MoEvent *event);

    Page m_page = WelcomePage;
    ITaviSetupControl *control = nullptr;
    std::wstring setupPath;
    MoGraphicsItem *frameItem = nullptr;
    MoGraphicsItem *topStrip = nullptr;
    MoGraphicsItem *pages[3] = {};
    MoProgressBar *progressBar = nullptr;
    MoPushButton *nextButton = nullptr;
    MoPushButton *agreeButton = nullptr;
    MoPushButton *closeButton = nullptr;
    TaviCheckBox *readCheckBox = nullptr;
    TaviCheckBox *decoderCheckBox = nullptr;
    MoPushButton *licenceLinkButton = nullptr;
    MoPushButton *nextBlocker = nullptr;
    MoGraphicsSimpleTextItem *progressText = nullptr;
    MoGraphicsSimpleTextItem *finishText = nullptr;
    MoGraphicsSimpleTextItem *titleText = nullptr;
    MoGraphicsSimpleTextItem *licenceLabel = nullptr;
    MoGraphicsSimpleTextItem *pathLabel = nullptr;
    MoLineEdit *pathEdit = nullptr;
    MoGraphicsPixmapItem *topPicture = nullptr;
    MoGraphicsPixmapItem *finishIcon = nullptr;
    MoGraphicsItem *licenceView = nullptr;
    MoScrollArea *licenceArea = nullptr;
    MoWeakPointer shownBox;
    unsigned requiredMB = 0;
    bool downloadFailed = false;
    bool agreed = true;
};
