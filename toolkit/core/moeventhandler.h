#pragma once

#include "toolkit/core/morttiobject.h"

class MoEvent;

// Base of the scene, view and item handlers the delivery asks, in a fixed order, whether
// they take an event. A handler accepts an event by setting its accepted flag.
class MoEventHandler : public MoRttiObject
{
    MO_DECLARE_CLASS(MoEventHandler)
    MO_DECLARE_REGISTRAR()

public:
    MoEventHandler() = default;

    // Runs when no hook accepted the event; nothing here.
    virtual void event(MoEvent *event);
};
