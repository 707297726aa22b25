#include "toolkit/core/mocolumnpositioner.h"

#include "toolkit/core/moanchorline.h"

#include <algorithm>

MO_IMPLEMENT_CLASS(MoColumnPositioner, MoBasePositioner, moClassId("GCPR"))
MO_IMPLEMENT_REGISTRAR(MoColumnPositioner, moClassId("GCPR"))

MoColumnPositioner::MoColumnPositioner(MoGraphicsItem *parent, MoGraphicsSceneInterface *scene)
    : MoBasePositioner(Vertical, parent, scene)
{
}

void MoColumnPositioner::reportConflictingAnchors()
{
    reportAnchorConflict(MoAnchorLine::VerticalMask,
                         "Cannot specify top, bottom, verticalCenter, fill or centerIn anchors for items inside Column");
}

void MoColumnPositioner::doPositioning(MoSizeF *contentSize)
{
    double y = 0;
    double width = 0;
    for (const PositionedItem &positioned : positionedItems()) {
        if (!positioned.item || !positioned.isVisible)
            continue;
        if (positioned.item->y() != y)
            positionY(y, positioned);
        width = std::max(width, positioned.item->width());
        y += positioned.item->height() + spacing();
    }
    *contentSize = MoSizeF(width, y - spacing());
}
