// The setup's windows on the X display, driven the way the engine and the user drive them:
// messages posted by the bridge, clicks delivered to the widgets.
#include "base/io/setupini.h"
#include "setupv2/common/tavimessagebox.h"
#include "setupv2/setup/itavisetupcontrol.h"
#include "setupv2/setup/tavisetupresult.h"
#include "setupv2/setup/ui/tavicheckbox.h"
#include "setupv2/setup/ui/tavicheckwindow.h"
#include "setupv2/setup/ui/tavimainwindow.h"
#include "setupv2/setup/ui/tavisetupclasses.h"
#include "setupv2/setup/ui/tavisetupui.h"
#include "tests/support/testfiles.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/moclassregistry.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mopaintengine.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/core/tests/screenshot.h"
#include "toolkit/core/tests/windowtesting.h"
#include "toolkit/widgets/moaccessible.h"
#include "toolkit/widgets/moaccessibleinterface.h"
#include "toolkit/widgets/mocheckbox.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/molineedit.h"
#include "toolkit/widgets/momessagebox.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/mopushbutton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const bool s_classesRegistered = (registerSetupClasses(), true);

// Where the windows are put for their pictures: the top-right quarter of the display,
// above the other test programs' windows.
constexpr int kPictureLeft = 650;
constexpr int kPictureTop = 20;
constexpr uint32_t kAccent = 0x2E9E6A;

// The line of setup.ini that holds the key, without its line end; "" when none.
std::string iniLine(const std::string &key)
{
    const std::string text = readFile(setupIniPath());
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, key.size() + 1, key + "=") == 0)
            return line;
        start = end + 1;
    }
    return std::string();
}

// Records the commands the windows give the engine.
class RecordingControl : public ITaviSetupControl
{
public:
    void retryCheck(bool skipMutex) override { calls.push_back(skipMutex ? L"retryCheck(true)" : L"retryCheck(false)"); }
    void stopCheck() override { calls.push_back(L"stopCheck"); }
    void setSetupPath(const std::wstring &path) override { calls.push_back(L"setSetupPath(" + path + L")"); }
    void forceQuit() override { calls.push_back(L"forceQuit"); }
    void startDecompress(bool async) override { calls.push_back(async ? L"startDecompress(true)" : L"startDecompress(false)"); }
    void stopDecompress() override { calls.push_back(L"stopDecompress"); }
    void runKeloRun() override { calls.push_back(L"runKeloRun"); }
    void setAutoRun() override { calls.push_back(L"setAutoRun"); }
    void viewReleaseNote() override { calls.push_back(L"viewReleaseNote"); }
    void collectMarlo() override { calls.push_back(L"collectMarlo"); }
    void reservedCommand() override { calls.push_back(L"reservedCommand"); }
    void downloadFullSetup() override { calls.push_back(L"downloadFullSetup"); }
    void setStartPage() override { calls.push_back(L"setStartPage"); }
    void sendInstallStastics() override { calls.push_back(L"sendInstallStastics"); }

    std::vector<std::wstring> calls;
};

} // namespace

