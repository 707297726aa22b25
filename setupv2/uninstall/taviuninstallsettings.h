#pragma once

// Compiled-in settings of the uninstaller.

// The product version this uninstaller belongs to; names the version folder below the
// install folder that holds the filter and the statistics tool.
constexpr const wchar_t *kUninstallVersion = L"3.6.0.2";
constexpr const wchar_t *kProductWord = L"KeloTavi";
constexpr const wchar_t *kFilterFileName = L"KeloVirtualCam.ax";
constexpr const wchar_t *kProgramFileName = L"KeloTavi.exe";
constexpr const wchar_t *kLauncherFileName = L"Launcher.xml";

// Statistics server, the path of its report, and the environment variable that names
// another host (as for the setup program: test servers). An unreachable server holds the
// uninstaller up no longer than the time-out.
constexpr const wchar_t *kStatisticsHost = L"tj.marlo.com";
constexpr const wchar_t *kStatisticsHostVariable = L"KELOTAVI_STAT_HOST";
constexpr const wchar_t *kStatisticsPath = L"/KeloTaviInstall.php?mac=";
constexpr unsigned long kStatisticsTimeoutMs = 3000;

// Registry keys the setup writes.
constexpr const wchar_t *STR_KELO_REG_LOCATION = L"Software\\marlo\\kelotavi";
constexpr const wchar_t *STR_KELOTAVI_COM_REG_LOCATION = L"Software\\marlo\\com.kelo.kelotavi";
constexpr const wchar_t *STR_UNINSTALL_REG_LOCATION =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KeloTavi";
constexpr const wchar_t *STR_RUN_REG_LOCATION = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
