#pragma once

#include "toolkit/core/moweakpointer.h"
#include "toolkit/widgets/moaccessibleinterface.h"

// Base of the toolkit's accessibility interfaces: holds its object weakly, so that it
// answers isValid false and a null object once the object is gone, and gives the common
// answers (no rect, no actions, the action table's texts).
class MoAccessibleObject : public MoAccessibleInterface
{
public:
    explicit MoAccessibleObject(MoRttiObject *object) : m_object(object) {}

    bool isValid() const override { return m_object.isValid(); }
    MoRttiObject *object() const override { return m_object.data(); }
    void setText(Text, int, const MoString &) override {}
    // The null rect.
    MoRect rect(int child) const override;
    int userActionCount(int child) const override;
    // The names of the actions -1 (Press) to -11 (AddToSelection) with their few other
    // texts; empty for any child but 0 and for every other action or kind.
    MoString actionText(Action action, Text kind, int child) const override;
    bool doAction(Action action, int child, const MoList<MoVariant> &parameters) override;

private:
    MoWeakPointer m_object;
};
