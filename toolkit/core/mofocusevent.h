#pragma once

#include "toolkit/core/mosceneevent.h"

// Focus moving in or out of a focusable item; the scene copies the reason of the change.
class MoFocusEvent : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoFocusEvent)

public:
    static constexpr int kDefaultReason = 8;

    MoFocusEvent() = default;

    bool acceptsItem(MoGraphicsItem *item) override;

    int reason() const { return m_reason; }
    void setReason(int reason) { m_reason = reason; }

private:
    int m_reason = kDefaultReason;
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