// Friend of the bridge and of both windows: reads their parts.
class TaviSetupUITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        application = new MoApplication;
        bridge()->setControl(&control);
    }
    void TearDown() override
    {
        TaviSetupUI::destroyInstance();
        delete application;
    }

    static TaviSetupUI *bridge() { return static_cast<TaviSetupUI *>(TaviSetupUI::instance()); }
    static TaviCheckWindow *checkWindow() { return bridge()->checkWindow; }
    static TaviMainWindow *mainWindow() { return bridge()->mainWindow; }

    // The main window as the check window opens it, on the welcome page.
    TaviMainWindow *openMainWindow(const std::wstring &path)
    {
        bridge()->showCheckWindow();
        bridge()->onPrepareShowMainUI(path);
        pumpUntil(10000, [] { return mainWindow() && mainWindow()->winId(); });
        return mainWindow();
    }

    static void click(MoGraphicsItem *item)
    {
        MoMouseClickedEvent event(item);
        item->sendEvent(&event);
    }

    // The message box the window shows, or null.
    static TaviMessageBox *shownBox(TaviMainWindow *window)
    {
        for (MoGraphicsItem *item : window->popupLayer()->childItems()) {
            TaviMessageBox *box = moCast<TaviMessageBox>(item);
            if (box && box->isVisible())
                return box;
        }
        return nullptr;
    }

    static MoString boxText(TaviMessageBox *box) { return box->m_message->text(); }
    static MoPushButton *nextButton(TaviMainWindow *w) { return w->nextButton; }
    static MoPushButton *nextBlocker(TaviMainWindow *w) { return w->nextBlocker; }
    static void askToQuit(TaviMainWindow *w) { w->_showQuestion(0, MoString(L"确定要退出安装吗？")); }
    static TaviCheckBox *readCheckBox(TaviMainWindow *w) { return w->readCheckBox; }
    static TaviCheckBox *decoderCheckBox(TaviMainWindow *w) { return w->decoderCheckBox; }
    static MoLineEdit *pathEdit(TaviMainWindow *w) { return w->pathEdit; }
    static MoGraphicsSimpleTextItem *progressText(TaviMainWindow *w) { return w->progressText; }
    static MoProgressBar *progressBar(TaviMainWindow *w) { return w->progressBar; }
    static MoGraphicsItem *licenceView(TaviMainWindow *w) { return w->licenceView; }
    static MoGraphicsSimpleTextItem *licenceLabel(TaviMainWindow *w) { return w->licenceLabel; }
    static MoPushButton *licenceLink(TaviMainWindow *w) { return w->licenceLinkButton; }
    static MoPushButton *agreeButton(TaviMainWindow *w) { return w->agreeButton; }
    static MoGraphicsSimpleTextItem *statusText(TaviCheckWindow *w) { return w->statusText; }

    MoApplication *application = nullptr;
    RecordingControl control;
};

TEST(SetupClasses, TheSetupsOwnClassesKeepTheSharedIds)
{
    MoClassRegistry *registry = classRegistry();
    EXPECT_EQ(registry->findByName(MoString(L"TaviCheckBox")), TaviCheckBox::staticClassInfo());
    EXPECT_EQ(registry->findByName(MoString(L"TaviMessageBox")), TaviMessageBox::staticClassInfo());
    EXPECT_TRUE(registry->containsId(moClassId("CBOX")));
    EXPECT_TRUE(registry->containsId(moClassId("MBOX")));
    EXPECT_EQ(TaviCheckBox::staticClassInfo()->id(), moClassId("CBOX"));
    // The toolkit's classes of the same ids are registered under neither, yet work.
    EXPECT_EQ(registry->findByName(MoString(L"MoCheckBox")), nullptr);
    EXPECT_EQ(registry->findByName(MoString(L"MoMessageBox")), nullptr);
    EXPECT_EQ(MoCheckBox::staticClassInfo()->id(), moClassId("CBOX"));
    EXPECT_EQ(MoMessageBox::staticClassInfo()->id(), moClassId("MBOX"));
    EXPECT_NE(registry->findByName(MoString(L"MoFrameWindow")), nullptr);
    EXPECT_NE(registry->findByName(MoString(L"MoWindowEvent")), nullptr);
    EXPECT_NE(registry->findByName(MoString(L"MoTitleBar")), nullptr);
    EXPECT_TRUE(registry->containsId(moClassId("TEAR")));
}

// Classes without a start-up registrar: the first whose record is built at run time keeps
// the id both declare. The check window comes before the main window, and only the setup's
// check box, with its own event handler, is ever made.
TEST_F(TaviSetupUITest, FirstMadeWindowAndCheckBoxHandlerKeepTheSharedIds)
{
    ASSERT_NE(openMainWindow(L"C:\\kt ids"), nullptr);
    MoClassRegistry *registry = classRegistry();
    EXPECT_EQ(registry->findByName(MoString(L"TaviCheckWindow")),
              TaviCheckWindow::staticClassInfo());
    EXPECT_EQ(registry->findByName(MoString(L"TaviMainWindow")), nullptr);
    EXPECT_EQ(TaviMainWindow::staticClassInfo()->id(), moClassId("KCWW"));
    EXPECT_EQ(registry->findByName(MoString(L"TaviCheckBoxEventHandler")),
              TaviCheckBoxEventHandler::staticClassInfo());
    EXPECT_EQ(TaviCheckBoxEventHandler::staticClassInfo()->id(), moClassId("CBER"));
    EXPECT_EQ(registry->findByName(MoString(L"MoCheckBoxEventHandler")), nullptr);
}

