#pragma once

#include "base/movector.h"
#include "toolkit/widgets/moaccessibleobject.h"

class MoApplication;
class MoFrameWindow;

// The application's interface: its children are the frame windows of its top-level
// windows (popup kinds left out); its name is the active window's title.
class MoAccessibleApplication : public MoAccessibleObject
{
public:
    explicit MoAccessibleApplication(MoApplication *application);

    // In the order of the application's window set.
    MoVector<MoFrameWindow *> windows() const;

    int childCount() const override;
    int indexOfChild(const MoAccessibleInterface *child) const override;
    int relationTo(int child, const MoAccessibleInterface *other, int otherChild) override;
    int childAt(int x, int y) const override;
    int navigate(Relation relation, int entry, MoAccessibleInterface **target) override;
    MoString text(Text kind, int child) const override;
    int role(int child) const override;
    int state(int child) const override;
    void setValue(const MoString &text) override;
    int userActionCount(int child) const override;
    MoString actionText(Action action, Text kind, int child) const override;
    // Activates the active window, else the first one.
    bool doAction(Action action, int child, const MoList<MoVariant> &parameters) override;

private:
    // The window whose native window is the thread's active window, or null.
    MoFrameWindow *activeWindow() const;
};
