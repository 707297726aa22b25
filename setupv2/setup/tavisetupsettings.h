#pragma once

#include "setupv2/product/productregistry.h"

// Compiled-in settings of the setup program.

// Version of the product this setup installs.
constexpr const wchar_t *kProductVersion = L"3.8.0.4";

// The maker's web site: the uninstall entry's "About" link and the browser start page.
constexpr const wchar_t *kMakerWebSite = L"http://www.marlo.com/";
// Written into the favourites link.
constexpr const wchar_t *kMakerWebPage = L"http://kelotavi.marlo.com/";
// Full installer download; both placeholders take the product version.
constexpr const wchar_t *kFullSetupUrlFormat =
    L"http://dl.marlo.com/kelotavi/install/%s/KeloTaviSetupFull%s.exe";

// Held by the running setup; a second setup finds it and gives way.
constexpr const wchar_t *kSetupMutexName = L"{5A7E2C91-3B4D-4F18-9C62-8E1D0B7A4F35}";
// Signalled by whoever starts the setup when it may go ahead without waiting.
constexpr const wchar_t *kStartupEventName = L"DEF_SINGLE_VARIDURO_EVENT_20140227";

// The product forum's help page, opened by the check window's help button.
constexpr const wchar_t *kHelpPageUrl = L"http://bbs.marlo.com/kelotavi/help.html";
