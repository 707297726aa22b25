#pragma once

#include "setupv2/uninstall/itaviuninstallcontrol.h"
#include "setupv2/uninstall/itaviuninstalllistener.h"

#include <memory>
#include <string>

class ITaviUninstallUI;
class MoStringList;
class TaviUninstallCore;

// Exit codes of the uninstaller.
enum TaviUninstallExit {
    UNINSTALL_Done = 0,            // ran its model (also when it found nothing to remove)
    UNINSTALL_WorkFolderLinked = 1 // the work folder is a link: nothing was changed
};

enum TaviRunModel {
    RM_Normal = 0,
    RM_Silence = 1,
    RM_Delete = 2,
    RM_SilenceDelete = 3,
};

// Runs one of the four run models and connects the engine to the windows.
class TaviUninstallControl : public ITaviUninstallControl, public ITaviUninstallListener
{
public:
    // Takes the windows' bridge (owned); null runs without windows, where the
    // confirmation cannot be asked and the interactive model therefore removes nothing.
    explicit TaviUninstallControl(ITaviUninstallUI *ui);
    ~TaviUninstallControl() override;
    TaviUninstallControl(const TaviUninstallControl &) = delete;
    TaviUninstallControl &operator=(const TaviUninstallControl &) = delete;

    // Runs the run model of the process command line.
    int uninstall();
    int uninstall(const std::wstring &commandLine);
    // The run model of a command line; a deleting model also stores its folder.
    TaviRunModel analyzeRunModel(const std::wstring &commandLine);
    TaviUninstallCore *core() const { return m_core.get(); }

    void startCheck() override;

    void onKeloTaviRunning() override;
    void onCheckPassed() override;
    void onShowRunningPrompt() override;
    void onDeleteProgress(const std::wstring &path, int count, int total) override;
    void onCleanFinish() override;

private:
    bool _getPathParameter(const MoStringList &words, std::wstring &path);
    bool _initPath();
    int _startClean(bool async);

    std::unique_ptr<ITaviUninstallUI> m_ui;
    // Declared last so it goes first, before the windows: its checker may still report to
    // this control while it stops, and the report reaches the core through m_core.
    std::unique_ptr<TaviUninstallCore> m_core;
};