TEST_F(TaviSetupUITest, CheckWindowOpensTheMainWindowAndCloses)
{
    bridge()->showCheckWindow();
    ASSERT_NE(checkWindow(), nullptr);
    const HWND check = checkWindow()->winId();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(statusText(checkWindow())->text(), MoString(L"正在检测安装环境，请稍等..."));

    bridge()->onPrepareShowMainUI(L"C:\\kt 安装");
    pumpUntil(10000, [] { return mainWindow() && mainWindow()->winId(); });
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(pathEdit(mainWindow())->text(), MoString(L"C:\\kt 安装"));
    EXPECT_FALSE(IsWindow(check));
    // A second success (a retry meanwhile) opens nothing more and loses nothing.
    bridge()->onPrepareShowMainUI(L"C:\\other");
    EXPECT_EQ(pathEdit(mainWindow())->text(), MoString(L"C:\\kt 安装"));
}

TEST_F(TaviSetupUITest, CheckWindowShowsWhatTheCheckFound)
{
    bridge()->showCheckWindow();
    bridge()->onShowSetupExist();
    pumpUntil(10000, [] { return statusText(checkWindow())->text() == MoString(L"KeloTavi安装程序已经在运行。"); });
    EXPECT_EQ(statusText(checkWindow())->text(), MoString(L"KeloTavi安装程序已经在运行。"));
    bridge()->onShowSetupInvalid();
    pumpUntil(10000, [] { return statusText(checkWindow())->text() != MoString(L"KeloTavi安装程序已经在运行。"); });
    EXPECT_EQ(statusText(checkWindow())->text(), MoString(L"你的KeloTavi安装程序存在风险，\n请到官网下载。"));
}

TEST_F(TaviSetupUITest, ProgressArrivesUnchangedAndFinishFillsTheBar)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt progress");
    ASSERT_NE(window, nullptr);
    click(nextButton(window));
    ASSERT_EQ(window->page(), TaviMainWindow::InstallingPage);

    bridge()->onShowProgress(0.25, L"特效\\动画 ♥.gif");
    pumpUntil(10000, [&] { return progressText(window)->text() == MoString(L"特效\\动画 ♥.gif"); });
    EXPECT_EQ(progressText(window)->text(), MoString(L"特效\\动画 ♥.gif"));
    EXPECT_DOUBLE_EQ(progressBar(window)->value(), 0.25);

    // The page as the user sees it, taken from the screen: a quarter of the bar filled.
    const HWND hwnd = window->winId();
    SetWindowPos(hwnd, HWND_TOPMOST, kPictureLeft, kPictureTop, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
    const MoRectF bar = progressBar(window)->sceneBoundingRect();
    const int barY = static_cast<int>(bar.top() + bar.height() / 2);
    const int filledX = static_cast<int>(bar.left() + bar.width() * 0.1);
    const int emptyX = static_cast<int>(bar.left() + bar.width() * 0.8);
    const auto screenPixel = [](int x, int y) {
        return ScreenShot(kPictureLeft + x, kPictureTop + y, 1, 1).pixel(0, 0);
    };
    pumpUntil(20000, [&] {
        return closeTo(screenPixel(filledX, barY), kAccent, 12)
               && !closeTo(screenPixel(emptyX, barY), kAccent, 40);
    });
    const ScreenShot picture(kPictureLeft, kPictureTop, 610, 460);
    picture.save("setup-page-installing.png");
    EXPECT_TRUE(closeTo(picture.pixel(filledX, barY), kAccent, 12))
        << hex(picture.pixel(filledX, barY));
    EXPECT_FALSE(closeTo(picture.pixel(emptyX, barY), kAccent, 40))
        << hex(picture.pixel(emptyX, barY));
    // The filled part is one colour from past its rounded end on: no track showing through
    // where its stretched middle meets its ends.
    const int filledLeft = static_cast<int>(bar.left()) + 2;
    const int filledRight = static_cast<int>(bar.left() + bar.width() * 0.25) - 3;
    for (int x = filledLeft; x <= filledRight; ++x)
        EXPECT_TRUE(closeTo(picture.pixel(x, barY), kAccent, 12)) << x << " " << hex(picture.pixel(x, barY));
    const MoRect textRect = progressText(window)->sceneBoundingRect().toRect();
    int ink = 0;
    for (int y = textRect.top(); y <= textRect.bottom(); ++y)
        for (int x = textRect.left(); x <= textRect.right(); ++x)
            ink += !closeTo(picture.pixel(x, y), 0xFFFFFF, 40);
    EXPECT_GT(ink, 30) << "the progress text";

    bridge()->onDecompressFinish();
    pumpUntil(10000, [&] { return window->page() == TaviMainWindow::FinishedPage; });
    EXPECT_EQ(window->page(), TaviMainWindow::FinishedPage);
    EXPECT_DOUBLE_EQ(progressBar(window)->value(), 1.0);
    EXPECT_EQ(nextButton(window)->accessibleName(), MoString(L"startNowBtn"));
}

