#include "setupv2/setup/ui/tavimainwindow.h"

#include "base/cfilelogger.h"
#include "base/fileutils.h"
#include "base/motextcodec.h"
#include "setupv2/common/tavimessagebox.h"
#include "setupv2/common/tavisetupstyle.h"
#include "setupv2/setup/itavisetupcontrol.h"
#include "setupv2/setup/tavisetupresult.h"
#include "setupv2/setup/ui/tavicheckbox.h"
#include "setupv2/setup/ui/tavilinklabel.h"
#include "setupv2/setup/ui/tavisetupmessages.h"
#include "toolkit/core/moanchors.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/mocolumnpositioner.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/mohoverevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/io/machineid.h"
#include "toolkit/io/setupini.h"
#include "toolkit/widgets/moaccessible.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/molineedit.h"
#include "toolkit/widgets/moloadimage.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/mopushbutton.h"
#include "toolkit/widgets/moresourcelib.h"
#include "toolkit/widgets/moscrollarea.h"

#include <algorithm>
#include <vector>

MO_IMPLEMENT_CLASS(TaviMainWindow, MoFrameWindow, moClassId("KCWW"))

namespace {

using Line = MoAnchorLine;
using namespace TaviSetupStyle;

const wchar_t kQuitQuestion[] = L"确定要退出安装吗？";
const char *const kInstallButton = "setup:installationbutton_normal.png";
const char *const kInstallButtonHover = "setup:installationbutton_hover.png";
const char *const kInstallButtonDown = "setup:installationbutton_down.png";
const char *const kInstallButtonDisabled = "setup:installationbutton_disable.png";
const double kLicenceColumnWidth = 520;
const int kWidth = 610;
const int kHeight = 460;
const double kCheckBoxLeft = 18;
const double kTopStripHeight = 32;

const ButtonImages kInstallButtonImages = {kInstallButton, kInstallButtonHover, kInstallButtonDown,
                                           kInstallButton, kInstallButtonDisabled};

// The close button over the top picture, or over the plain page.
enum CloseBackdrop { PlainBackdrop, PictureBackdrop };

void setCloseImages(MoPushButton *button, CloseBackdrop backdrop)
{
    if (backdrop == PictureBackdrop)
        setButtonImages(button,
                        setupButtonImages("setup:normal_close02.png", "setup:hover_close02.png",
                                          "setup:press_close02.png"));
    else
        setButtonImages(button,
                        setupButtonImages("setup:normal_close.png", "setup:hover_close.png",
                                          "setup:press_close.png"));
}

// A ticked check box of the welcome page, its label in the window's dark text.
TaviCheckBox *welcomeCheckBox(MoGraphicsItem *parent, const wchar_t *accessibleName,
                              const wchar_t *label)
{
    auto *box = new TaviCheckBox(parent);
    box->setAccessibleName(MoString(accessibleName));
    MoFont labelFont = font(12);
    labelFont.setColor(kDarkText);
    box->textItem()->setFont(labelFont);
    box->setText(MoString(label));
    box->setChecked(true);
    return box;
}

// The licence, without its byte-order mark, one paragraph per line.
std::vector<std::wstring> licenceParagraphs()
{
    const MoByteArray bytes = loadResourceData(MoUrl("setup:licence.txt"));
    int skip = 0;
    if (bytes.size() >= 3 && std::string(bytes.constData(), 3) == "\xEF\xBB\xBF")
        skip = 3;
    const std::wstring text =
        MoTextCodec(MoTextCodec::Utf8).toUnicode(bytes.constData() + skip, bytes.size() - skip).toStdWString();
    std::vector<std::wstring> paragraphs;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        paragraphs.push_back(line);
        start = end + 1;
    }
    while (!paragraphs.empty() && paragraphs.back().empty())
        paragraphs.pop_back();
    return paragraphs;
}

