#pragma once

#include "base/fileutils.h"
#include "setupv2/uninstall/shellfolderpath.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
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

inline std::wstring linuxToWine(const std::string &linuxPath)
{
    std::wstring path = L"Z:" + toWideString(linuxPath.c_str(), -1, CP_UTF8);
    for (wchar_t &c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

// A path below the links fixture that ctest builds before these tests.
inline std::wstring fixture(const wchar_t *relative)
{
    return linuxToWine(KT_BINARY_DIR "/uninstfixture/") + relative;
}

inline std::wstring besideTest(const wchar_t *fileName)
{
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1) + fileName;
}

// A fresh folder below the build tree (with a trailing backslash).
inline std::wstring freshFolder(const std::wstring &name)
{
    const std::wstring folder = linuxToWine(KT_BINARY_DIR "/uninsttest/") + name + L"\\";
    deleteDirectoryTree(folder);
    createDirectoryChain(folder);
    return folder;
}

inline void writeFile(const std::wstring &path, const std::string &bytes)
{
    std::wstring parent;
    if (getParentDir(path, parent))
        createDirectoryChain(parent);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot write the test file";
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

inline std::string readFile(const std::wstring &path)
{
    // Also while a running program writes it (its log).
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

inline bool pathExists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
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
        m_ready = CreateEventW(nullptr, TRUE, FALSE, (name + L"-ready").c_str());
        m_quit = CreateEventW(nullptr, TRUE, FALSE, (name + L"-quit").c_str());
        std::wstring line = L"\"" + path + L"\" wait " + name;
        if (!module.empty())
            line += L" \"" + module + L"\"";
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        if (CreateProcessW(path.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &si, &pi)) {
            m_process = pi.hProcess;
            CloseHandle(pi.hThread);
            HANDLE handles[2] = {m_ready, m_process};
            m_started = WaitForMultipleObjects(2, handles, FALSE, 10000) == WAIT_OBJECT_0;
        }
    }
    ~Probe()
    {
        SetEvent(m_quit);
        if (m_process) {
            if (WaitForSingleObject(m_process, 5000) == WAIT_TIMEOUT)
                TerminateProcess(m_process, 1);
            WaitForSingleObject(m_process, 5000);
            CloseHandle(m_process);
        }
        CloseHandle(m_ready);
        CloseHandle(m_quit);
    }
    Probe(const Probe &) = delete;
    Probe &operator=(const Probe &) = delete;

    bool started() const { return m_started; }
    bool running() const { return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }
    // Waits until the probe has ended (bounded); true when it has.
    bool ended(DWORD ms = 5000) const
    {
        return !m_process || WaitForSingleObject(m_process, ms) == WAIT_OBJECT_0;
    }
    void quit()
    {
        SetEvent(m_quit);
        ended();
    }

private:
    std::wstring m_name;
    HANDLE m_ready = nullptr;
    HANDLE m_quit = nullptr;
    HANDLE m_process = nullptr;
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
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

inline bool valueExists(HKEY root, const wchar_t *key, const wchar_t *name)
{
    return RegGetValueW(root, key, name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}
