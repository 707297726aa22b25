#pragma once

#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/moimage.h"

// A whole image scaled to the item; the item takes the image's size when it is set.
class MoGraphicsPixmapItem : public MoGraphicsItem
{
    MO_DECLARE_CLASS(MoGraphicsPixmapItem)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoGraphicsPixmapItem(MoGraphicsItem *parent = nullptr,
                                  MoGraphicsSceneInterface *scene = nullptr);

    const MoImage &image() const { return m_image; }
    // A null image makes the item 0 x 0.
    void setImage(const MoImage &image);

    void paint(MoPainter *painter, const void *option) override;

private:
    MoImage m_image;
};
