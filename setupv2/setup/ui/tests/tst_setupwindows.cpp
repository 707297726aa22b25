// The setup's windows on the X display, driven the way the engine and the user drive them:
// messages posted by the bridge, clicks delivered to the widgets.
#include "setupv2/common/tavimessagebox.h"
#include "setupv2/common/tavisetupstyle.h"
#include "setupv2/setup/itavisetupcontrol.h"
#include "setupv2/setup/tavisetupresult.h"
#include "setupv2/setup/ui/tavicheckbox.h"
#include "setupv2/setup/ui/tavicheckwindow.h"
#include "setupv2/setup/ui/tavimainwindow.h"
#include "setupv2/setup/ui/tavisetupclasses.h"
#include "setupv2/setup/ui/tavisetupmessages.h"
#include "setupv2/setup/ui/tavisetupresourcepack.h"
#include "setupv2/setup/ui/tavisetupui.h"
#include "setupv2/setup/ui/tests/tavisetupuitest.h"
#include "tests/support/testfiles.h"
#include "tests/support/trackedallocations.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/windowtesting.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/moclassregistry.h"
#include "toolkit/core/moeventsignaldispatch.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mopaintengine.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/io/setupini.h"
#include "toolkit/widgets/moaccessible.h"
#include "toolkit/widgets/moaccessibleinterface.h"
#include "toolkit/widgets/mocheckbox.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/molineedit.h"
#include "toolkit/widgets/moloadimage.h"
#include "toolkit/widgets/momessagebox.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/mopushbutton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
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

// The window raised above every other at the picture place, then the screen there.
ScreenShot raisedPicture(HWND window, int width, int height)
{
    SetWindowPos(window, HWND_TOPMOST, kPictureLeft, kPictureTop, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
    return ScreenShot(kPictureLeft, kPictureTop, width, height);
}
// A picture of the window once it shows what `shown` looks for (the bound only guards
// against a hang), kept as `name`.
ScreenShot pictureWhen(HWND window, int width, int height, const char *name,
                       const std::function<bool(const ScreenShot &)> &shown)
{
    pumpUntil([&] { return shown(raisedPicture(window, width, height)); });
    ScreenShot picture = raisedPicture(window, width, height);
    picture.save(name);
    return picture;
}

} // namespace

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
    pumpUntil([] { return mainWindow() && mainWindow()->winId(); });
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
    pumpUntil([] {
        return statusText(checkWindow())->text() == MoString(L"KeloTavi安装程序已经在运行。");
    });
    EXPECT_EQ(statusText(checkWindow())->text(), MoString(L"KeloTavi安装程序已经在运行。"));
    bridge()->onShowSetupInvalid();
    pumpUntil([] {
        return statusText(checkWindow())->text() != MoString(L"KeloTavi安装程序已经在运行。");
    });
    EXPECT_EQ(statusText(checkWindow())->text(), MoString(L"你的KeloTavi安装程序存在风险，\n请到官网下载。"));
}

TEST_F(TaviSetupUITest, ProgressArrivesUnchangedAndFinishFillsTheBar)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt progress");
    ASSERT_NE(window, nullptr);
    click(nextButton(window));
    ASSERT_EQ(window->page(), TaviMainWindow::InstallingPage);

    {
        TrackAllocations tracking;
        bridge()->onShowProgress(0.25, L"特效\\动画 ♥.gif");
    }
    EXPECT_GE(TrackAllocations::live(), 2) << "the payloads are seen";
    EXPECT_TRUE(
        pumpUntil([&] { return progressText(window)->text() == MoString(L"特效\\动画 ♥.gif"); }));
    EXPECT_EQ(progressText(window)->text(), MoString(L"特效\\动画 ♥.gif"));
    EXPECT_DOUBLE_EQ(progressBar(window)->value(), 0.25);
    EXPECT_EQ(TrackAllocations::live(), 0) << "the window frees what it took";

    // The page as the user sees it, taken from the screen: a quarter of the bar filled.
    // Other programs' windows may share the display: each picture is taken with this
    // window raised on top just before.
    const HWND hwnd = window->winId();
    const MoRectF bar = progressBar(window)->sceneBoundingRect();
    const int barY = static_cast<int>(bar.top() + bar.height() / 2);
    const int filledX = static_cast<int>(bar.left() + bar.width() * 0.1);
    const int emptyX = static_cast<int>(bar.left() + bar.width() * 0.8);
    std::optional<ScreenShot> shot;
    pumpUntil(
        [&] {
            SetWindowPos(hwnd, HWND_TOPMOST, kPictureLeft, kPictureTop, 0, 0,
                         SWP_NOSIZE | SWP_NOACTIVATE);
            shot.emplace(kPictureLeft, kPictureTop, 610, 460);
            return closeTo(shot->pixel(filledX, barY), kAccent, 12)
                && !closeTo(shot->pixel(emptyX, barY), kAccent, 40);
        });
    const ScreenShot &picture = *shot;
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
    pumpUntil([&] { return window->page() == TaviMainWindow::FinishedPage; });
    EXPECT_EQ(window->page(), TaviMainWindow::FinishedPage);
    EXPECT_DOUBLE_EQ(progressBar(window)->value(), 1.0);
    EXPECT_EQ(nextButton(window)->accessibleName(), MoString(L"startNowBtn"));
}

