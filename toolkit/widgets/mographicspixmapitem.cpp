#include "toolkit/widgets/mographicspixmapitem.h"

#include "toolkit/core/mopainter.h"

MO_IMPLEMENT_CLASS(MoGraphicsPixmapItem, MoGraphicsItem, moClassId("GPPM"))
MO_IMPLEMENT_REGISTRAR(MoGraphicsPixmapItem, moClassId("GPPM"))

MoGraphicsPixmapItem::MoGraphicsPixmapItem(MoGraphicsItem *parent, MoGraphicsSceneInterface *scene)
    : MoGraphicsItem(parent, scene)
{
}

void MoGraphicsPixmapItem::setImage(const MoImage &image)
{
    m_image = image;
    const MoSize size = image.size();
    setBoundingRect(MoRectF(0, 0, size.width(), size.height()));
    update();
}

void MoGraphicsPixmapItem::paint(MoPainter *painter, const void *)
{
    if (m_image.isNull())
        return;
    const MoPoint size = MoPointF(width(), height()).toPoint();
    painter->drawImage(0, 0, size.x(), size.y(), m_image);
}
