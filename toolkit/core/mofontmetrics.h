#pragma once

#include "base/morectf.h"
#include "base/mostring.h"

#include <memory>

class MoFont;

// Measures strings in one font through one screen-compatible context with the painter's
// render settings, made once: a caller that measures many strings (the prefixes a hit test
// tries) pays for the device context, graphics, family and font once. GDI+ must be started.
class MoFontMetrics
{
public:
    explicit MoFontMetrics(const MoFont &font);
    ~MoFontMetrics();
    MoFontMetrics(const MoFontMetrics &) = delete;
    MoFontMetrics &operator=(const MoFontMetrics &) = delete;

    // False when the context could not be made; every extent is then (0, 0, 0, 0).
    bool isValid() const;

    // The unwrapped extent of the text, trailing blanks included.
    MoRectF boundingRect(const MoString &text) const;
    MoRectF boundingRect(const wchar_t *text, int length) const;
    // (0, 0, whole-pixel width, height) of the text wrapped to the given width.
    MoRectF wrappedSize(const MoString &text, double width) const;

private:
    struct Context;

    MoRectF measure(const wchar_t *text, int length, double layoutWidth,
                    int extraFormatFlags) const;

    std::unique_ptr<Context> m_context;
};