TEST_F(TaviSetupUITest, QueuedProgressIsDiscardedWhenTheWindowsGo)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt queued");
    ASSERT_NE(window, nullptr);
    const HWND handle = window->winId();
    {
        TrackAllocations tracking;
        for (int i = 0; i < 50; ++i)
            bridge()->onShowProgress(i / 50.0, L"file");
    }
    EXPECT_GE(TrackAllocations::live(), 100) << "the payloads are seen";
    TaviSetupUI::destroyInstance();
    EXPECT_EQ(TrackAllocations::live(), 0) << "dropped with the windows";
    int left = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_USER + 101, WM_USER + 112, PM_REMOVE))
        left += msg.message != WM_QUIT;
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(IsWindow(handle));
    // Notifications after the windows went are dropped, their payloads freed.
    TaviSetupUI *const late = bridge();
    {
        TrackAllocations tracking;
        late->onShowProgress(1.0, L"a late file with a long name");
        late->onPrepareShowMainUI(L"C:\\a late folder with a long name");
        late->onQuitSetup(DR_DownloadComponentFailed);
    }
    EXPECT_EQ(TrackAllocations::live(), 0);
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
    EXPECT_TRUE(pumpUntil([&] { return shownBox(window) == nullptr; }))
        << "cancel closes the question";
    EXPECT_EQ(window->page(), TaviMainWindow::WelcomePage);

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
    pumpUntil([&] { return shownBox(window) != nullptr; });
    TaviMessageBox *box = shownBox(window);
    ASSERT_NE(box, nullptr);
    click(box->button(TaviMessageBox::Confirm));
    EXPECT_EQ(control.calls, std::vector<std::wstring>{L"forceQuit"});

    bridge()->onShowKeloRunning();
    pumpUntil([&] { return shownBox(window) != nullptr; });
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

namespace {

// Hears a check box's MoCheckBoxEvents.
struct CheckStates : public MoTrackable
{
    void heard(MoGraphicsItem *, MoEvent *event)
    {
        states.push_back(static_cast<MoCheckBoxEvent *>(event)->state());
    }
    std::vector<int> states;
};

int serialOf(const char *url)
{
    return loadImage(MoUrl(url)).serialId();
}

} // namespace

TEST(SetupCheckBox, DisabledLooksAndEvents)
{
    ASSERT_TRUE(setupResourcePack());
    assignSetupAlias();
    ASSERT_NE(serialOf("setup:checkbox_checkeddown.png"),
              serialOf("setup:checkbox_checkednormal.png"));
    MoApplication application;
    MoGraphicsScene scene;
    TaviCheckBox box;
    scene.addItem(&box);
    CheckStates heard;
    box.eventSignalDispatch()->connect(MoCheckBoxEvent::staticClassInfo(), &heard,
                                       &CheckStates::heard);
    const auto indicator = [&] { return box.icon()->image().serialId(); };
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(indicator(), serialOf("setup:checkbox_uncheckednormal.png"));
    box.setChecked(true);
    EXPECT_EQ(indicator(), serialOf("setup:checkbox_checkednormal.png"));
    box.setEnabled(false);
    box._updateImages();
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(indicator(), serialOf("setup:checkbox_checkeddown.png")) << "the dimmed tick";
    // Setting the same state again announces nothing and changes nothing.
    box.setChecked(true);
    EXPECT_EQ(heard.states, std::vector<int> {1});
    EXPECT_EQ(indicator(), serialOf("setup:checkbox_checkeddown.png"));
    // A change while disabled shows, but the disabled handler passes its event on unheard.
    box.setChecked(false);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(indicator(), serialOf("setup:checkbox_uncheckednormal.png"));
    EXPECT_EQ(heard.states, std::vector<int> {1});
    box.setEnabled(true);
    box.setChecked(true);
    EXPECT_EQ(heard.states, (std::vector<int> {1, 1}));
    EXPECT_EQ(TaviCheckBox::cast(&box), &box);
    scene.removeItem(&box);
}