// The lines of a paragraph wrapped to the width: each takes as many characters as fit.
std::vector<std::wstring> wrapToWidth(const MoFont &font, const std::wstring &paragraph, double width)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < paragraph.size()) {
        size_t low = 1;
        size_t high = paragraph.size() - start;
        while (low < high) {
            const size_t mid = (low + high + 1) / 2;
            if (font.boundingRect(MoString(paragraph.substr(start, mid).c_str())).width() <= width)
                low = mid;
            else
                high = mid - 1;
        }
        lines.push_back(paragraph.substr(start, low));
        start += low;
    }
    // An empty line keeps its height.
    if (lines.empty())
        lines.push_back(L" ");
    return lines;
}

} // namespace

TaviMainWindow::TaviMainWindow(MoObject *parent) : MoFrameWindow(parent)
{
    _initWindow();
}

void TaviMainWindow::setSetupPath(const std::wstring &path)
{
    setupPath = path;
    if (pathEdit)
        pathEdit->setText(MoString(path.c_str()));
}

void TaviMainWindow::_initWindow()
{
    setUpWindow(this, setupWindowLook(kWidth, kHeight));

    frameItem = new MoGraphicsItem(this);
    frameItem->setName(MoString(L"border"));
    frameItem->setAccessibleName(MoString(L"setupFrame"));
    frameItem->setZValue(1.0);
    frameItem->anchors()->setFill(this);

    _createWelcomePage();
    _createBottomBar();
    _createLicencePage();
    _createFinishPage();
    eventSignalDispatch()->connect(MoWindowEvent::staticClassInfo(), this, &TaviMainWindow::onWindowEvent);
    eventSignalDispatch()->connect(MoWinSysCommandEvent::staticClassInfo(), this, &TaviMainWindow::onSysCommand);
    eventSignalDispatch()->connect(MoResizeEvent::staticClassInfo(), this,
                                   &TaviMainWindow::onResize);

    // The statistics request names the machine by this id.
    ensureMacId();
    _writeZuZozoFlag(true);
}

void TaviMainWindow::_createWelcomePage()
{
    topStrip = new MoGraphicsItem(frameItem);
    topStrip->setHeight(kTopStripHeight);
    topStrip->anchors()->setTop(Line(frameItem, Line::Top));
    topStrip->anchors()->setLeft(Line(frameItem, Line::Left));
    topStrip->anchors()->setRight(Line(frameItem, Line::Right));
    topPicture = new MoGraphicsPixmapItem(topStrip);
    topPicture->setImage(loadImage(MoUrl("setup:welcome.png")));
    topPicture->anchors()->setTop(Line(topStrip, Line::Top));
    topPicture->anchors()->setLeft(Line(topStrip, Line::Left));
    titleText = text(topStrip, MoString(L"KeloTavi"), 12, kWhite);
    titleText->setZValue(1);
    pin(titleText, topStrip, Line::Top, Line::Top, 8);
    pin(titleText, topStrip, Line::Left, Line::Left, 10);

    closeButton = new MoPushButton(frameItem);
    closeButton->setAccessibleName(MoString(L"closeBtn"));
    closeButton->setZValue(2);
    setCloseImages(closeButton, PictureBackdrop);
    pin(closeButton, frameItem, Line::Top, Line::Top, 2);
    pin(closeButton, frameItem, Line::Right, Line::Right, 6);
    closeButton->eventSignalDispatch()->connect(MoMouseClickedEvent::staticClassInfo(), this,
                                                &TaviMainWindow::onWelcomeCloseClicked);

    auto *pageStack = new MoGraphicsItem(frameItem);
    pageStack->setName(MoString(L"pages"));
    pageStack->anchors()->setTop(Line(topStrip, Line::Bottom));
    pageStack->anchors()->setLeft(Line(frameItem, Line::Left));
    pageStack->anchors()->setRight(Line(frameItem, Line::Right));
    pageStack->anchors()->setBottom(Line(frameItem, Line::Bottom));
    for (int i = 0; i < 3; ++i) {
        pages[i] = new MoGraphicsItem(pageStack);
        pages[i]->anchors()->setFill(pageStack);
        pages[i]->setVisible(i == 0);
    }
}

