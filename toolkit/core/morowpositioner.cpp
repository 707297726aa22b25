#include "toolkit/core/morowpositioner.h"

#include "toolkit/core/moanchorline.h"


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
    *contentSize = placeAlong(Horizontal);
}
