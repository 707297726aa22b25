#pragma once

#include "toolkit/core/mofont.h"
#include "toolkit/core/mographicsitem.h"

// One unwrapped line of text; the item is exactly as large as the font measures the text.
class MoGraphicsSimpleTextItem : public MoGraphicsItem
{
    MO_DECLARE_CLASS(MoGraphicsSimpleTextItem)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoGraphicsSimpleTextItem(MoGraphicsItem *parent = nullptr,
                                      MoGraphicsSceneInterface *scene = nullptr);

    MoString text() const { return m_text; }
    void setText(const MoString &text);
    // Text of several lines drawn wrapped in a rectangle the caller measured for it
    // (MoFont::wrappedSize); the item takes that rectangle.
    void setTextAndRect(const MoString &text, const MoRectF &rect);
    // Changed in place, the font needs adjustSize (or setFont) afterwards.
    MoFont &font() { return m_font; }
    void setFont(const MoFont &font);
    void setFontSize(int pixelSize);
    // Repaints; the size stays.
    void setColor(const MoColor &color);
    void adjustSize();

    void paint(MoPainter *painter, const void *option) override;

private:
    MoString m_text;
    MoFont m_font;
};
