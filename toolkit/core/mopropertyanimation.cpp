#include "toolkit/core/mopropertyanimation.h"

#include "toolkit/core/mographicsitem.h"

MO_IMPLEMENT_CLASS(MoPropertyAnimation, MoVariantAnimation, moClassId("PPAN"))
MO_IMPLEMENT_REGISTRAR(MoPropertyAnimation, moClassId("PPAN"))

void MoPropertyAnimation::setTargetItem(MoGraphicsItem *item)
{
    attachToItem(item);
}

MoGraphicsItem *MoPropertyAnimation::targetItem() const
{
    return moCast<MoGraphicsItem>(m_target.data());
}

void MoPropertyAnimation::itemAttached(MoGraphicsItem *item)
{
    MoVariantAnimation::itemAttached(item);
    m_target = MoWeakPointer(item);
}

void MoPropertyAnimation::itemDetached(MoGraphicsItem *item)
{
    MoVariantAnimation::itemDetached(item);
    if (m_target.data() == item)
        m_target = MoWeakPointer();
}

void MoPropertyAnimation::updateCurrentValue(const MoVariant &value)
{
    if (MoGraphicsItem *target = targetItem())
        target->setProperty(m_propertyName, value);
}
