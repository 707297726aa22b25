#pragma once

#include "base/chandle.h"
#include "base/fileutils.h"
#include "tests/support/helperprocess.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

// Shared pieces of the uninstaller tests: folders below the build tree, small files,
// and the probe helper started under the names of the product's programs.

// Statistics reports of the engine and of every program a test starts go to a closed
// port of 127.0.0.1, never to the product's server.
struct LocalStatisticsHost
{
    LocalStatisticsHost() { SetEnvironmentVariableW(L"KELOTAVI_STAT_HOST", L"127.0.0.1:1"); }
};
inline LocalStatisticsHost localStatisticsHost;

// A path below this program's copy of the links fixture that ctest builds before these
// tests ("Q:" is the shared drive root of the fixture).
inline std::wstring fixture(const wchar_t *relative)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring program = self;
    program = program.substr(program.find_last_of(L'\\') + 1);
    program = program.substr(0, program.rfind(L'.'));
    return buildPath(L"uninstfixture\\" + program + L"\\") + relative;
}

// A fresh folder below the build tree (with a trailing backslash).
inline std::wstring freshFolder(const std::wstring &name)
{
    const std::wstring folder = buildPath(L"uninsttest\\") + name + L"\\";
    deleteDirectoryTree(folder);
    createDirectoryChain(folder);
    return folder;
}

// An install folder as the setup leaves it, in small: Launcher.xml, the uninstaller's
// version folder with files, a nested folder.
inline void fillInstallFolder(const std::wstring &folder)
{
    writeFile(folder + L"Launcher.xml", "<LauncherInfo/>");
    writeFile(folder + L"Uninstall.exe", "MZ");
    writeFile(folder + L"3.6.0.2\\KeloTavi.exe", "MZ");
    writeFile(folder + L"3.6.0.2\\res\\aurae\\auraelist.xml", "<list/>");
}

// The probe helper copied to `path` and started as "wait <name> [module]"; ready when it
// has set its event. Terminated (when still running) by the destructor.
class Probe
{
public:
    Probe(const std::wstring &path, const std::wstring &name, const std::wstring &module = L"")
        : m_name(name)
    {
        std::wstring parent;
        if (getParentDir(path, parent))
            createDirectoryChain(parent);
        CopyFileW(besideTest(L"helper_uninstallprobe.exe").c_str(), path.c_str(), FALSE);
        m_ready.reset(CreateEventW(nullptr, TRUE, FALSE, (name + L"-ready").c_str()));
        m_quit.reset(CreateEventW(nullptr, TRUE, FALSE, (name + L"-quit").c_str()));
        std::wstring arguments = L"wait " + name;
        if (!module.empty())
            arguments += L" \"" + module + L"\"";
        m_process = startHelper(path, arguments);
        if (m_process.isValid()) {
            HANDLE handles[2] = {m_ready.get(), m_process.process.get()};
            m_started = WaitForMultipleObjects(2, handles, FALSE, 60000) == WAIT_OBJECT_0;
        }
    }
    ~Probe()
    {
        SetEvent(m_quit.get());
        if (m_process.isValid())
            waitForExitCode(m_process);
    }
    Probe(const Probe &) = delete;
    Probe &operator=(const Probe &) = delete;

    bool started() const { return m_started; }
    bool running() const
    {
        return m_process.isValid()
            && WaitForSingleObject(m_process.process.get(), 0) == WAIT_TIMEOUT;
    }
    // Waits until the probe has ended (bounded); true when it has.
    bool ended(DWORD ms = 60000) const
    {
        return !m_process.isValid()
            || WaitForSingleObject(m_process.process.get(), ms) == WAIT_OBJECT_0;
    }
    void quit()
    {
        SetEvent(m_quit.get());
        ended();
    }

private:
    std::wstring m_name;
    CHandle m_ready;
    CHandle m_quit;
    CProcess m_process;
    bool m_started = false;
};

// The command line the probe recorded when started under that file name; "" when none.
inline std::wstring recordedCommandLine(const std::wstring &fileName)
{
    wchar_t value[1024] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    const std::wstring key = L"Software\\KeloTaviUninstallTest\\" + fileName;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"CommandLine", RRF_RT_REG_SZ, nullptr,
                     value, &size) != ERROR_SUCCESS)
        return std::wstring();
    return value;
}

inline void clearRecordedCalls()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KeloTaviUninstallTest");
}

const wchar_t *const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t *const kUninstallKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KeloTavi";

inline void setValue(HKEY root, const wchar_t *key, const wchar_t *name, const std::wstring &value)
{
    RegSetKeyValueW(root, key, name, REG_SZ, value.c_str(),
                    static_cast<DWORD>(value.size() * sizeof(wchar_t)));
}

inline bool keyExists(HKEY root, const wchar_t *key)
{
    CRegKey handle;
    return RegOpenKeyExW(root, key, 0, KEY_READ, handle.receive()) == ERROR_SUCCESS;
}

inline bool valueExists(HKEY root, const wchar_t *key, const wchar_t *name)
{
    return RegGetValueW(root, key, name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}
