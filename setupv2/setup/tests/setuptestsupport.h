#pragma once

// Shared by the setup engine's tests: temporary folders, registry reads, shell links and
// the demo payload's stand-ins, all against Wine's real implementations.
#include "base/chandle.h"
#include "base/fileutils.h"
#include "tests/support/polling.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <windows.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <string>

namespace setuptest {

// For failure messages.
inline std::string narrow(const std::wstring &text)
{
    std::string utf8(text.size() * 3 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                      &utf8[0], static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(n > 0 ? n : 0);
    return utf8;
}

inline std::wstring standIn(const wchar_t *name)
{
    return buildPath(L"setupv2\\demo\\standins\\") + name;
}

// The keys an install writes.
inline const wchar_t kKeloKey[] = L"Software\\marlo\\kelotavi";
inline const wchar_t kComKey[] = L"Software\\marlo\\com.kelo.kelotavi";
inline const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KeloTavi";
inline const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Reads a REG_SZ; *found tells whether the value exists.
inline std::wstring regString(HKEY root, const std::wstring &key, const wchar_t *name,
                              bool *found = nullptr)
{
    if (found)
        *found = false;
    CRegKey hkey;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, hkey.receive()) != ERROR_SUCCESS)
        return std::wstring();
    wchar_t buffer[2048] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    DWORD type = 0;
    const LONG result = RegQueryValueExW(hkey.get(), name, nullptr, &type,
                                         reinterpret_cast<BYTE *>(buffer), &size);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return std::wstring();
    if (found)
        *found = true;
    return std::wstring(buffer, size / sizeof(wchar_t)).c_str();
}

// Checks that an install into folder (with its trailing backslash) wrote exactly the
// product's registry values, and no auto-run value.
inline void expectInstallRegistry(const std::wstring &folder, const std::wstring &axFile,
                                  const std::wstring &programFile)
{
    struct Value
    {
        HKEY root;
        const wchar_t *key;
        const wchar_t *name;
        std::wstring data;
    };
    const Value table[] = {
        {HKEY_CURRENT_USER, kKeloKey, L"InstallDir", folder},
        {HKEY_CURRENT_USER, kKeloKey, L"AxFile", axFile},
        {HKEY_CURRENT_USER, kKeloKey, L"keloTaviFile", programFile},
        {HKEY_CURRENT_USER, kComKey, L"InstallDir", folder + L"KeloTavi.exe"},
        // A command line: quoted, or a blank in the folder would let "C:\Program.exe" run.
        {HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString",
         L"\"" + folder + L"Uninstall.exe\""},
        {HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName", L"KeloTavi"},
        {HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayIcon", folder + L"Uninstall.exe"},
        {HKEY_LOCAL_MACHINE, kUninstallKey, L"Publisher", L"Marlo"},
        {HKEY_LOCAL_MACHINE, kUninstallKey, L"URLInfoAbout", L"http://www.marlo.com/"},
        {HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion", L"3.8.0.4"},
    };
    for (const Value &v : table) {
        bool found = false;
        EXPECT_EQ(regString(v.root, v.key, v.name, &found), v.data) << narrow(v.name);
        EXPECT_TRUE(found) << narrow(v.name);
    }
    bool autoRun = true;
    regString(HKEY_CURRENT_USER, kRunKey, L"KeloTavi", &autoRun);
    EXPECT_FALSE(autoRun);
}

inline bool regKeyExists(HKEY root, const std::wstring &key)
{
    CRegKey hkey;
    return RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, hkey.receive()) == ERROR_SUCCESS;
}

struct LinkInfo
{
    bool loaded = false;
    std::wstring target;
    std::wstring workingFolder;
};

inline LinkInfo readLink(const std::wstring &path)
{
    LinkInfo info;
    Microsoft::WRL::ComPtr<IShellLinkW> link;
    Microsoft::WRL::ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)))
        || FAILED(link.As(&file)) || FAILED(file->Load(path.c_str(), STGM_READ)))
        return info;
    wchar_t buffer[MAX_PATH] = {};
    link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH);
    info.target = buffer;
    buffer[0] = 0;
    link->GetWorkingDirectory(buffer, MAX_PATH);
    info.workingFolder = buffer;
    info.loaded = true;
    return info;
}

inline bool writeLink(const std::wstring &path, const std::wstring &target)
{
    Microsoft::WRL::ComPtr<IShellLinkW> link;
    Microsoft::WRL::ComPtr<IPersistFile> file;
    return SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(&link)))
        && SUCCEEDED(link->SetPath(target.c_str())) && SUCCEEDED(link.As(&file))
        && SUCCEEDED(file->Save(path.c_str(), TRUE));
}

// The stand-ins of the demo payload record their calls below this key.
constexpr const wchar_t *kStandInKey = L"Software\\KeloTaviDemo";

// Waits for a value that a stand-in started elsewhere writes; what it holds.
inline std::wstring waitForStandIn(const std::wstring &name, const wchar_t *value)
{
    std::wstring data;
    waitUntil([&] {
        bool found = false;
        data
            = regString(HKEY_CURRENT_USER, std::wstring(kStandInKey) + L"\\" + name, value, &found);
        return found;
    });
    return data;
}

// Removes every trace an install leaves in this user's registry and shell folders.
inline void removeInstallTraces()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\marlo");
    RegDeleteTreeW(HKEY_CURRENT_USER, kStandInKey);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE,
                   L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KeloTavi");
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                       L"KeloTavi");
    DeleteFileW((specialFolderPath(CSIDL_DESKTOPDIRECTORY) + L"\\KeloTavi.lnk").c_str());
    DeleteFileW((specialFolderPath(CSIDL_STARTMENU) + L"\\KeloTavi.lnk").c_str());
    deleteDirectoryTree(specialFolderPath(CSIDL_PROGRAMS) + L"\\KeloTavi");
}

} // namespace setuptest
