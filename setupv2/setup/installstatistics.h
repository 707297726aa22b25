#pragma once

#include <windows.h>

#include <string>

// How the install is reported: the product's statistics tool, the statistics server's GET,
// and the product's update wizard run before them. None of them ever fails the install.

// Host of the statistics server; the environment variable below replaces it (test servers).
constexpr const wchar_t *kStatisticsHost = L"tj.marlo.com";
constexpr const wchar_t *kStatisticsHostVariable = L"KELOTAVI_STAT_HOST";
// Connect, send and receive each end after this long; an unreachable server costs no more.
constexpr DWORD kStatisticsTimeoutMs = 3000;
// The update wizard is waited for no longer than this.
constexpr DWORD kUpdateWizardTimeoutMs = 10 * 60 * 1000;

// The statistics tool in the version folder below setupPath (with its trailing backslash).
std::wstring installstatProgram(const std::wstring &setupPath);
// Its parameter: "|<version>|1|i|<statValue>|<statFlag>|" in double quotes.
std::wstring installstatParameter(int statValue, unsigned char statFlag);

std::wstring statisticsHost();
// Percent-encoding of a query value (UTF-8; letters, digits and "-._~" stay).
std::wstring encodeQueryValue(const std::wstring &value);
// "http://<host>/KeloTaviInstall.php?mac=<macId>&version=<version>&installed=1".
std::wstring statisticsUrl(const std::wstring &host, const std::wstring &macId);
// Sends the GET and discards the answer; false when no answer came in time.
bool sendStatisticsRequest(const std::wstring &url, DWORD timeoutMs = kStatisticsTimeoutMs);

// Starts setupPath + "kelowizard.exe" when present and waits for it at most timeoutMs.
void runUpdateWizard(const std::wstring &setupPath, DWORD timeoutMs = kUpdateWizardTimeoutMs);
