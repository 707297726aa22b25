#pragma once

#include "toolkit/core/mocolor.h"
#include "toolkit/core/mographicsitem.h"

// Its bounding rectangle filled with one colour (opaque white).
class MoGraphicsRectItem : public MoGraphicsItem
{
    MO_DECLARE_CLASS(MoGraphicsRectItem)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoGraphicsRectItem(MoGraphicsItem *parent = nullptr,
                                MoGraphicsSceneInterface *scene = nullptr);

    const MoColor &color() const { return m_color; }

    void paint(MoPainter *painter, const void *option) override;

private:
    MoColor m_color {255, 255, 255, 255};
};