void TaviMainWindow::_createBottomBar()
{
    nextButton = new MoPushButton(frameItem);
    nextButton->setZValue(2);
    nextButton->anchors()->setHorizontalCenter(Line(frameItem, Line::HCenter));
    pin(nextButton, frameItem, Line::Bottom, Line::Bottom, 40);
    nextButton->eventSignalDispatch()->connect(MoMouseClickedEvent::staticClassInfo(), this,
                                               &TaviMainWindow::onNextClicked);
    _setupNextButton(WelcomePage);

    // Takes the clicks while the licence is not agreed to.
    nextBlocker = new MoPushButton(frameItem);
    nextBlocker->setZValue(3);
    nextBlocker->background()->hide();
    nextBlocker->resize(200, 50);
    nextBlocker->anchors()->setHorizontalCenter(Line(frameItem, Line::HCenter));
    pin(nextBlocker, frameItem, Line::Bottom, Line::Bottom, 40);
    nextBlocker->hide();
    setAccessibleIgnored(nextBlocker, true);

    _createProgressBar();
}

void TaviMainWindow::_createProgressBar()
{
    MoGraphicsItem *page = pages[1];
    progressBar = new MoProgressBar(page);
    progressBar->setAccessibleName(MoString(L"progressBar"));
    progressBar->background()->setStateImage(MoGraphicsFrameItem::Normal,
                                             MoUrl("setup:installation-progress_bg.png"));
    progressBar->background()->setMargins(MoMargins(5, 0, 5, 0));
    progressBar->setBarImage(MoString(L"setup:installation-progress.png"));
    progressBar->setBarMargins(0, 0, 0, 0);
    progressBar->bar()->setMargins(MoMargins(5, 0, 5, 0));
    progressBar->setHeight(loadImage(MoUrl("setup:installation-progress_bg.png")).size().height());
    pin(progressBar, page, Line::Left, Line::Left, 20);
    pin(progressBar, page, Line::Right, Line::Right, 20);
    pin(progressBar, page, Line::Bottom, Line::Bottom, 40);
    progressText = text(page, MoString(L"正在准备安装..."), 12, kDarkText);
    progressText->setAccessibleName(MoString(L"progressText"));
    pin(progressText, progressBar, Line::Bottom, Line::Top, 10);
    pin(progressText, progressBar, Line::Left, Line::Left, 0);
}

