#include "toolkit/widgets/mographicsrectitem.h"

#include "toolkit/core/mopainter.h"

MO_IMPLEMENT_CLASS(MoGraphicsRectItem, MoGraphicsItem, moClassId("GRTM"))
MO_IMPLEMENT_REGISTRAR(MoGraphicsRectItem, moClassId("GRTM"))

MoGraphicsRectItem::MoGraphicsRectItem(MoGraphicsItem *parent, MoGraphicsSceneInterface *scene)
    : MoGraphicsItem(parent, scene)
{
}

void MoGraphicsRectItem::paint(MoPainter *painter, const void *)
{
    painter->fillRect(boundingRect(), m_color);
}
