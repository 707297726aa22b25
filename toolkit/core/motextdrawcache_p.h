#pragma once

#include "base/mostring.h"
#include "toolkit/core/mofontfamily.h"
#include "toolkit/core/mogdiplus.h"

#include <vector>

class MoFont;

// The GDI+ fonts and the string format that drawing text needs, made once per paint rather
// than once per text: looking a family up by name walks the installed fonts. A paint engine
// owns one and clears it when its paint ends, so nothing here outlives GDI+.
class MoTextDrawCache
{
public:
    // The font of the family, size and style, or of the family that stands in for one that
    // is not installed (moCreateGdipFont). Null when GDI+ could make none.
    Gdiplus::GpFont *font(const MoFont &font);
    // The generic format, trailing blanks measured; null when GDI+ could not copy it.
    Gdiplus::GpStringFormat *format();
    void clear();

private:
    struct Entry
    {
        MoString family;
        double pixelSize;
        int style;
        MoGdipFontPtr font;
    };
    std::vector<Entry> m_fonts;
    MoGdipStringFormatPtr m_format;
};