void TaviMainWindow::_createLicencePage()
{
    MoGraphicsItem *content = pages[0];

    pathLabel = text(content, MoString(L"安装位置"), 12, kDarkText);
    pin(pathLabel, content, Line::Left, Line::Left, 18);
    pin(pathLabel, content, Line::Top, Line::Bottom, -178);
    pathEdit = new MoLineEdit(content);
    pathEdit->setAccessibleName(MoString(L"installPathEdit"));
    pathEdit->setHeight(26);
    pin(pathEdit, pathLabel, Line::Left, Line::Right, 12);
    pin(pathEdit, content, Line::Right, Line::Right, 18);
    pin(pathEdit, content, Line::Top, Line::Bottom, -184);

    readCheckBox = welcomeCheckBox(content, L"readBtn", L"  我已阅读并同意");
    pin(readCheckBox, content, Line::Left, Line::Left, kCheckBoxLeft);
    pin(readCheckBox, content, Line::Top, Line::Bottom, -146);
    readCheckBox->eventSignalDispatch()->connect(MoCheckBoxEvent::staticClassInfo(), this,
                                                 &TaviMainWindow::onReadCheckToggled);

    licenceLabel = new TaviLinkLabel(content);
    setStyledText(licenceLabel, MoString(L"《KeloTavi许可及服务协议》"), 12, kLink);
    licenceLabel->setAccessibleName(MoString(L"licenceLabel"));
    // The link begins 128 in, or at the box's right edge when the box's label reaches further
    // (a wider face standing in for the setup font does): its text and underline never run
    // into the label.
    const double linkLeft = std::max(128.0, kCheckBoxLeft + readCheckBox->width());
    pin(licenceLabel, content, Line::Left, Line::Left, linkLeft);
    pin(licenceLabel, content, Line::Top, Line::Bottom, -145);

    // The link takes the whole line it underlines: a reader's pointer anywhere on it finds
    // the one element, as the mouse finds the link.
    licenceLinkButton = new MoPushButton(content);
    licenceLinkButton->setAccessibleName(MoString(L"licenceLink"));
    licenceLinkButton->background()->hide();
    licenceLinkButton->anchors()->setFill(licenceLabel);
    licenceLinkButton->eventSignalDispatch()->connect(MoMouseClickedEvent::staticClassInfo(), this,
                                                      &TaviMainWindow::onLicenceLabelClicked);
    licenceLinkButton->eventSignalDispatch()->connect(MoHoverEnterEvent::staticClassInfo(), this,
                                                      &TaviMainWindow::onLicenceLabelHoverEnter);
    licenceLinkButton->eventSignalDispatch()->connect(MoHoverLeaveEvent::staticClassInfo(), this,
                                                      &TaviMainWindow::onLicenceLabelHoverLeave);

    decoderCheckBox = welcomeCheckBox(content, L"installDecoderBtn", L"  安装视频解码器");
    pin(decoderCheckBox, content, Line::Left, Line::Left, kCheckBoxLeft);
    pin(decoderCheckBox, readCheckBox, Line::Top, Line::Bottom, 4);

    licenceView = new MoGraphicsItem(content);
    licenceView->setName(MoString(L"licenceView"));
    pin(licenceView, content, Line::Top, Line::Top, -1);
    pin(licenceView, content, Line::Left, Line::Left, 0);
    pin(licenceView, content, Line::Right, Line::Right, 11);
    pin(licenceView, content, Line::Bottom, Line::Bottom, 109);
    licenceView->hide();
    auto *panel = new MoGraphicsMarginsPixmapItem(licenceView);
    panel->setMargins(MoMargins(6, 6, 6, 6));
    panel->setImageUrl(MoUrl("setup:licence_bk.png"));
    pin(panel, licenceView, Line::Top, Line::Top, 15);
    pin(panel, licenceView, Line::Left, Line::Left, 7);
    pin(panel, licenceView, Line::Right, Line::Right, 7);
    pin(panel, licenceView, Line::Bottom, Line::Bottom, 2);
    licenceArea = new MoScrollArea(panel);
    licenceArea->setAccessibleName(MoString(L"licenceText"));
    licenceArea->anchors()->setFill(panel);
    licenceArea->anchors()->setMargins(1);
    auto *column = new MoColumnPositioner;
    MoFont licenceFont = font(12);
    licenceFont.setColor(kDarkText);
    for (const std::wstring &paragraph : licenceParagraphs()) {
        for (const std::wstring &line : wrapToWidth(licenceFont, paragraph, kLicenceColumnWidth)) {
            auto *item = new MoGraphicsSimpleTextItem(column);
            item->setFont(licenceFont);
            item->setText(MoString(line.c_str()));
            item->adjustSize();
            item->setX(12);
        }
    }
    column->layoutChildren();
    licenceArea->setContentItem(column);
    column->anchors()->setLeftMargin(12);
    column->anchors()->setRightMargin(20);

    agreeButton = new MoPushButton(content);
    agreeButton->setAccessibleName(MoString(L"agreeBtn"));
    setButtonImages(agreeButton, kInstallButtonImages);
    setButtonLabel(agreeButton, MoString(L"同  意"), 18, kWhite);
    agreeButton->anchors()->setHorizontalCenter(Line(content, Line::HCenter));
    pin(agreeButton, content, Line::Bottom, Line::Bottom, 40);
    agreeButton->hide();
    agreeButton->eventSignalDispatch()->connect(MoMouseClickedEvent::staticClassInfo(), this,
                                                &TaviMainWindow::onAgreeClicked);
}

