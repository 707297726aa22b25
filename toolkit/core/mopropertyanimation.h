#pragma once

#include "base/mostring.h"
#include "toolkit/core/movariantanimation.h"

// Writes each new value into a named property of its target item; a target that went
// away is skipped.
class MoPropertyAnimation : public MoVariantAnimation
{
    MO_DECLARE_CLASS(MoPropertyAnimation)
    MO_DECLARE_REGISTRAR()

public:
    MoPropertyAnimation() = default;

    void setTargetItem(MoGraphicsItem *item);
    MoGraphicsItem *targetItem() const;
    void setPropertyName(const MoString &name) { m_propertyName = name; }
    const MoString &propertyName() const { return m_propertyName; }

    void itemAttached(MoGraphicsItem *item) override;
    void itemDetached(MoGraphicsItem *item) override;

protected:
    void updateCurrentValue(const MoVariant &value) override;

private:
    MoWeakPointer m_target;
    MoString m_propertyName;
};
