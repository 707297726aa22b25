#include "toolkit/core/morowpositioner.h"

#include "toolkit/core/moanchorline.h"

#include <algorithm>

MO_IMPLEMENT_CLASS(MoRowPositioner, MoBasePositioner, moClassId("GRPR"))
MO_IMPLEMENT_REGISTRAR(MoRowPositioner, moClassId("GRPR"))

MoRowPositioner::MoRowPositioner(MoGraphicsItem *parent, MoGraphicsSceneInterface *scene)
    : MoBasePositioner(Horizontal, parent, scene)
{
}

void MoRowPositioner::reportConflictingAnchors()
{
    reportAnchorConflict(MoAnchorLine::HorizontalMask,
                         "Cannot specify left, right, horizontalCenter, fill or centerIn anchors for items inside Row");
}

void MoRowPositioner::doPositioning(MoSizeF *contentSize)
{
    double x = 0;
    double height = 0;
    for (const PositionedItem &positioned : positionedItems()) {
        if (!positioned.item || !positioned.isVisible)
            continue;
        if (positioned.item->x() != x)
            positionX(x, positioned);
        height = std::max(height, positioned.item->height());
        x += positioned.item->width() + spacing();
    }
    *contentSize = MoSizeF(x - spacing(), height);
}