TEST_F(TaviSetupUITest, MessageBoxButtonsByIndexAndFlash)
{
    MoGraphicsItem parent;
    auto *box = new TaviMessageBox(&parent);
    const TaviMessageBox::Button indices[] = {TaviMessageBox::Confirm, TaviMessageBox::Cancel,
                                              TaviMessageBox::Close};
    const wchar_t *const names[] = {L"msgBoxOkBtn", L"msgBoxCancelBtn", L"msgBoxCloseBtn"};
    std::vector<MoString> texts;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(box->button(indices[i]), nullptr);
        EXPECT_EQ(box->button(indices[i])->accessibleName(), MoString(names[i]));
        box->setButtonText(indices[i], MoString(names[i]));
        texts.push_back(box->button(indices[i])->textItem()->text());
        EXPECT_EQ(texts.back(), MoString(names[i]));
    }
    for (int index : {3, -1}) {
        EXPECT_EQ(box->button(TaviMessageBox::Button(index)), nullptr);
        box->setButtonText(TaviMessageBox::Button(index), MoString(L"x"));
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(box->button(indices[i])->textItem()->text(), texts[i])
            << "other indices change no button";

    // The animated property: the shadow shows for even values only.
    EXPECT_TRUE(box->hasProperty(MoString(L"flash")));
    box->setProperty(MoString(L"flash"), MoVariant(3));
    EXPECT_EQ(box->flash(), 3);
    EXPECT_FALSE(shadowOf(box)->isVisible());
    box->setFlash(4);
    EXPECT_EQ(box->property(MoString(L"flash")).toInt(), 4);
    EXPECT_TRUE(shadowOf(box)->isVisible());
}

namespace {

// Grey ink, as the dark text draws it: red, green and blue alike and darker than the page.
bool greyInk(uint32_t colour)
{
    const int r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    return r < 200 && std::abs(r - g) < 12 && std::abs(g - b) < 12;
}

// Blue ink of the link colour.
bool linkInk(uint32_t colour)
{
    const int r = (colour >> 16) & 0xFF, b = colour & 0xFF;
    return b > 150 && b - r > 60;
}

// The first or last column of the rectangle holding such ink; -1 when none does.
int inkColumn(const ScreenShot &picture, const MoRect &rect, bool (*ink)(uint32_t), bool last)
{
    int found = -1;
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (ink(picture.pixel(x, y))) {
                if (!last)
                    return x;
                found = x;
                break;
            }
    return found;
}

} // namespace

// The welcome page's check boxes write their labels in the setup's font and dark grey, and
// the licence box's label ends before the link beside it begins.
TEST_F(TaviSetupUITest, CheckBoxLabelsAreDarkSetupTextClearOfTheLink)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt labels");
    ASSERT_NE(window, nullptr);
    const MoString family = TaviSetupStyle::font(12).family();
    for (TaviCheckBox *box : {readCheckBox(window), decoderCheckBox(window)}) {
        EXPECT_EQ(box->textItem()->font().family(), family);
        EXPECT_EQ(box->textItem()->font().pixelSize(), 12.0);
    }
    const MoRect readLabel = readCheckBox(window)->textItem()->sceneBoundingRect().toRect();
    const MoRect decoderLabel = decoderCheckBox(window)->textItem()->sceneBoundingRect().toRect();
    const MoRect link = licenceLabel(window)->sceneBoundingRect().toRect();
    const ScreenShot picture = pictureWhen(
        window->winId(), 610, 460, "setup-page-welcome.png", [&](const ScreenShot &shot) {
            return inkColumn(shot, readLabel, greyInk, false) >= 0
                && inkColumn(shot, link, linkInk, false) >= 0;
        });
    for (const MoRect &label : {readLabel, decoderLabel}) {
        // Smoothed strokes: the darkest pixels come near the text colour (51, 51, 51) and
        // never below it, as black text's would.
        int darkest = 255;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x)
                if (greyInk(picture.pixel(x, y)))
                    darkest = std::min(darkest, static_cast<int>(picture.pixel(x, y) & 0xFF));
        EXPECT_GE(darkest, 0x33 - 3);
        EXPECT_LE(darkest, 0x48);
    }
    const int labelEnd = inkColumn(picture, readLabel, greyInk, true);
    const int linkStart = inkColumn(picture, link, linkInk, false);
    ASSERT_GE(labelEnd, 0);
    ASSERT_GE(linkStart, 0);
    EXPECT_LT(labelEnd, linkStart);
}

