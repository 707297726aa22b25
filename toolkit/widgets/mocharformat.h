#pragma once

#include "base/mopointf.h"
#include "base/morectf.h"
#include "base/mosizef.h"
#include "base/mostring.h"
#include "toolkit/core/mofont.h"
#include "toolkit/core/morttiobject.h"
#include "toolkit/widgets/mochar.h"

class MoPainter;

// Measures strings in one font for the text layout; told of the characters its run gains
// and loses.
class MoCharFormat : public MoRttiObject
{
    MO_DECLARE_CLASS(MoCharFormat)
    MO_DECLARE_REGISTRAR()

public:
    // A copy of the default font.
    MoCharFormat() = default;

    const MoFont &font() const { return m_font; }
    void setFont(const MoFont &font) { m_font = font; }

    // The unwrapped extent of the text, trailing blanks counted.
    virtual MoSizeF measure(const MoString &text) const;
    MoSizeF measure(const MoChar *chars, int count) const;
    MoSizeF measure(MoChar c) const;

    // Draws the text in the rectangle in this font; an empty rectangle draws nothing.
    virtual MoRectF draw(MoPainter *painter, const MoRectF &rect, const MoString &text) const;
    // Measures the characters and draws them from the origin (rounded, halves up).
    MoRectF draw(MoPainter *painter, const MoPointF &origin, const MoChar *chars, int count) const;
    MoRectF draw(MoPainter *painter, const MoPointF &origin, MoChar c) const;

    virtual void charInserted(MoChar c, int position);
    virtual void charRemoved(MoChar c, int position);

private:
    MoFont m_font;
};
