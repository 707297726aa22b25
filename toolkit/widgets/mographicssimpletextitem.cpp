#include "toolkit/widgets/mographicssimpletextitem.h"

#include "toolkit/core/mopainter.h"

MO_IMPLEMENT_CLASS(MoGraphicsSimpleTextItem, MoGraphicsItem, moClassId("GSTM"))
MO_IMPLEMENT_REGISTRAR(MoGraphicsSimpleTextItem, moClassId("GSTM"))

MoGraphicsSimpleTextItem::MoGraphicsSimpleTextItem(MoGraphicsItem *parent,
                                                   MoGraphicsSceneInterface *scene)
    : MoGraphicsItem(parent, scene)
{
}

void MoGraphicsSimpleTextItem::setText(const MoString &text)
{
    m_text = text;
    adjustSize();
}

void MoGraphicsSimpleTextItem::setTextAndRect(const MoString &text, const MoRectF &rect)
{
    m_text = text;
    setBoundingRect(rect);
    update();
}

void MoGraphicsSimpleTextItem::setFont(const MoFont &font)
{
    m_font = font;
    adjustSize();
}

void MoGraphicsSimpleTextItem::setFontSize(int pixelSize)
{
    m_font.setPixelSize(pixelSize);
    adjustSize();
}

void MoGraphicsSimpleTextItem::setColor(const MoColor &color)
{
    m_font.setColor(color);
    update();
}

void MoGraphicsSimpleTextItem::adjustSize()
{
    setBoundingRect(m_font.boundingRect(m_text));
}

void MoGraphicsSimpleTextItem::paint(MoPainter *painter, const void *)
{
    painter->drawText(boundingRect(), m_text, m_font);
}