// A label set later fits the box to indicator and label again.
TEST_F(TaviSetupUITest, CheckBoxFitsItsLabel)
{
    setupResourcePack();
    assignSetupAlias();
    TaviCheckBox box;
    box.setText(MoString(L"  短"));
    const double shortWidth = box.width();
    box.setText(MoString(L"  一个长得多的标签"));
    EXPECT_GT(box.width(), shortWidth + 50);
    EXPECT_DOUBLE_EQ(box.width(), box.textItem()->width() + 16 + 2 + 2 + 2);
}

// The prompt's panel has rounded corners: the corner pixel shows what lies under the panel,
// a few pixels in the panel is white.
TEST_F(TaviSetupUITest, MessageBoxPanelHasRoundedCorners)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt corners");
    ASSERT_NE(window, nullptr);
    pathEdit(window)->setText(MoString(L"relative\\folder"));
    click(nextButton(window));
    TaviMessageBox *box = shownBox(window);
    ASSERT_NE(box, nullptr);
    const MoRect panel = boxPanel(box)->sceneBoundingRect().toRect();
    const MoRect message = boxMessage(box)->sceneBoundingRect().toRect();
    const ScreenShot picture
        = pictureWhen(window->winId(), 610, 460, "setup-prompt.png", [&](const ScreenShot &shot) {
              return inkColumn(shot, message, greyInk, false) >= 0;
          });
    const struct
    {
        int x, y, dx, dy;
    } corners[] = {
        {panel.left(), panel.top(), 1, 1},
        {panel.right(), panel.top(), -1, 1},
        {panel.left(), panel.bottom(), 1, -1},
        {panel.right(), panel.bottom(), -1, -1},
    };
    for (const auto &c : corners) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_TRUE(closeTo(picture.pixel(c.x + 4 * c.dx, c.y + 4 * c.dy), 0xFFFFFF, 2))
            << hex(picture.pixel(c.x + 4 * c.dx, c.y + 4 * c.dy));
        EXPECT_FALSE(closeTo(picture.pixel(c.x, c.y), 0xFFFFFF, 2)) << hex(picture.pixel(c.x, c.y));
    }
}