TEST_F(TaviSetupUITest, QueuedProgressIsDiscardedWhenTheWindowsGo)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt queued");
    ASSERT_NE(window, nullptr);
    const HWND handle = window->winId();
    for (int i = 0; i < 50; ++i)
        bridge()->onShowProgress(i / 50.0, L"file");
    TaviSetupUI::destroyInstance();
    int left = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_USER + 101, WM_USER + 112, PM_REMOVE))
        left += msg.message != WM_QUIT;
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(IsWindow(handle));
    // Notifications after the windows went are dropped, their payloads freed.
    bridge()->onShowProgress(1.0, L"late");
    bridge()->onQuitSetup(DR_DownloadComponentFailed);
}

TEST_F(TaviSetupUITest, InstallNeedsTheLicenceAgreed)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt agreed");
    ASSERT_NE(window, nullptr);
    readCheckBox(window)->setChecked(false);
    click(nextButton(window));
    EXPECT_EQ(window->page(), TaviMainWindow::WelcomePage);
    EXPECT_TRUE(control.calls.empty());

    readCheckBox(window)->setChecked(true);
    click(nextButton(window));
    EXPECT_EQ(window->page(), TaviMainWindow::InstallingPage);
    EXPECT_EQ(control.calls, (std::vector<std::wstring>{L"setSetupPath(C:\\kt agreed)", L"startDecompress(true)"}));
}

// Every install carries the decoder: the flag the installed program reads stays set
// whatever the box says.
TEST_F(TaviSetupUITest, DecoderFlagStaysSetWhenTheBoxIsUnticked)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt decoder");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(iniLine("ZuZozoPluginInstalled"), "ZuZozoPluginInstalled=1");
    decoderCheckBox(window)->setChecked(false);
    click(nextButton(window));
    ASSERT_EQ(window->page(), TaviMainWindow::InstallingPage);
    EXPECT_EQ(iniLine("ZuZozoPluginInstalled"), "ZuZozoPluginInstalled=1");
}

TEST_F(TaviSetupUITest, TypedFolderIsTrimmedAndCheckedBeforeAnythingStarts)
{
    struct Case
    {
        const wchar_t *typed;
        bool accepted;
        const wchar_t *used;
    };
    const Case cases[] = {
        {L"  C:\\kt typed  ", true, L"C:\\kt typed"},
        {L"C:\\a|b", false, nullptr},
        {L"C:\\kt\\..\\..\\Windows", false, nullptr},
        {L"relative\\folder", false, nullptr},
        {L"C:\\", false, nullptr},
        {L"C:\\kt\\con", false, nullptr},
        {L"", false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + wcslen(c.typed)));
        control.calls.clear();
        TaviMainWindow *window = openMainWindow(L"C:\\kt default");
        ASSERT_NE(window, nullptr);
        pathEdit(window)->setText(MoString(c.typed));
        click(nextButton(window));
        if (c.accepted) {
            EXPECT_EQ(window->page(), TaviMainWindow::InstallingPage);
            ASSERT_EQ(control.calls.size(), 2u);
            EXPECT_EQ(control.calls[0], std::wstring(L"setSetupPath(") + c.used + L")");
        } else {
            EXPECT_EQ(window->page(), TaviMainWindow::WelcomePage);
            EXPECT_TRUE(control.calls.empty());
            TaviMessageBox *box = shownBox(window);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(boxText(box), MoString(L"安装路径非法"));
        }
        TaviSetupUI::destroyInstance();
        bridge()->setControl(&control);
    }
}

