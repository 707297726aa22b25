#pragma once

#include <memory>
#include <string>

class ITaviUninstallListener;
class TaviFileCleaner;
class TaviUninstallChecker;

// The uninstall steps that need no thread, and the owner of the two workers.
class TaviUninstallCore
{
public:
    explicit TaviUninstallCore(ITaviUninstallListener *listener);
    ~TaviUninstallCore();
    TaviUninstallCore(const TaviUninstallCore &) = delete;
    TaviUninstallCore &operator=(const TaviUninstallCore &) = delete;

    // Stores the install folder (with a trailing backslash) when it passes
    // checkInstallFolder; otherwise the core keeps no folder and deletes nothing.
    bool setPath(const std::wstring &folder);
    std::wstring path() const { return m_path; }
    // True also detaches both workers' listener, so neither reports anything.
    void setSilent(bool silent);
    bool isSilent() const { return m_silent; }

    void startCheck(bool async);
    void startClean(bool async);

    void deleteRegeditInfo();
    void deleteShortcut();
    void unRegsvrAxComM();
    // Reports the uninstall; the answer is ignored.
    void sendInstallStastics();
    // Copies the uninstaller into a fresh work folder and starts the copy to delete the
    // install folder.
    void prepareUninstall();
    // The work folder holds the log and the copies; false (logged) when it, or a folder
    // on the way to it, is a link: nothing may then be written or deleted there.
    static bool isWorkFolderSafe();

private:
    bool m_silent = false;
    std::wstring m_path;
    // The checker goes first, then the cleaner.
    std::unique_ptr<TaviFileCleaner> m_cleaner;
    std::unique_ptr<TaviUninstallChecker> m_checker;
};
