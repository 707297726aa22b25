#pragma once

// Whether GDI enumerates a font family of this name on the screen (false for no name).
// The programs ask once at start-up to pick the family their windows use.
bool moFontFamilyInstalled(const wchar_t *family);
