#pragma once

#include "base/molist.h"
#include "base/morect.h"
#include "base/mostring.h"
#include "base/movariant.h"

class MoRttiObject;

// The accessibility view of one toolkit object (child id 0) and of its children (ids from
// 1). Made on request and owned by whoever asked; it holds its object weakly, so it may
// outlive it and then answers from what it stored. Roles, states, relations and actions
// use Active Accessibility's numbers.
class MoAccessibleInterface
{
public:
    enum Role {
        TitleBarRole = 1,
        ScrollBarRole = 3,
        ClientRole = 10,
        ApplicationRole = 14,
        StaticTextRole = 41,
        EditableTextRole = 42,
        PushButtonRole = 43,
        ProgressBarRole = 48,
        CanvasRole = 53
    };
    enum State {
        Unavailable = 0x1,
        Selected = 0x2,
        Focused = 0x4,
        Checked = 0x10,
        Invisible = 0x8000,
        Offscreen = 0x10000,
        Sizeable = 0x20000,
        Moveable = 0x40000,
        Focusable = 0x100000
    };
    enum Text : int { Name = 0, Description = 1, Value = 2, Help = 3, Accelerator = 4 };
    enum Relation : int {
        Self = 0x1,
        Ancestor = 0x2,
        Child = 0x4,
        Descendent = 0x8,
        Sibling = 0x10,
        Up = 0x100,
        Down = 0x200,
        Left = 0x400,
        Right = 0x800,
        Covers = 0x1000,
        Covered = 0x2000,
        FocusChild = 0x10000,
        Label = 0x20000,
        Labelled = 0x40000,
        Controller = 0x80000,
        Controlled = 0x100000
    };
    // Positive values index the object's own actions, from 1.
    enum Action : int {
        DefaultAction = 0,
        Press = -1,
        SetFocus = -2,
        Increase = -3,
        Decrease = -4,
        Accept = -5,
        Cancel = -6,
        Select = -7,
        ClearSelection = -8,
        RemoveSelection = -9,
        ExtendSelection = -10,
        AddToSelection = -11
    };

    MoAccessibleInterface() = default;
    MoAccessibleInterface(const MoAccessibleInterface &) = delete;
    MoAccessibleInterface &operator=(const MoAccessibleInterface &) = delete;
    virtual ~MoAccessibleInterface() = default;

    virtual bool isValid() const = 0;
    virtual MoRttiObject *object() const = 0;
    virtual int childCount() const = 0;
    // 1-based; 0 when the other is not a child.
    virtual int indexOfChild(const MoAccessibleInterface *child) const = 0;
    virtual int relationTo(int child, const MoAccessibleInterface *other, int otherChild) = 0;
    // Screen coordinates: a child id, 0 for the object itself, -1 outside.
    virtual int childAt(int x, int y) const = 0;
    // 0 with a new interface in *target, else a child id or -1.
    virtual int navigate(Relation relation, int entry, MoAccessibleInterface **target) = 0;
    virtual MoString text(Text kind, int child) const = 0;
    virtual void setText(Text kind, int child, const MoString &text) = 0;
    // Screen coordinates; the null rect when there is nothing to show.
    virtual MoRect rect(int child) const = 0;
    virtual int role(int child) const = 0;
    virtual int state(int child) const = 0;
    virtual void setValue(const MoString &text) = 0;
    virtual int userActionCount(int child) const = 0;
    virtual MoString actionText(Action action, Text kind, int child) const = 0;
    virtual bool doAction(Action action, int child, const MoList<MoVariant> &parameters) = 0;
};
