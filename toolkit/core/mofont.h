#pragma once

#include "base/morectf.h"
#include "base/mostring.h"
#include "toolkit/core/mocolor.h"

// Text font: family, GDI+ style bits, em size in pixels and text colour. Every value a
// constructor is not given comes from the process-wide default font ("SimSun", regular,
// 14 pixels, opaque black), whose size the windows may change before they build their text.
class MoFont
{
public:
    // GDI+ FontStyle bits, combinable.
    enum Style { Regular = 0, Bold = 1, Italic = 2, Underline = 4, Strikeout = 8 };

    MoFont();
    explicit MoFont(const MoString &family);
    MoFont(const MoString &family, double pixelSize);

    const MoString &family() const { return m_family; }
    int style() const { return m_style; }
    double pixelSize() const { return m_pixelSize; }
    const MoColor &color() const { return m_color; }

    void setStyle(int style) { m_style = style; }
    void setPixelSize(double pixelSize) { m_pixelSize = pixelSize; }
    void setColor(const MoColor &color) { m_color = color; }

    // Fonts made afterwards take this size; existing fonts keep theirs.
    static void setDefaultPixelSize(double pixelSize);

    // The unwrapped extent of the text, trailing blanks included, in a fresh context
    // (MoFontMetrics serves many measurements). GDI+ must be started; a family that is not
    // installed measures in the family that is drawn in its place.
    MoRectF boundingRect(const MoString &text) const;
    // (0, 0, whole-pixel width, height) of the text wrapped to the given width.
    MoRectF wrappedSize(const MoString &text, double width) const;

private:
    friend struct MoDefaultFont;
    MoFont(const MoString &family, int style, double pixelSize, const MoColor &color);

    MoString m_family;
    int m_style = Regular;
    double m_pixelSize = 0.0;
    MoColor m_color;
};
