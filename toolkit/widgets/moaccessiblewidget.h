#pragma once

#include "base/movector.h"
#include "toolkit/widgets/moaccessibleobject.h"

class MoGraphicsItem;
class MoPushButton;

// The accessibility interface of a graphics item. The name given at construction comes
// after the item's own accessible name, a value given through setValue before the item's
// own value; once the item is gone they are what it still answers.
class MoAccessibleWidget : public MoAccessibleObject
{
public:
    MoAccessibleWidget(MoGraphicsItem *item, int role, const MoString &name = MoString());

    MoGraphicsItem *item() const;
    // The visible child items that are not frame windows, in child order.
    virtual MoVector<MoGraphicsItem *> children() const;

    int childCount() const override;
    int indexOfChild(const MoAccessibleInterface *child) const override;
    int relationTo(int child, const MoAccessibleInterface *other, int otherChild) override;
    int childAt(int x, int y) const override;
    int navigate(Relation relation, int entry, MoAccessibleInterface **target) override;
    MoString text(Text kind, int child) const override;
    MoRect rect(int child) const override;
    int role(int child) const override;
    int state(int child) const override;
    void setValue(const MoString &text) override;
    // Action 0 reads as SetFocus.
    MoString actionText(Action action, Text kind, int child) const override;
    // SetFocus focuses the item (activates a frame window); the default action also
    // toggles a check box or clicks the item. An item out of the user's reach (hidden, in
    // a hidden window, or covered by a message box) refuses both.
    bool doAction(Action action, int child, const MoList<MoVariant> &parameters) override;

    // What a reader says when the pointer rests on the item: a name of its own, or an action.
    bool hasNameOrAction() const;
    virtual bool hasDefaultAction() const;

protected:
    // The default action's own part, after the focus: toggles a check box or clicks.
    virtual bool press(MoGraphicsItem *self);
    // The item's own value, when none was given.
    virtual MoString valueText() const;
    // "$Checked" or "Unchecked" directly followed by the box's label.
    static MoString checkBoxValue(const MoPushButton *box, bool checked);
    // Appends the child items of parent that are visible and not frame windows.
    static void appendChildrenOf(const MoGraphicsItem *parent, MoVector<MoGraphicsItem *> &list);

private:
    // On screen: the item and its ancestors visible, its window (when its view has one) too,
    // with its native window alive.
    bool isShown() const;
    // A widget stacked above takes every click meant for the whole item.
    bool isCovered() const;
    // The index in list of the child holding the topmost item under the point, or -1;
    // meaningful comes out true when a named or acting element lies on the way.
    int topmostChildAt(const MoPointF &scenePoint, const MoVector<MoGraphicsItem *> &list, bool *meaningful) const;
    // Scene coordinates: the item's area cut to its clipping ancestors and its window.
    MoRectF visibleSceneRect() const;
    // Siblings through the parent's interface.
    int navigateGeometric(int relation, MoAccessibleInterface **target);
    int navigateCovering(int relation, int entry, MoAccessibleInterface **target);
    int navigateLabel(int entry, MoAccessibleInterface **target);

    int m_role;
    MoString m_name;
    MoString m_value;
    // The interface this one is asking in relationTo, which must not ask back.
    const MoAccessibleInterface *m_asking = nullptr;
};