void TaviMainWindow::_createFinishPage()
{
    // Placed from the top strip's corner, but on the finish page, which lies over them: in
    // the strip they would be outside its area and under the pages, out of a reader's
    // pointer.
    MoGraphicsItem *page = pages[2];
    finishIcon = new MoGraphicsPixmapItem(page);
    finishIcon->setImage(loadImage(MoUrl("setup:installationok_icon.png")));
    pin(finishIcon, page, Line::Left, Line::Left, 183);
    pin(finishIcon, page, Line::Top, Line::Top, 110 - kTopStripHeight);
    finishIcon->hide();
    finishText = text(page, MoString(L"安装完成"), 30, kDarkText);
    finishText->setAccessibleName(MoString(L"finishText"));
    pin(finishText, page, Line::Left, Line::Left, 266);
    pin(finishText, page, Line::Top, Line::Top, 123 - kTopStripHeight);
    finishText->hide();
}

void TaviMainWindow::_setupNextButton(Page page)
{
    switch (page) {
    case WelcomePage:
        nextButton->show();
        setButtonImages(nextButton, kInstallButtonImages);
        setButtonLabel(nextButton, MoString(L"立即安装"), 18, kWhite);
        nextButton->setAccessibleName(MoString(L"installNowBtn"));
        break;
    case InstallingPage:
        nextButton->hide();
        break;
    case FinishedPage:
        nextButton->show();
        setButtonLabel(nextButton, MoString(L"马上体验"), 18, kWhite);
        setButtonImages(nextButton, kInstallButtonImages);
        pin(nextButton, frameItem, Line::Bottom, Line::Bottom, 160);
        nextButton->setAccessibleName(MoString(L"startNowBtn"));
        break;
    default:
        break;
    }
}

void TaviMainWindow::_setNextButtonImages(bool enabled)
{
    if (enabled) {
        setButtonImages(nextButton, kInstallButtonImages);
        return;
    }
    nextButton->setBackgroundImage(MoUrl(kInstallButtonDisabled));
    for (int state = MoGraphicsFrameItem::Hover; state < MoGraphicsFrameItem::StateCount; ++state)
        nextButton->setStateImage(MoGraphicsFrameItem::State(state), MoUrl(kInstallButtonDisabled));
}

void TaviMainWindow::onReadCheckToggled(MoGraphicsItem *, MoEvent *event)
{
    agreed = static_cast<MoCheckBoxEvent *>(event)->on() == 1;
    _setNextButtonImages(agreed);
    nextBlocker->setVisible(!agreed);
}

void TaviMainWindow::onLicenceLabelClicked(MoGraphicsItem *, MoEvent *)
{
    licenceView->show();
    agreeButton->show();
    for (MoGraphicsItem *item : {static_cast<MoGraphicsItem *>(topPicture), static_cast<MoGraphicsItem *>(licenceLabel),
                                 static_cast<MoGraphicsItem *>(licenceLinkButton),
                                 static_cast<MoGraphicsItem *>(readCheckBox),
                                 static_cast<MoGraphicsItem *>(decoderCheckBox), static_cast<MoGraphicsItem *>(nextButton),
                                 static_cast<MoGraphicsItem *>(nextBlocker), static_cast<MoGraphicsItem *>(pathLabel),
                                 static_cast<MoGraphicsItem *>(pathEdit)})
        item->hide();
    titleText->setText(MoString(L"KeloTavi许可及服务协议"));
    titleText->setColor(kGreyText);
    titleText->adjustSize();
    setCloseImages(closeButton, PlainBackdrop);
    // The keys scroll the licence at once.
    licenceArea->setFocus();
}

