#pragma once

#include "setupv2/product/productregistry.h"

// Compiled-in settings of the uninstaller.

// The product version this uninstaller belongs to; names the version folder below the
// install folder that holds the filter and the statistics tool.
constexpr const wchar_t *kUninstallVersion = L"3.6.0.2";
constexpr const wchar_t *kProductWord = L"KeloTavi";
constexpr const wchar_t *kFilterFileName = L"KeloVirtualCam.ax";
constexpr const wchar_t *kProgramFileName = L"KeloTavi.exe";
constexpr const wchar_t *kLauncherFileName = L"Launcher.xml";