// A prompt opened while the pointer rests on the install button takes the button's hover
// picture off: the prompt lies over it now.
TEST_F(TaviSetupUITest, PromptTakesTheHoverOffTheButtonUnderIt)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt hover");
    ASSERT_NE(window, nullptr);
    const MoRectF button = nextButton(window)->sceneBoundingRect();
    const int x = static_cast<int>(button.left() + button.width() / 2);
    const int y = static_cast<int>(button.top() + button.height() / 2);
    SendMessageW(window->winId(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    ASSERT_EQ(nextButton(window)->background()->visualState(), MoGraphicsFrameItem::Hover);

    pathEdit(window)->setText(MoString(L"relative\\folder"));
    click(nextButton(window));
    ASSERT_NE(shownBox(window), nullptr);
    EXPECT_EQ(nextButton(window)->background()->visualState(), MoGraphicsFrameItem::Normal);
}

// However the native window is sized, it goes back to its one size.
TEST_F(TaviSetupUITest, MainWindowKeepsItsSize)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt size");
    ASSERT_NE(window, nullptr);
    const HWND hwnd = window->winId();
    SetWindowPos(hwnd, nullptr, 0, 0, 700, 520, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rect = {};
    const auto size = [&] {
        GetWindowRect(hwnd, &rect);
        return std::make_pair(rect.right - rect.left, rect.bottom - rect.top);
    };
    pumpUntil([&] { return size() == std::make_pair(610L, 460L); });
    EXPECT_EQ(size(), std::make_pair(610L, 460L));
}

// The check window's buttons, all three shown, lie on its white content with room on both
// sides, the cancel button 58 pixels in from the window's right edge.
TEST_F(TaviSetupUITest, CheckWindowButtonRowSitsOnTheContent)
{
    bridge()->showCheckWindow();
    TaviCheckWindow *window = checkWindow();
    ASSERT_NE(window, nullptr);
    retryButton(window)->show();
    helpButton(window)->show();
    const MoRectF content = window->sceneBoundingRect();
    const MoRectF help = helpButton(window)->sceneBoundingRect();
    const MoRectF cancel = cancelButton(window)->sceneBoundingRect();
    EXPECT_DOUBLE_EQ(cancel.right() - content.left(), 351 - 58);
    EXPECT_GE(help.left() - content.left(), 20.0);
    EXPECT_GE(content.right() - cancel.right(), 20.0);
    // Each button shows its picture on the screen, not the page's white.
    const int rowY = static_cast<int>(cancel.center().y());
    const int pageX = static_cast<int>(content.left()) + 5;
    // Pixels of the button's middle row that are not the page's white: its border and label.
    const auto drawn = [&](const ScreenShot &shot, MoPushButton *button) {
        const MoRect rect = button->sceneBoundingRect().toRect();
        int count = 0;
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += !closeTo(shot.pixel(x, rowY), 0xFFFFFF, 2)
                && !closeTo(shot.pixel(x, rowY), 0, 2);
        return count;
    };
    const ScreenShot picture = pictureWhen(window->winId(), 351, 192, "setup-check-buttons.png",
                                           [&](const ScreenShot &shot) {
                                               return closeTo(shot.pixel(pageX, rowY), 0xFFFFFF, 2)
                                                   && drawn(shot, cancelButton(window)) >= 4;
                                           });
    ASSERT_TRUE(closeTo(picture.pixel(pageX, rowY), 0xFFFFFF, 2))
        << hex(picture.pixel(pageX, rowY));
    for (MoPushButton *button : {helpButton(window), retryButton(window), cancelButton(window)})
        EXPECT_GE(drawn(picture, button), 4);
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

// Any program on the desktop can post the windows their own message numbers. The quit
// message's result is a number from outside: only the three failures ask the user, any
// other value (negative, past the enum, with high bits set) changes nothing.
TEST_F(TaviSetupUITest, QuitResultsFromOutsideAskOnlyForTheKnownFailures)
{
    TaviMainWindow *window = openMainWindow(L"C:\\kt outside quit");
    ASSERT_NE(window, nullptr);
    const HWND hwnd = window->winId();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";
    struct Case
    {
        const char *name;
        WPARAM result;
        bool asks;
    };
    const Case cases[] = {
        {"success", DR_Success, false},
        {"-1", static_cast<WPARAM>(-1), false},
        {"4, past the enum", 4, false},
        {"0x7FFFFFFF", 0x7FFFFFFF, false},
        {"the top bit over a failure",
         (WPARAM(1) << (8 * sizeof(WPARAM) - 1)) | DR_DownloadComponentFailed, false},
        {"install failed", DR_DecompressInstallFailed, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PostMessageW(hwnd, MSG_QUIT_SETUP, c.result, 0);
        ASSERT_TRUE(dispatchPostedMessages());
        TaviMessageBox *box = shownBox(window);
        EXPECT_EQ(box != nullptr, c.asks);
        if (box)
            click(box->button(TaviMessageBox::Cancel));
        ASSERT_TRUE(dispatchPostedMessages());
        EXPECT_TRUE(IsWindow(hwnd));
    }
}

// The payload messages posted by another program carry no payload of this process: null
// pointers are what such a sender can give without crashing itself. The windows treat a
// missing payload as they treat one that ran out of memory.
TEST_F(TaviSetupUITest, PayloadMessagesFromOutsideWithoutPayloadsAreSurvived)
{
    bridge()->showCheckWindow();
    ASSERT_NE(checkWindow(), nullptr);
    const HWND check = checkWindow()->winId();
    ASSERT_NE(check, nullptr) << "an X display is needed";
    PostMessageW(check, MSG_SHOW_MAIN_UI, 0, 0);
    ASSERT_TRUE(dispatchPostedMessages());
    EXPECT_TRUE(IsWindow(check)) << "the check window closed for a message without a path";
    TaviMainWindow *window = openMainWindow(L"C:\\kt outside payloads");
    ASSERT_NE(window, nullptr);
    PostMessageW(window->winId(), MSG_DECOMPRESS_PROGRESS, 0, 0);
    ASSERT_TRUE(dispatchPostedMessages());
    EXPECT_TRUE(IsWindow(window->winId()));
}