TEST_F(TaviSetupUITest, CloseAsksOnlyOnTheWelcomePage)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt close");
    ASSERT_NE(window, nullptr);
    SendMessageW(window->winId(), WM_SYSCOMMAND, SC_CLOSE, 0);
    TaviMessageBox *box = shownBox(window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(boxText(box), MoString(L"确定要退出安装吗？"));
    EXPECT_TRUE(IsWindow(window->winId()));
    click(box->button(TaviMessageBox::Cancel));
    pumpUntil(10000, [&] { return shownBox(window) == nullptr; });

    click(nextButton(window));
    ASSERT_EQ(window->page(), TaviMainWindow::InstallingPage);
    SendMessageW(window->winId(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(shownBox(window), nullptr);
    EXPECT_TRUE(IsWindow(window->winId()));
}

TEST_F(TaviSetupUITest, RunningProgramPromptContinuesOrStops)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt running");
    ASSERT_NE(window, nullptr);
    click(nextButton(window));
    control.calls.clear();

    bridge()->onShowKeloRunning();
    pumpUntil(10000, [&] { return shownBox(window) != nullptr; });
    TaviMessageBox *box = shownBox(window);
    ASSERT_NE(box, nullptr);
    click(box->button(TaviMessageBox::Confirm));
    EXPECT_EQ(control.calls, std::vector<std::wstring>{L"forceQuit"});

    bridge()->onShowKeloRunning();
    pumpUntil(10000, [&] { return shownBox(window) != nullptr; });
    box = shownBox(window);
    ASSERT_NE(box, nullptr);
    click(box->button(TaviMessageBox::Close));
    EXPECT_EQ(control.calls, (std::vector<std::wstring>{L"forceQuit", L"stopDecompress"}));
}

TEST_F(TaviSetupUITest, LicenceOpensAndAgreeReturns)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt licence");
    ASSERT_NE(window, nullptr);
    click(licenceLink(window));
    EXPECT_TRUE(licenceView(window)->isVisible());
    EXPECT_FALSE(nextButton(window)->isVisible());
    click(agreeButton(window));
    EXPECT_FALSE(licenceView(window)->isVisible());
    EXPECT_TRUE(nextButton(window)->isVisible());
}

