#pragma once

#include "toolkit/core/mosceneevent.h"

// The pointer entering, leaving or gaining an item that accepts hover.
class MoHoverEvent : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoHoverEvent)

public:
    MoHoverEvent() = default;

    bool acceptsItem(MoGraphicsItem *item) override;
};

class MoHoverEnterEvent : public MoHoverEvent
{
    MO_DECLARE_EVENT(MoHoverEnterEvent)
};

class MoHoverLeaveEvent : public MoHoverEvent
{
    MO_DECLARE_EVENT(MoHoverLeaveEvent)
};

class MoHoverGainEvent : public MoHoverEvent
{
    MO_DECLARE_EVENT(MoHoverGainEvent)

public:
    // The item becomes the target.
    explicit MoHoverGainEvent(MoGraphicsItem *item = nullptr) { setTarget(item); }
};
