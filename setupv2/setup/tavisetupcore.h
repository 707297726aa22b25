#pragma once

#include "setupv2/setup/taviinstallrecorder.h"

#include <memory>
#include <string>
#include <vector>

class ITaviSetupListener;
class TaviSetupChecker;
class TaviSetupDecompressor;

// Entries of the install core's path table (TaviSetupCore::getPath).
enum TaviSetupPathIndex
{
    PATH_InstallDir = 0,      // the install folder, with its trailing backslash
    PATH_VersionDir = 1,      // install folder + "3.8.0.4"
    PATH_StableDir = 2,       // install folder + "Stable"
    PATH_AppDataDir = 3,      // the per-user data folder
    PATH_VersionProgram = 4,  // version folder + "KeloTavi.exe"
    PATH_InstallProgram = 5,  // install folder + "KeloTavi.exe"
    PATH_Uninstaller = 6,     // install folder + "Uninstall.exe"
    PATH_ReleaseNotes = 7,    // version folder + "ReleaseNotes.txt"
    PATH_CheckDir = 8,        // install folder + "Check"
    PATH_AxFile = 9,          // the filter file actually placed in "Stable"; internal
    PATH_Count = 10,
};

// The install engine: the install folder and the paths derived from it, the two workers
// (environment check, payload extraction), the install actions that follow a successful
// extraction, and the registry entries and filter registration written when it is
// destroyed after a finished install.
class TaviSetupCore
{
public:
    explicit TaviSetupCore(ITaviSetupListener *listener);
    ~TaviSetupCore();
    TaviSetupCore(const TaviSetupCore &) = delete;
    TaviSetupCore &operator=(const TaviSetupCore &) = delete;

    // Stores the folder with exactly one trailing backslash and rebuilds the path table.
    void setSetupPath(const std::wstring &path);
    // Entries 0 to 8; anything else gives an empty string.
    std::wstring getPath(int index) const;

    bool startCheck(bool async);
    bool retryCheck(bool skipMutex);
    void stopCheck();
    bool startDecompress(bool async);
    void forceQuit();
    void stopDecompress();
    void setSilent(bool silent);

    // The install actions, on the thread that reported the successful extraction.
    void doAfterDecompress();
    void runKeloRun();

    void setAutoRun();
    void viewReleaseNote();
    void collectMarlo();
    void setStartPage();
    void RegsvrAxCom();
    void runInstallstat();
    void sendInstallStastics();

private:
    friend class TaviSetupCoreTest;

    void _initPathTable();
    void _writeSetupIniFlags();
    void _createProcess(const std::wstring &program, const std::wstring &parameter,
                        const std::wstring &workingFolder, bool wait);

    void _modifyDirStructure();
    void _writeInstallRecord();
    void _mergeAuraeList();
    void _do3XUpdate();

    void _writeRegedit();
    void _createShortcut();
    void _fixOldShortcuts();
    void _fixShortcutsInFolder(const std::wstring &folder, const std::wstring &newTarget);
    bool _fixShortcut(const std::wstring &link, const std::wstring &newTarget);
    static bool _isOldProgramFile(const std::wstring &path);
    static bool _isSameFolder(const std::wstring &a, const std::wstring &b);

    std::wstring setupPath;
    std::wstring paths[PATH_Count];
    bool installed = false;
    std::wstring programFile;
    TaviInstallRecorder recorder;
    // Files the layout step copied, for the install record.
    std::vector<std::wstring> layoutFiles;
    // Declared last so they go first, the checker before the extractor; a report that
    // arrives while one goes still finds the other.
    std::unique_ptr<TaviSetupDecompressor> decompressor;
    std::unique_ptr<TaviSetupChecker> checker;
};