// The licence link is underlined: under its text a line in the link colour runs across
// nearly the whole label, as the window draws it.
TEST_F(TaviSetupUITest, LicenceLinkIsUnderlined)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt link");
    ASSERT_NE(window, nullptr);
    const MoRectF label = licenceLabel(window)->sceneBoundingRect();
    ASSERT_GT(label.width(), 50.0);
    MoPaintEngine engine;
    engine.resize(MoSize(640, 480));
    engine.begin();
    MoPainter painter(&engine);
    static_cast<MoGraphicsScene *>(window->scene())
        ->render(&painter, nullptr, MoRectF(0, 0, 640, 480));
    GdiFlush();
    DIBSECTION dib = {};
    ASSERT_EQ(GetObjectW(engine.surface(), sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
    const auto *bits = static_cast<const uint32_t *>(dib.dsBm.bmBits);
    // Blue as the link is, whatever the edges' blending: rows run bottom up.
    const auto linkBlue = [&](int x, int y) {
        const uint32_t argb = bits[(dib.dsBm.bmHeight - 1 - y) * dib.dsBm.bmWidth + x];
        const int r = (argb >> 16) & 0xFF, b = argb & 0xFF;
        return (argb >> 24) > 128 && b > 150 && b - r > 80;
    };
    int longest = 0;
    for (int y = static_cast<int>(label.top()); y <= static_cast<int>(label.bottom()) + 3; ++y) {
        int run = 0;
        for (int x = static_cast<int>(label.left()); x <= static_cast<int>(label.right()); ++x) {
            run = linkBlue(x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    engine.end();
    EXPECT_GE(longest, static_cast<int>(label.width() * 0.8)) << "longest blue run " << longest;
}

TEST(SetupCheckBox, DisabledLooksAndEvents)
{
    TaviCheckBox box;
    EXPECT_FALSE(box.isChecked());
    box.setChecked(true);
    box.setEnabled(false);
    box._updateImages();
    EXPECT_TRUE(box.isChecked());
    // Setting the same state again announces nothing and changes nothing.
    box.setChecked(true);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(TaviCheckBox::cast(&box), &box);
}

TEST(SetupMessageBox, ButtonsByIndexAndFlash)
{
    MoGraphicsItem parent;
    auto *box = new TaviMessageBox(&parent);
    EXPECT_NE(box->button(TaviMessageBox::Confirm), nullptr);
    EXPECT_NE(box->button(TaviMessageBox::Close), nullptr);
    EXPECT_EQ(box->button(3), nullptr);
    box->setButtonText(3, MoString(L"x"));
    EXPECT_TRUE(box->hasProperty(MoString(L"flash")));
    box->setProperty(MoString(L"flash"), MoVariant(3));
    EXPECT_EQ(box->flash(), 3);
    box->setFlash(4);
    EXPECT_EQ(box->property(MoString(L"flash")).toInt(), 4);
}


// A quit answered while the files are being written stops the writing before the window goes.
TEST_F(TaviSetupUITest, AQuitAnsweredDuringTheInstallStopsItFirst)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt quit");
    ASSERT_NE(window, nullptr);
    click(nextButton(window));
    ASSERT_EQ(window->page(), TaviMainWindow::InstallingPage);
    control.calls.clear();
    askToQuit(window);
    TaviMessageBox *box = shownBox(window);
    ASSERT_NE(box, nullptr);
    click(box->button(TaviMessageBox::Confirm));
    EXPECT_EQ(control.calls, std::vector<std::wstring>{L"stopDecompress"});
}

// While the licence is not agreed the install button lies under a click catcher: a reader
// hears it unavailable and never meets the catcher.
TEST_F(TaviSetupUITest, TheBlockedInstallButtonIsUnavailableToAReader)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt blocked");
    ASSERT_NE(window, nullptr);
    readCheckBox(window)->setChecked(false);
    const std::unique_ptr<MoAccessibleInterface> install(queryAccessible(nextButton(window)));
    EXPECT_TRUE(install->state(0) & MoAccessibleInterface::Unavailable);
    EXPECT_FALSE(install->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    EXPECT_EQ(window->page(), TaviMainWindow::WelcomePage);
    ASSERT_TRUE(nextBlocker(window)->isVisible());
    const std::unique_ptr<MoAccessibleInterface> parent(queryAccessible(nextBlocker(window)->parentItem()));
    const std::unique_ptr<MoAccessibleInterface> catcher(queryAccessible(nextBlocker(window)));
    EXPECT_EQ(parent->indexOfChild(catcher.get()), 0);
    EXPECT_GT(parent->indexOfChild(install.get()), 0);
    readCheckBox(window)->setChecked(true);
    EXPECT_FALSE(install->state(0) & MoAccessibleInterface::Unavailable);
}

TEST(SetupCheckBox, AReaderHearsWhetherItIsTickedAndTicksIt)
{
    TaviCheckBox box;
    box.setText(MoString(L"Agree"));
    const std::unique_ptr<MoAccessibleInterface> accessible(queryAccessible(&box));
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(0), MoAccessibleInterface::PushButtonRole);
    EXPECT_EQ(accessible->text(MoAccessibleInterface::Value, 0), MoString(L"UncheckedAgree"));
    EXPECT_FALSE(accessible->state(0) & MoAccessibleInterface::Checked);
    EXPECT_TRUE(accessible->doAction(MoAccessibleInterface::DefaultAction, 0, {}));
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(accessible->text(MoAccessibleInterface::Value, 0), MoString(L"$CheckedAgree"));
    EXPECT_TRUE(accessible->state(0) & MoAccessibleInterface::Checked);
}
