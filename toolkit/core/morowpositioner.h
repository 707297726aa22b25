#pragma once

#include "toolkit/core/mobasepositioner.h"

// Lines its visible children up left to right.
class MoRowPositioner : public MoBasePositioner
{
    MO_DECLARE_CLASS(MoRowPositioner)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoRowPositioner(MoGraphicsItem *parent = nullptr,
                             MoGraphicsSceneInterface *scene = nullptr);

    void reportConflictingAnchors() override;

protected:
    void doPositioning(MoSizeF *contentSize) override;
};
