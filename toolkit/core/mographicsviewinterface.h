#pragma once

#include "base/mopoint.h"
#include "toolkit/core/morttiobject.h"

class MoGraphicsSceneInterface;

// What an event asks of the view it came from: the view's scene and the mapping of a
// view position into it. The view implements it; events hold it through weak pointers.
class MoGraphicsViewInterface : public MoRttiObject
{
public:
    virtual MoPoint mapToScene(const MoPoint &point) const = 0;
    virtual MoGraphicsSceneInterface *scene() const = 0;
};
