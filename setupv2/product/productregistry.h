#pragma once

// Registry keys the setup program writes and the uninstaller removes.
constexpr const wchar_t *STR_KELO_REG_LOCATION = L"Software\\marlo\\kelotavi";
constexpr const wchar_t *STR_KELOTAVI_COM_REG_LOCATION = L"Software\\marlo\\com.kelo.kelotavi";
constexpr const wchar_t *STR_UNINSTALL_REG_LOCATION =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KeloTavi";
constexpr const wchar_t *STR_RUN_REG_LOCATION = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
