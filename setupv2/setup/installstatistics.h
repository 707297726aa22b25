#pragma once

#include "base/statisticsrequest.h"

#include <windows.h>

#include <string>

// How the install is reported: the product's statistics tool, the statistics server's GET,
// and the product's update wizard run before them. None of them ever fails the install.

// The update wizard is waited for no longer than this.
constexpr DWORD kUpdateWizardTimeoutMs = 10 * 60 * 1000;

// The statistics tool in the version folder below setupPath (with its trailing backslash).
std::wstring installstatProgram(const std::wstring &setupPath);
// Its parameter: "|<version>|1|i|<statValue>|<statFlag>|" in double quotes.
std::wstring installstatParameter(int statValue, unsigned char statFlag);

// "http://<host>/KeloTaviInstall.php?mac=<macId>&version=<version>&installed=1".
std::wstring statisticsUrl(const std::wstring &host, const std::wstring &macId);

// Starts setupPath + "kelowizard.exe" when present and waits for it at most timeoutMs.
void runUpdateWizard(const std::wstring &setupPath, DWORD timeoutMs = kUpdateWizardTimeoutMs);
