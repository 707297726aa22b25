#pragma once

#include <windows.h>

#include <string>

// The product's statistics GET, sent by the setup program and the uninstaller alike:
// "http://<host>/KeloTaviInstall.php?mac=<id>&version=<version>&installed=<1|0>".

// Host of the statistics server; the environment variable below replaces it (test servers).
constexpr const wchar_t *kStatisticsHost = L"tj.marlo.com";
constexpr const wchar_t *kStatisticsHostVariable = L"KELOTAVI_STAT_HOST";
// Connect, send and receive each end after this long; an unreachable server costs no more.
constexpr DWORD kStatisticsTimeoutMs = 3000;

std::wstring statisticsHost();
// Percent-encoding of a query value (UTF-8; letters, digits and "-._~" stay).
std::wstring encodeQueryValue(const std::wstring &value);
std::wstring statisticsRequestUrl(const std::wstring &host, const std::wstring &macId,
                                  const std::wstring &version, bool installed);
// Sends the GET and discards the answer; false when no answer came in time.
bool sendStatisticsRequest(const std::wstring &url, DWORD timeoutMs = kStatisticsTimeoutMs);
