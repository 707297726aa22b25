#pragma once

// The setup windows' test fixture: the bridge with a recording engine, the windows opened as
// the check window opens them, and the windows' parts read as a friend.
#include "setupv2/common/tavimessagebox.h"
#include "setupv2/setup/itavisetupcontrol.h"
#include "setupv2/setup/ui/tavicheckbox.h"
#include "setupv2/setup/ui/tavicheckwindow.h"
#include "setupv2/setup/ui/tavimainwindow.h"
#include "setupv2/setup/ui/tavisetupui.h"
#include "tests/support/ui/windowtesting.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/molineedit.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/mopushbutton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Records the commands the windows give the engine.
class RecordingControl : public ITaviSetupControl
{
public:
    void retryCheck(bool skipMutex) override
    {
        calls.push_back(skipMutex ? L"retryCheck(true)" : L"retryCheck(false)");
    }
    void stopCheck() override { calls.push_back(L"stopCheck"); }
    void setSetupPath(const std::wstring &path) override
    {
        calls.push_back(L"setSetupPath(" + path + L")");
    }
    void forceQuit() override { calls.push_back(L"forceQuit"); }
    void startDecompress(bool async) override
    {
        calls.push_back(async ? L"startDecompress(true)" : L"startDecompress(false)");
    }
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

// Friend of the bridge and of both windows: opens them the way the engine does and reads
// their parts.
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
        pumpUntil([] { return mainWindow() && mainWindow()->winId(); });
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
    static MoWidgetItem *boxPanel(TaviMessageBox *box) { return box->m_panel; }
    static MoGraphicsSimpleTextItem *boxMessage(TaviMessageBox *box) { return box->m_message; }
    static MoPushButton *cancelButton(TaviCheckWindow *w) { return w->cancelButton; }
    static MoPushButton *retryButton(TaviCheckWindow *w) { return w->retryButton; }
    static MoPushButton *helpButton(TaviCheckWindow *w) { return w->helpButton; }
    static MoPushButton *nextButton(TaviMainWindow *w) { return w->nextButton; }
    static MoPushButton *nextBlocker(TaviMainWindow *w) { return w->nextBlocker; }
    static void askToQuit(TaviMainWindow *w)
    {
        w->_showQuestion(TaviMainWindow::QuitQuestion, MoString(L"确定要退出安装吗？"));
    }
    static TaviCheckBox *readCheckBox(TaviMainWindow *w) { return w->readCheckBox; }
    static TaviCheckBox *decoderCheckBox(TaviMainWindow *w) { return w->decoderCheckBox; }
    static MoLineEdit *pathEdit(TaviMainWindow *w) { return w->pathEdit; }
    static MoGraphicsSimpleTextItem *progressText(TaviMainWindow *w) { return w->progressText; }
    static MoProgressBar *progressBar(TaviMainWindow *w) { return w->progressBar; }
    static MoGraphicsItem *licenceView(TaviMainWindow *w) { return w->licenceView; }
    static MoGraphicsSimpleTextItem *licenceLabel(TaviMainWindow *w) { return w->licenceLabel; }
    static MoGraphicsSimpleTextItem *pathLabel(TaviMainWindow *w) { return w->pathLabel; }
    static MoGraphicsSimpleTextItem *titleText(TaviMainWindow *w) { return w->titleText; }
    static MoPushButton *licenceLink(TaviMainWindow *w) { return w->licenceLinkButton; }
    static MoPushButton *agreeButton(TaviMainWindow *w) { return w->agreeButton; }
    static MoGraphicsSimpleTextItem *statusText(TaviCheckWindow *w) { return w->statusText; }
    static MoGraphicsItem *shadowOf(TaviMessageBox *box) { return box->m_shadow; }

    MoApplication *application = nullptr;
    RecordingControl control;
};
