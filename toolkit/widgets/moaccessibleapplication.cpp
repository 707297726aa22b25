#include "toolkit/widgets/moaccessibleapplication.h"

#include "base/mourl.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/widgets/moaccessible.h"
#include "toolkit/widgets/moframewindow.h"

#include <memory>

namespace {

// The one action of its own: activating a window.
const MoAccessibleInterface::Action kActivate = MoAccessibleInterface::Action(1);

// Window kinds 1 and 2 are popups, not windows of their own.
bool isApplicationWindow(const MoFrameWindow *window)
{
    return window && window->windowKind() != 1 && window->windowKind() != 2;
}

} // namespace

MoAccessibleApplication::MoAccessibleApplication(MoApplication *application) : MoAccessibleObject(application)
{
}

MoVector<MoFrameWindow *> MoAccessibleApplication::windows() const
{
    MoVector<MoFrameWindow *> list;
    const auto *application = moCast<MoApplication>(object());
    if (!application)
        return list;
    for (const MoWindow *window : application->topLevelWindows()) {
        const MoGraphicsView *view = window->view();
        const MoGraphicsScene *scene = view ? view->scene() : nullptr;
        auto *frame = scene ? moCast<MoFrameWindow>(scene->roleItem(MoGraphicsSceneInterface::FrameWindowRole)) : nullptr;
        if (isApplicationWindow(frame))
            list.append(frame);
    }
    return list;
}

MoFrameWindow *MoAccessibleApplication::activeWindow() const
{
    const HWND active = ::GetActiveWindow();
    if (!active)
        return nullptr;
    for (MoFrameWindow *window : windows()) {
        if (window->winId() == active)
            return window;
    }
    return nullptr;
}

int MoAccessibleApplication::childCount() const
{
    return windows().size();
}

int MoAccessibleApplication::indexOfChild(const MoAccessibleInterface *child) const
{
    auto *window = child ? moCast<MoFrameWindow>(child->object()) : nullptr;
    return window ? windows().indexOf(window) + 1 : -1;
}

int MoAccessibleApplication::relationTo(int child, const MoAccessibleInterface *other, int otherChild)
{
    MoRttiObject *otherObject = other ? other->object() : nullptr;
    if (!otherObject)
        return 0;
    if (otherObject == object()) {
        if (child == 0)
            return otherChild == 0 ? Self : Ancestor;
        return otherChild == 0 ? Child : 0;
    }
    const auto *item = moCast<MoGraphicsItem>(otherObject);
    for (MoFrameWindow *window : windows()) {
        if (item && (item == window || window->isAncestorOf(item)))
            return Ancestor;
    }
    return 0;
}

int MoAccessibleApplication::childAt(int x, int y) const
{
    const MoVector<MoFrameWindow *> list = windows();
    for (int i = 0; i < list.size(); ++i) {
        const std::unique_ptr<MoAccessibleInterface> window(queryAccessible(list.at(i)));
        if (window && window->rect(0).contains(x, y))
            return i + 1;
    }
    return -1;
}

int MoAccessibleApplication::navigate(Relation relation, int entry, MoAccessibleInterface **target)
{
    if (!target)
        return -1;
    *target = nullptr;
    if (!isValid())
        return -1;
    switch (relation) {
    case Self:
        *target = queryAccessible(object());
        break;
    case Child: {
        const MoVector<MoFrameWindow *> list = windows();
        if (entry >= 1 && entry <= list.size())
            *target = queryAccessible(list.at(entry - 1));
        break;
    }
    case FocusChild:
        if (MoFrameWindow *window = activeWindow())
            *target = queryAccessible(window);
        break;
    default:
        break;
    }
    return *target ? 0 : -1;
}

MoString MoAccessibleApplication::text(Text kind, int) const
{
    if (kind == Name) {
        const MoFrameWindow *window = activeWindow();
        return window ? window->windowTitle() : MoString(L"");
    }
    if (kind == Description)
        return MoUrl(MoString(L"bin:")).path();
    return MoString();
}

int MoAccessibleApplication::role(int) const
{
    return ApplicationRole;
}

int MoAccessibleApplication::state(int) const
{
    return activeWindow() ? Focused : 0;
}

void MoAccessibleApplication::setValue(const MoString &)
{
}

int MoAccessibleApplication::userActionCount(int) const
{
    return 1;
}

MoString MoAccessibleApplication::actionText(Action action, Text kind, int child) const
{
    if (action != DefaultAction && action != kActivate)
        return MoAccessibleObject::actionText(action, kind, child);
    if (child != 0)
        return MoString();
    if (kind == Name)
        return MoString(L"Activate");
    if (kind == Description)
        return MoString(L"Activates the program's main window");
    return MoString();
}

bool MoAccessibleApplication::doAction(Action action, int, const MoList<MoVariant> &)
{
    if (action != DefaultAction && action != kActivate)
        return false;
    MoFrameWindow *window = activeWindow();
    if (!window) {
        const MoVector<MoFrameWindow *> list = windows();
        window = list.isEmpty() ? nullptr : list.first();
    }
    if (!window || !window->winId())
        return false;
    ::SetActiveWindow(window->winId());
    return true;
}
