#pragma once

#include "toolkit/core/mobasepositioner.h"

// Stacks its visible children top to bottom.
class MoColumnPositioner : public MoBasePositioner
{
    MO_DECLARE_CLASS(MoColumnPositioner)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoColumnPositioner(MoGraphicsItem *parent = nullptr,
                                MoGraphicsSceneInterface *scene = nullptr);

    void reportConflictingAnchors() override;

protected:
    void doPositioning(MoSizeF *contentSize) override;
};
