#include "toolkit/core/mocolumnpositioner.h"

#include "toolkit/core/moanchorline.h"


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
    *contentSize = placeAlong(Vertical);
}
