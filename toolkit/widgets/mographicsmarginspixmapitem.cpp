#include "toolkit/widgets/mographicsmarginspixmapitem.h"

#include "toolkit/core/mopainter.h"
#include "toolkit/widgets/moloadimage.h"

MO_IMPLEMENT_CLASS(MoGraphicsMarginsPixmapItem, MoGraphicsItem, moClassId("GMPP"))
MO_IMPLEMENT_REGISTRAR(MoGraphicsMarginsPixmapItem, moClassId("GMPP"))

MoGraphicsMarginsPixmapItem::MoGraphicsMarginsPixmapItem(MoGraphicsItem *parent)
    : MoGraphicsItem(parent)
{
}

void MoGraphicsMarginsPixmapItem::setImage(const MoImage &image)
{
    m_image = image;
    const MoSize size = image.size();
    setSize(MoSizeF(size.width(), size.height()));
}

void MoGraphicsMarginsPixmapItem::setImageUrl(const MoUrl &url)
{
    setImage(loadImage(url));
}

void MoGraphicsMarginsPixmapItem::setMargins(const MoMargins &margins)
{
    m_margins = margins;
    update();
}

void MoGraphicsMarginsPixmapItem::paint(MoPainter *painter, const void *)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    if (m_margins.isNull()) {
        const MoPoint origin = MoPointF(boundingRect().x(), boundingRect().y()).toPoint();
        const MoPoint size = MoPointF(width(), height()).toPoint();
        painter->drawImage(origin.x(), origin.y(), size.x(), size.y(), m_image);
        return;
    }
    const MoRect r = boundingRect().toRect();
    const MoSize imageSize = m_image.size();
    if (r.width() == imageSize.width() && r.height() == imageSize.height()) {
        painter->drawImage(r, m_image, MoRect(0, 0, imageSize.width(), imageSize.height()));
        return;
    }
    painter->drawBorderImage(r, m_image, m_margins);
    if (!m_drawCenter)
        return;
    const MoRect target(MoPoint(r.left() + m_margins.left(), r.top() + m_margins.top()),
                        MoPoint(r.right() - m_margins.right(), r.bottom() - m_margins.bottom()));
    MoRect source(MoPoint(m_margins.left(), m_margins.top()),
                  MoPoint(imageSize.width() - 1 - m_margins.right(),
                          imageSize.height() - 1 - m_margins.bottom()));
    // Keeps the stretched centre's interpolation off the first pixel of the right and
    // bottom borders.
    if (target.width() != source.width() && m_margins.right() > 0 && source.width() > 1)
        source.setRight(source.right() - 1);
    if (target.height() != source.height() && m_margins.bottom() > 0 && source.height() > 1)
        source.setBottom(source.bottom() - 1);
    painter->drawImage(target, m_image, source);
}
