#pragma once

#include "base/mostring.h"
#include "toolkit/core/mogdiplus.h"

#include <vector>

class MoFont;

// The GDI+ fonts and the string format that drawing text needs, made once per paint rather
// than once per text: looking a family up by name walks the installed fonts. A paint engine
// owns one and clears it when its paint ends, so nothing here outlives GDI+.
class MoTextDrawCache
{
public:
    // The font of the family, size and style; the generic sans-serif family stands in for a
    // family that is not installed. Null when GDI+ could make neither.
    Gdiplus::GpFont *font(const MoFont &font);
    // The generic format, trailing blanks measured; null when GDI+ could not copy it.
    Gdiplus::GpStringFormat *format();
    void clear();

private:
    using FontPtr = MoGdipPtr<Gdiplus::GpFont, Gdiplus::DllExports::GdipDeleteFont>;
    struct Entry
    {
        MoString family;
        double pixelSize;
        int style;
        FontPtr font;
    };
    std::vector<Entry> m_fonts;
    MoGdipStringFormatPtr m_format;
};