void TaviMainWindow::onAgreeClicked(MoGraphicsItem *, MoEvent *)
{
    licenceView->hide();
    agreeButton->hide();
    for (MoGraphicsItem *item : {static_cast<MoGraphicsItem *>(topPicture), static_cast<MoGraphicsItem *>(licenceLabel),
                                 static_cast<MoGraphicsItem *>(licenceLinkButton),
                                 static_cast<MoGraphicsItem *>(readCheckBox),
                                 static_cast<MoGraphicsItem *>(decoderCheckBox), static_cast<MoGraphicsItem *>(nextButton),
                                 static_cast<MoGraphicsItem *>(pathLabel), static_cast<MoGraphicsItem *>(pathEdit)})
        item->show();
    nextBlocker->setVisible(!agreed);
    titleText->setText(MoString(L"KeloTavi"));
    titleText->setColor(kWhite);
    titleText->adjustSize();
    setCloseImages(closeButton, PictureBackdrop);
}

void TaviMainWindow::onLicenceLabelHoverEnter(MoGraphicsItem *, MoEvent *)
{
    licenceLabel->setColor(kLinkHover);
}

void TaviMainWindow::onLicenceLabelHoverLeave(MoGraphicsItem *, MoEvent *)
{
    licenceLabel->setColor(kLink);
}

bool TaviMainWindow::_acceptSetupPath(std::wstring *path)
{
    // The folder as it will be used: what the user typed, blanks trimmed, checked as the
    // silent switch's folder is, before anything is written.
    std::wstring typed = pathEdit ? pathEdit->text().toStdWString() : setupPath;
    trimBlanks(typed);
    if (!isValidInstallPath(typed)) {
        writeLog(L"TaviMainWindow::onNextClicked, refused setup path %s", typed.c_str());
        _showPrompt(InvalidPathPrompt);
        return false;
    }
    if (getFreeDiskSpaceMB(typed) < requiredMB) {
        _showPrompt(DiskFullPrompt);
        return false;
    }
    *path = typed;
    return true;
}

void TaviMainWindow::onNextClicked(MoGraphicsItem *, MoEvent *)
{
    if (!agreed)
        return;
    writeLog(L"TaviMainWindow::onNextClicked, current page is %d", m_page);
    switch (m_page) {
    case WelcomePage: {
        std::wstring path;
        if (!_acceptSetupPath(&path))
            return;
        // The decoder box stores nothing: every install carries the decoder, and the flag
        // written at start tells the installed program so.
        setupPath = path;
        if (control)
            control->setSetupPath(setupPath);
        _showNextPage();
        if (control)
            control->startDecompress(true);
        m_page = InstallingPage;
        _setupNextButton(InstallingPage);
        _showPageDecor(InstallingPage);
        closeButton->setEnabled(false);
        _disableCloseMenu();
        break;
    }
    case InstallingPage:
        _showNextPage();
        m_page = FinishedPage;
        _setupNextButton(FinishedPage);
        _showPageDecor(FinishedPage);
        closeButton->setEnabled(true);
        break;
    case FinishedPage:
        _finishSetup();
        close();
        break;
    default:
        break;
    }
}

void TaviMainWindow::_showNextPage()
{
    const int index = m_page == WelcomePage ? 0 : 1;
    pages[index]->hide();
    pages[index + 1]->show();
}

void TaviMainWindow::_showPageDecor(Page page)
{
    if (page == InstallingPage) {
        closeButton->hide();
        topPicture->setImage(loadImage(MoUrl("setup:publicity.png")));
    } else if (page == FinishedPage) {
        finishIcon->show();
        finishText->show();
        titleText->hide();
        topPicture->hide();
        closeButton->show();
        setCloseImages(closeButton, PlainBackdrop);
    }
}

