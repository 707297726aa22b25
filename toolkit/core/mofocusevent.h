#pragma once

#include "toolkit/core/mographicssceneinterface.h"
#include "toolkit/core/mosceneevent.h"

// Focus moving in or out of a focusable item; the scene copies the reason of the change.
class MoFocusEvent : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoFocusEvent)

public:
    MoFocusEvent() = default;

    bool acceptsItem(MoGraphicsItem *item) override;

    MoGraphicsSceneInterface::FocusReason reason() const { return m_reason; }
    void setReason(MoGraphicsSceneInterface::FocusReason reason) { m_reason = reason; }

private:
    MoGraphicsSceneInterface::FocusReason m_reason = MoGraphicsSceneInterface::NoFocusReason;
};

class MoFocusInEvent : public MoFocusEvent
{
    MO_DECLARE_EVENT(MoFocusInEvent)
};

class MoFocusOutEvent : public MoFocusEvent
{
    MO_DECLARE_EVENT(MoFocusOutEvent)
};

class MoFocusGainEvent : public MoFocusEvent
{
    MO_DECLARE_EVENT(MoFocusGainEvent)
};
