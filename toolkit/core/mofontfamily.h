#pragma once

#include "base/mostring.h"
#include "toolkit/core/mogdiplus.h"

class MoFont;

using MoGdipFontPtr = MoGdipPtr<Gdiplus::GpFont, Gdiplus::DllExports::GdipDeleteFont>;

// Whether GDI enumerates a font family of this name on the screen (false for no name).
// The programs ask once at start-up to pick the family their windows use.
bool moFontFamilyInstalled(const wchar_t *family);

// The family that text in a family GDI+ does not know is drawn and measured in, as every
// toolkit has one: the family GDI draws the system's message font in when GDI+ knows it,
// else GDI+'s generic sans serif. Empty when GDI+ has neither (not started).
MoString moFallbackFontFamily();

// The GDI+ font that text in this font is drawn and measured with: in its own family, or
// in the fallback family, decided once per family name with one log line. Null only when
// GDI+ makes no font at all.
MoGdipFontPtr moCreateGdipFont(const MoFont &font);