void TaviMainWindow::_disableCloseMenu()
{
    if (HWND window = winId())
        EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

void TaviMainWindow::_finishSetup()
{
    if (m_page != FinishedPage) {
        _showQuestion(QuitQuestion, MoString(kQuitQuestion));
        return;
    }
    hide();
    if (control) {
        control->runKeloRun();
        control->reservedCommand();
    }
    MoApplication::quit();
}

void TaviMainWindow::_writeZuZozoFlag(bool flag)
{
    setIniValue("ZuZozoPluginInstalled", flag ? "1" : "0");
}

void TaviMainWindow::onWelcomeCloseClicked(MoGraphicsItem *, MoEvent *)
{
    hide();
    MoApplication::quit();
}

void TaviMainWindow::onSysCommand(MoGraphicsItem *, MoEvent *event)
{
    auto *command = static_cast<MoWinSysCommandEvent *>(event);
    if ((command->wParam() & 0xFFF0) != SC_CLOSE)
        return;
    command->setAccepted(true);
    command->setResult(0);
    if (m_page == WelcomePage && !_isAsking())
        _showQuestion(QuitQuestion, MoString(kQuitQuestion));
    // The files are in and the close button is enabled: another program closing the window
    // ("End task") ends the setup as that button does, so the install is recorded on the way
    // out instead of the process being ended later without it. Alt+F4 keeps doing nothing.
    if (m_page == FinishedPage && command->message() == WM_CLOSE)
        onWelcomeCloseClicked(nullptr, nullptr);
}

void TaviMainWindow::onResize(MoGraphicsItem *, MoEvent *event)
{
    // The pages are laid out for one size; a minimised window keeps its state.
    auto *resize = static_cast<MoResizeEvent *>(event);
    if (resize->sizeType() == SIZE_MINIMIZED)
        return;
    if (resize->windowSize() != MoSizeF(kWidth, kHeight))
        MoFrameWindow::resize(MoSize(kWidth, kHeight));
}

void TaviMainWindow::onWindowEvent(MoGraphicsItem *, MoEvent *event)
{
    auto *windowEvent = static_cast<MoWindowEvent *>(event);
    switch (windowEvent->message()) {
    case MSG_KELO_RUNNING:
        _showPrompt(KeloRunningPrompt);
        break;
    case MSG_RETRY_DECOMPRESS:
        _showPrompt(ExtractFailedPrompt);
        break;
    case MSG_DECOMPRESS_PROGRESS: {
        const TaviDecompressProgress data
            = TaviDecompressProgress::take(windowEvent->wParam(), windowEvent->lParam());
        // Taken over: the window's deleter must not free it again.
        event->setAccepted(true);
        if (data.text) {
            progressText->setText(MoString(data.text->c_str()));
            progressText->adjustSize();
        }
        if (data.fraction)
            progressBar->setValue(*data.fraction);
        break;
    }
    case MSG_DECOMPRESS_FINISH:
        progressBar->setValue(1.0);
        onNextClicked(nullptr, nullptr);
        break;
    case MSG_QUIT_SETUP:
        if (windowEvent->wParam() == DR_DownloadComponentFailed) {
            downloadFailed = true;
            _showQuestion(FailureQuestion,
                          MoString(L"组件下载失败，请手动下载完整版安装程序。"));
        } else if (windowEvent->wParam() == DR_DecompressInstallFailed ||
                   windowEvent->wParam() == DR_DecompressComponentFailed) {
            _showQuestion(FailureQuestion,
                          MoString(L"解压文件失败，请检查安装目录是否有写入权限。"));
        }
        break;
    default:
        break;
    }
}

TaviMessageBox *TaviMainWindow::_newBox()
{
    auto *box = new TaviMessageBox(popupLayer());
    setQuestionIcon(box);
    shownBox = box;
    return box;
}

bool TaviMainWindow::_isAsking() const
{
    // A box answered is hidden at once and deleted later.
    const TaviMessageBox *box = moCast<TaviMessageBox>(shownBox.data());
    return box && box->isVisible();
}

void TaviMainWindow::_showPrompt(Prompt type)
{
    writeLog(L"TaviMainWindow::_showPrompt, current page is %d, type is %d", m_page, type);
    TaviMessageBox *box = _newBox();
    box->button(TaviMessageBox::Close)->setEnabled(true);
    box->button(TaviMessageBox::Confirm)->hide();
    box->setButtonText(TaviMessageBox::Cancel, MoString(L"取消"));
    _dropHover();
    switch (type) {
    case InvalidPathPrompt:
        box->setText(MoString(L"安装路径非法"));
        box->setButtonText(TaviMessageBox::Cancel, MoString(L"确定"));
        break;
    case DiskFullPrompt:
        box->setText(MoString(L"磁盘空间不足"));
        box->setButtonText(TaviMessageBox::Cancel, MoString(L"确定"));
        break;
    case KeloRunningPrompt:
        box->setText(MoString(L"检测到KeloTavi正在运行，[继续]将关闭KeloTavi，\n[取消]退出安装。"));
        box->button(TaviMessageBox::Confirm)->show();
        box->setButtonText(TaviMessageBox::Confirm, MoString(L"继续"));
        break;
    case ExtractFailedPrompt:
        box->setText(MoString(L"解压文件失败，请检查安装目录是否有写入权限。"));
        break;
    default:
        break;
    }
    box->eventSignalDispatch()->connect(MoMessageBoxEvent::staticClassInfo(), this, &TaviMainWindow::onPromptClosed);
    box->show();
}

void TaviMainWindow::_dropHover()
{
    // The items under the pointer changed without the pointer moving: the cached lookup
    // is stale, and a move at the view's origin, where no item takes hover, takes the
    // hover picture off the item that had it. The next real move finds the new item.
    if (MoGraphicsScene *scene = graphicsScene())
        scene->setSceneFlag(MoGraphicsScene::HitCacheValid, false);
    if (MoGraphicsView *view = graphicsView()) {
        MoMouseMoveEvent event;
        view->sendEvent(&event);
    }
}

void TaviMainWindow::onPromptClosed(MoGraphicsItem *, MoEvent *event)
{
    if (m_page != InstallingPage || !control)
        return;
    MoGraphicsItem *button = static_cast<MoMessageBoxEvent *>(event)->button();
    if (button && button->name() == MoString(L"ok")) {
        control->forceQuit();
        _dropHover();
        return;
    }
    control->stopDecompress();
    MoApplication::quit();
}

void TaviMainWindow::_showQuestion(Question type, const MoString &message)
{
    TaviMessageBox *box = _newBox();
    box->setButtonText(TaviMessageBox::Confirm, MoString(L"确定"));
    box->setText(message);
    if (type == QuitQuestion) {
        box->setButtonText(TaviMessageBox::Cancel, MoString(L"取消"));
    } else {
        box->button(TaviMessageBox::Close)->setEnabled(false);
        MoPushButton *confirm = box->button(TaviMessageBox::Confirm);
        MoPushButton *cancel = box->button(TaviMessageBox::Cancel);
        cancel->hide();
        confirm->anchors()->setRight(Line(cancel, Line::Right));
        confirm->anchors()->setRightMargin(0);
    }
    box->eventSignalDispatch()->connect(MoMessageBoxEvent::staticClassInfo(), this,
                                        &TaviMainWindow::onQuestionClosed);
    box->show();
}

void TaviMainWindow::onQuestionClosed(MoGraphicsItem *, MoEvent *event)
{
    if (downloadFailed && control)
        control->downloadFullSetup();
    MoGraphicsItem *button = static_cast<MoMessageBoxEvent *>(event)->button();
    if (!button || button->name() != MoString(L"ok"))
        return;
    // Quitting while the files are still being written stops the writing first.
    if (m_page == InstallingPage && control)
        control->stopDecompress();
    setIniValue("IfInstalled", "1");
    close();
}
