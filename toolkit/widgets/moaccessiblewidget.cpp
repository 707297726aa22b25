#include "toolkit/widgets/moaccessiblewidget.h"

#include "toolkit/core/moapplication.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/widgets/moaccessible.h"
#include "toolkit/widgets/mocheckbox.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moimagewidget.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/moscrollbar.h"
#include "toolkit/widgets/mosimpleedit.h"
#include "toolkit/widgets/motitlebar.h"

#include <cmath>
#include <memory>

namespace {

// The first view showing the item's scene, or null.
MoGraphicsView *firstView(const MoGraphicsItem *item)
{
    const auto *scene = dynamic_cast<const MoGraphicsScene *>(item->scene());
    return scene && !scene->views().isEmpty() ? scene->views().first() : nullptr;
}

HWND nativeWindowOf(const MoGraphicsView *view)
{
    return view && view->window() ? view->window()->hwnd() : nullptr;
}

MoPoint sceneToScreen(const MoGraphicsView *view, const MoPointF &point)
{
    if (!view)
        return point.toPoint();
    return MoGraphicsView::mapToGlobal(view, view->sceneToView(view->mapFromScene(point).toPoint()));
}

MoPointF screenToScene(const MoGraphicsView *view, const MoPoint &point)
{
    if (!view)
        return MoPointF(point.x(), point.y());
    const MoPoint scene = view->mapToScene(MoGraphicsView::mapGlobalToScene(view, point));
    return MoPointF(scene.x(), scene.y());
}

// A frame window is a top-level window: above it comes the application, not the layers
// it sits in.
MoGraphicsItem *accessibleParent(const MoGraphicsItem *item)
{
    return moCast<MoFrameWindow>(item) ? nullptr : item->parentItem();
}

MoString labelOf(const MoPushButton *button)
{
    return button->textItem() ? button->textItem()->text() : MoString(L"");
}

// The digits of the value at two decimal places, without point or sign: 0.42 gives "42",
// 0.05 gives "5", 1 gives "100". The bar keeps its value within [0, 1].
MoString progressDigits(double value)
{
    const double scaled = std::round(std::fabs(value) * 100.0);
    const int hundredths = std::isfinite(scaled) && scaled < 1e9 ? static_cast<int>(scaled) : 0;
    return MoString::number(hundredths);
}

int middle(int first, int last)
{
    return first + (last - first + 1) / 2;
}

bool namedOrActing(MoGraphicsItem *item)
{
    const std::unique_ptr<MoAccessibleInterface> accessible(queryAccessible(item));
    const auto *widget = dynamic_cast<const MoAccessibleWidget *>(accessible.get());
    return widget && widget->hasNameOrAction();
}

} // namespace

MoAccessibleWidget::MoAccessibleWidget(MoGraphicsItem *item, int role, const MoString &name)
    : MoAccessibleObject(item), m_role(role), m_name(name)
{
}

MoGraphicsItem *MoAccessibleWidget::item() const
{
    return moCast<MoGraphicsItem>(object());
}

void MoAccessibleWidget::appendChildrenOf(const MoGraphicsItem *parent, MoVector<MoGraphicsItem *> &list)
{
    for (MoGraphicsItem *child : parent->childItems()) {
        if (child->isVisible() && !moCast<MoFrameWindow>(child) && !isAccessibleIgnored(child))
            list.append(child);
    }
}

MoVector<MoGraphicsItem *> MoAccessibleWidget::children() const
{
    MoVector<MoGraphicsItem *> list;
    if (const MoGraphicsItem *self = item())
        appendChildrenOf(self, list);
    return list;
}

int MoAccessibleWidget::childCount() const
{
    return children().size();
}

int MoAccessibleWidget::indexOfChild(const MoAccessibleInterface *child) const
{
    MoGraphicsItem *other = child ? moCast<MoGraphicsItem>(child->object()) : nullptr;
    return other ? children().indexOf(other) + 1 : 0;
}

int MoAccessibleWidget::relationTo(int child, const MoAccessibleInterface *other, int otherChild)
{
    if (m_asking)
        return 0;
    MoRttiObject *otherObject = other ? other->object() : nullptr;
    if (!otherObject)
        return 0;
    MoGraphicsItem *self = item();
    MoGraphicsItem *otherItem = moCast<MoGraphicsItem>(otherObject);
    int flags = 0;
    if (self && self->scene() && self->scene()->focusItem() == self && otherItem &&
        (otherItem == self || otherItem->isAncestorOf(self)))
        flags |= FocusChild;

    // The other side's view of this one, asked once: it must not ask back.
    m_asking = other;
    const int back = const_cast<MoAccessibleInterface *>(other)->relationTo(otherChild, this, child);
    m_asking = nullptr;
    if (back & Controller)
        flags |= Controlled;
    if (back & Label)
        flags |= Labelled;

    if (!self)
        return flags;
    if (otherItem == self) {
        if (child == 0)
            return flags | (otherChild == 0 ? Self : Ancestor);
        return otherChild == 0 ? flags | Child : flags;
    }
    MoGraphicsItem *parent = accessibleParent(self);
    if (otherItem && otherItem == parent)
        return flags | Child;
    if (!otherItem || accessibleParent(otherItem) != parent) {
        // The application is the ancestor above every top-level item.
        if (!otherItem ? moCast<MoApplication>(otherObject) != nullptr : otherItem->isAncestorOf(self))
            return flags | Descendent;
        return otherItem && self->isAncestorOf(otherItem) ? flags | Ancestor : flags;
    }

    flags |= Sibling;
    const MoRect mine = rect(child);
    const MoRect theirs = other->rect(otherChild);
    if (mine.intersects(theirs)) {
        MoAccessibleInterface *parentInterface = nullptr;
        navigate(Ancestor, 1, &parentInterface);
        const std::unique_ptr<MoAccessibleInterface> owner(parentInterface);
        if (parentInterface && self->isVisible() && otherItem->isVisible())
            flags |= parentInterface->indexOfChild(other) < parentInterface->indexOfChild(this) ? Covers : Covered;
        return flags;
    }
    const MoPoint a = mine.center();
    const MoPoint b = theirs.center();
    if (a.x() < b.x())
        flags |= Left;
    else if (a.x() > b.x())
        flags |= Right;
    if (a.y() < b.y())
        flags |= Up;
    else if (a.y() > b.y())
        flags |= Down;
    return flags;
}

int MoAccessibleWidget::childAt(int x, int y) const
{
    MoGraphicsItem *self = item();
    if (!self || !isShown() || !rect(0).contains(x, y))
        return -1;
    const MoPointF scenePoint = screenToScene(firstView(self), MoPoint(x, y));
    const MoVector<MoGraphicsItem *> list = children();
    // A named or acting element keeps the point for itself unless something named or acting
    // inside the child lies under it: a reader following the pointer names the button, not
    // its label.
    bool meaningful = !hasNameOrAction();
    int index = topmostChildAt(scenePoint, list, &meaningful);
    if (index < 0) {
        // Nothing drawn there (an edge, an empty part): the first child whose rectangle holds it.
        for (int i = 0; i < list.size() && index < 0; ++i) {
            const MoGraphicsItem *child = list.at(i);
            const MoGraphicsItem *parent = child->parentItem();
            const MoPointF point = parent ? parent->mapFromScene(scenePoint) : scenePoint;
            if (child->mapRectToParent(child->boundingRect()).contains(point))
                index = i;
        }
        meaningful = meaningful || (index >= 0 && namedOrActing(list.at(index)));
    }
    return index >= 0 && meaningful ? index + 1 : 0;
}

int MoAccessibleWidget::topmostChildAt(const MoPointF &scenePoint, const MoVector<MoGraphicsItem *> &list,
                                       bool *meaningful) const
{
    MoGraphicsItem *self = item();
    auto *scene = dynamic_cast<MoGraphicsScene *>(self->scene());
    if (!scene)
        return -1;
    for (MoGraphicsItem *hit : scene->itemsAt(scenePoint, MoGraphicsSceneIndex::IntersectsItemShape,
                                              MoGraphicsSceneIndex::TopmostFirst, MoTransform())) {
        if (hit == self)
            return -1;
        // Not only below the item: a frame window's children also come from its popup layer
        // (a message box), which lies above the window item, beside it.
        bool named = *meaningful;
        int index = -1;
        for (MoGraphicsItem *part = hit; part && part != self && index < 0; part = part->parentItem()) {
            named = named || namedOrActing(part);
            index = list.indexOf(part);
        }
        // A hit inside a part left out of the tree (a click catcher) says nothing.
        if (index >= 0) {
            *meaningful = named;
            return index;
        }
    }
    return -1;
}

int MoAccessibleWidget::navigate(Relation relation, int entry, MoAccessibleInterface **target)
{
    if (!target)
        return -1;
    *target = nullptr;
    MoGraphicsItem *self = item();
    if (!self)
        return -1;
    switch (relation) {
    case Self:
        *target = queryAccessible(self);
        break;
    case Ancestor: {
        if (entry < 1)
            return -1;
        MoGraphicsItem *ancestor = self;
        for (int i = 0; i < entry && ancestor; ++i) {
            MoGraphicsItem *parent = accessibleParent(ancestor);
            if (!parent && i == entry - 1)
                *target = queryAccessible(MoApplication::instance());
            ancestor = parent;
        }
        if (ancestor)
            *target = queryAccessible(ancestor);
        break;
    }
    case Child: {
        const MoVector<MoGraphicsItem *> list = children();
        if (entry >= 1 && entry <= list.size())
            *target = queryAccessible(list.at(entry - 1));
        break;
    }
    case Sibling: {
        MoAccessibleInterface *parent = nullptr;
        navigate(Ancestor, 1, &parent);
        const std::unique_ptr<MoAccessibleInterface> owner(parent);
        return parent ? parent->navigate(Child, entry, target) : -1;
    }
    case Up:
    case Down:
    case Left:
    case Right:
        return navigateGeometric(relation, target);
    case Covers:
    case Covered:
        return navigateCovering(relation, entry, target);
    case FocusChild: {
        MoGraphicsItem *focus = self->scene() ? self->scene()->focusItem() : nullptr;
        if (self->hasFocus())
            *target = queryAccessible(self);
        else if (focus && self->isAncestorOf(focus))
            *target = queryAccessible(focus);
        break;
    }
    case Label:
        return navigateLabel(entry, target);
    default:
        break;
    }
    return *target ? 0 : -1;
}

int MoAccessibleWidget::navigateGeometric(int relation, MoAccessibleInterface **target)
{
    MoAccessibleInterface *parent = nullptr;
    navigate(Ancestor, 1, &parent);
    const std::unique_ptr<MoAccessibleInterface> parentOwner(parent);
    if (!parent)
        return -1;
    const MoRect mine = rect(0);
    const MoPoint centre = mine.center();
    MoPoint start;
    switch (relation) {
    case Up: start = MoPoint(middle(mine.left(), mine.right()), mine.top()); break;
    case Down: start = MoPoint(middle(mine.left(), mine.right()), mine.bottom()); break;
    case Left: start = MoPoint(mine.left(), middle(mine.top(), mine.bottom())); break;
    default: start = MoPoint(mine.right(), middle(mine.top(), mine.bottom())); break;
    }
    std::unique_ptr<MoAccessibleInterface> best;
    int bestDistance = 100000;
    const int count = parent->childCount();
    for (int i = 1; i <= count; ++i) {
        MoAccessibleInterface *found = nullptr;
        parent->navigate(Child, i, &found);
        std::unique_ptr<MoAccessibleInterface> candidate(found);
        if (!candidate || candidate->object() == object() || (candidate->state(0) & Invisible))
            continue;
        const MoRect r = candidate->rect(0);
        const MoPoint c = r.center();
        MoPoint end;
        bool beside = false;
        switch (relation) {
        case Up: end = MoPoint(middle(r.left(), r.right()), r.bottom()); beside = c.y() < centre.y(); break;
        case Down: end = MoPoint(middle(r.left(), r.right()), r.top()); beside = c.y() > centre.y(); break;
        case Left: end = MoPoint(r.right(), middle(r.top(), r.bottom())); beside = c.x() < centre.x(); break;
        default: end = MoPoint(r.left(), middle(r.top(), r.bottom())); beside = c.x() > centre.x(); break;
        }
        if (!beside)
            continue;
        const double dx = end.x() - start.x();
        const double dy = end.y() - start.y();
        const int distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = std::move(candidate);
        }
    }
    *target = best.release();
    return *target ? 0 : -1;
}

int MoAccessibleWidget::navigateCovering(int relation, int entry, MoAccessibleInterface **target)
{
    if (entry < 1)
        return -1;
    MoAccessibleInterface *parent = nullptr;
    navigate(Ancestor, 1, &parent);
    const std::unique_ptr<MoAccessibleInterface> parentOwner(parent);
    const int index = parent ? parent->indexOfChild(this) : 0;
    if (index < 1)
        return -1;
    const MoRect mine = rect(0);
    const int step = relation == Covers ? 1 : -1;
    int seen = 0;
    for (int i = index + step; i >= 1 && i <= parent->childCount(); i += step) {
        MoAccessibleInterface *found = nullptr;
        parent->navigate(Child, i, &found);
        std::unique_ptr<MoAccessibleInterface> sibling(found);
        if (!sibling || (sibling->state(0) & Invisible) || !sibling->rect(0).intersects(mine))
            continue;
        if (++seen == entry) {
            *target = sibling.release();
            return 0;
        }
    }
    return -1;
}

int MoAccessibleWidget::navigateLabel(int entry, MoAccessibleInterface **target)
{
    if (entry < 1)
        return -1;
    MoAccessibleInterface *parent = nullptr;
    navigate(Ancestor, 1, &parent);
    std::unique_ptr<MoAccessibleInterface> parentOwner(parent);
    if (!parent)
        return -1;
    int seen = 0;
    const int count = parent->childCount();
    for (int i = 1; i <= count; ++i) {
        MoAccessibleInterface *found = nullptr;
        parent->navigate(Child, i, &found);
        std::unique_ptr<MoAccessibleInterface> sibling(found);
        if (!sibling || sibling->object() == object() || !(sibling->relationTo(0, this, 0) & Label))
            continue;
        if (++seen == entry) {
            *target = sibling.release();
            return 0;
        }
    }
    if ((parent->relationTo(0, this, 0) & Label) && ++seen == entry) {
        *target = parentOwner.release();
        return 0;
    }
    return -1;
}

MoString MoAccessibleWidget::text(Text kind, int child) const
{
    const MoGraphicsItem *self = item();
    switch (kind) {
    case Name: {
        const MoString own = self ? self->accessibleName() : MoString();
        if (!own.isEmpty())
            return own;
        if (!m_name.isEmpty())
            return m_name;
        const MoFrameWindow *window = child == 0 ? moCast<MoFrameWindow>(self) : nullptr;
        if (window && !window->windowTitle().isEmpty())
            return window->windowTitle();
        return MoString(L"NoNameWidget");
    }
    case Description:
        if (!self)
            return MoString();
        return !self->accessibleDescription().isEmpty() ? self->accessibleDescription() : self->toolTip();
    case Value:
        return !m_value.isEmpty() ? m_value : valueText();
    case Help:
        return self ? self->whatsThis() : MoString();
    default:
        return MoString();
    }
}

MoString MoAccessibleWidget::valueText() const
{
    const MoGraphicsItem *self = item();
    if (const auto *text = moCast<MoGraphicsSimpleTextItem>(self))
        return text->text();
    if (const auto *box = moCast<MoCheckBox>(self))
        return checkBoxValue(box, box->isChecked());
    if (const auto *button = moCast<MoPushButton>(self))
        return labelOf(button);
    if (const auto *edit = moCast<MoSimpleEdit>(self))
        return edit->text();
    if (const auto *bar = moCast<MoProgressBar>(self))
        return progressDigits(bar->value());
    return MoString(L"");
}

MoString MoAccessibleWidget::checkBoxValue(const MoPushButton *box, bool checked)
{
    MoString value(checked ? L"$Checked" : L"Unchecked");
    return value.append(labelOf(box));
}

MoRectF MoAccessibleWidget::visibleSceneRect() const
{
    const MoGraphicsItem *self = item();
    const MoRectF bounds = self->boundingRect();
    MoRectF area(self->mapToScene(MoPointF(0, 0)), bounds.size());
    self->forEachAncestor([&area](const MoGraphicsItem *ancestor) {
        if (ancestor->testFlag(MoGraphicsItem::ItemClipsChildrenToShape))
            area &= ancestor->mapRectToScene(ancestor->clipRect());
        return true;
    });
    return area;
}

MoRect MoAccessibleWidget::rect(int) const
{
    const MoGraphicsItem *self = item();
    if (!self || !isShown())
        return MoRect();
    const MoGraphicsView *view = firstView(self);
    const HWND hwnd = nativeWindowOf(view);
    // A view whose window is gone (or not made yet) shows nothing on the screen.
    if (view && !hwnd)
        return MoRect();
    const MoRectF area = visibleSceneRect();
    if (area.isEmpty())
        return MoRect();
    const MoPoint origin = sceneToScreen(view, area.topLeft());
    MoRect screen(origin.x(), origin.y(), static_cast<int>(area.width()), static_cast<int>(area.height()));
    if (hwnd) {
        RECT client;
        ::GetClientRect(hwnd, &client);
        POINT corner = {0, 0};
        ::ClientToScreen(hwnd, &corner);
        screen &= MoRect(corner.x, corner.y, client.right - client.left, client.bottom - client.top);
    }
    return screen.isEmpty() ? MoRect() : screen;
}

int MoAccessibleWidget::role(int child) const
{
    if (child != 0) {
        const MoVector<MoGraphicsItem *> list = children();
        if (child < 1 || child > list.size())
            return 0;
        const std::unique_ptr<MoAccessibleInterface> childInterface(queryAccessible(list.at(child - 1)));
        return childInterface ? childInterface->role(0) : 0;
    }
    const MoGraphicsItem *self = item();
    if (moCast<MoPushButton>(self))
        return PushButtonRole;
    if (moCast<MoLabel>(self))
        return StaticTextRole;
    if (moCast<MoSimpleEdit>(self))
        return EditableTextRole;
    if (moCast<MoProgressBar>(self))
        return ProgressBarRole;
    if (moCast<MoScrollBar>(self))
        return ScrollBarRole;
    if (moCast<MoTitleBar>(self))
        return TitleBarRole;
    if (moCast<MoImageWidget>(self))
        return CanvasRole;
    return m_role;
}

bool MoAccessibleWidget::isShown() const
{
    const MoGraphicsItem *self = item();
    if (!self || !self->isVisibleTo(nullptr))
        return false;
    const MoGraphicsView *view = firstView(self);
    const HWND hwnd = nativeWindowOf(view);
    // A view keeps its window object once the native window is gone (a close request
    // nobody answered destroys it): nothing of it is on the screen any more.
    if (!hwnd)
        return !view || !view->window();
    return ::IsWindowVisible(hwnd);
}

bool MoAccessibleWidget::isCovered() const
{
    MoGraphicsItem *self = item();
    auto *scene = self ? dynamic_cast<MoGraphicsScene *>(self->scene()) : nullptr;
    if (!scene || moCast<MoFrameWindow>(self))
        return false;
    const MoRectF area = self->mapRectToScene(self->boundingRect());
    for (MoGraphicsItem *hit : scene->itemsAt(area.center(), MoGraphicsSceneIndex::IntersectsItemShape,
                                              MoGraphicsSceneIndex::TopmostFirst, MoTransform())) {
        if (hit == self || self->isAncestorOf(hit))
            return false;
        if (hit->testFlag(MoGraphicsItem::ItemStopsMouseSearch) && !hit->isAncestorOf(self) &&
            hit->mapRectToScene(hit->boundingRect()).contains(area))
            return true;
    }
    return false;
}

int MoAccessibleWidget::state(int child) const
{
    const MoGraphicsItem *self = item();
    if (child != 0 || !self)
        return 0;
    int flags = 0;
    if (!isShown())
        flags |= Invisible;
    else if (nativeWindowOf(firstView(self)) && self->boundingRect().isValid() && rect(0).isNull())
        flags |= Offscreen; // scrolled or clipped away
    if (self->hasFocus())
        flags |= Focused;
    if (self->focusPolicy() != MoGraphicsItem::NoFocus)
        flags |= Focusable;
    if (!self->isEnabled() || isCovered())
        flags |= Unavailable;
    if (const auto *box = moCast<MoCheckBox>(self)) {
        if (box->isChecked())
            flags |= Checked;
    }
    if (const auto *window = moCast<MoFrameWindow>(self)) {
        if (window->testFlag(MoGraphicsItem::ItemAcceptsDrags))
            flags |= Moveable;
        if (window->testAttribute(MoFrameWindow::Resizable))
            flags |= Sizeable;
    }
    return flags;
}

void MoAccessibleWidget::setValue(const MoString &text)
{
    m_value = text;
    auto *edit = moCast<MoSimpleEdit>(item());
    if (!edit)
        return;
    edit->setText(text);
    MoTextEditEvent event;
    edit->sendEvent(&event);
}

MoString MoAccessibleWidget::actionText(Action action, Text kind, int child) const
{
    return MoAccessibleObject::actionText(action == DefaultAction ? SetFocus : action, kind, child);
}

bool MoAccessibleWidget::hasDefaultAction() const
{
    const MoGraphicsItem *self = item();
    return self && (moCast<MoCheckBox>(self) || self->focusPolicy() != MoGraphicsItem::NoFocus);
}

bool MoAccessibleWidget::hasNameOrAction() const
{
    const MoGraphicsItem *self = item();
    if (!self)
        return false;
    if (!self->accessibleName().isEmpty() || !m_name.isEmpty() || hasDefaultAction())
        return true;
    const auto *window = moCast<MoFrameWindow>(self);
    return window && !window->windowTitle().isEmpty();
}

bool MoAccessibleWidget::doAction(Action action, int child, const MoList<MoVariant> &)
{
    if (action != DefaultAction && action != SetFocus)
        return false;
    MoGraphicsItem *self = item();
    // Out of the user's reach, out of the reader's: a hidden (or answered) message box's
    // button must not answer twice, nor a button behind a shown one answer at all.
    if (child != 0 || !self || !self->isEnabled() || !isShown() || isCovered())
        return false;
    if (auto *window = moCast<MoFrameWindow>(self)) {
        if (HWND hwnd = window->winId())
            ::SetActiveWindow(hwnd);
    } else if (self->focusPolicy() != MoGraphicsItem::NoFocus) {
        // A focus listener may delete the item.
        self->setFocus();
        self = item();
        if (!self)
            return false;
    }
    if (action == SetFocus)
        return true;
    return press(self);
}

bool MoAccessibleWidget::press(MoGraphicsItem *self)
{
    if (auto *box = moCast<MoCheckBox>(self)) {
        box->setChecked(!box->isChecked());
        return true;
    }
    MoGraphicsView *view = firstView(self);
    if (self->focusPolicy() == MoGraphicsItem::NoFocus || !view)
        return false;
    // The click may delete the item, its window and this interface's object with it.
    MoMouseClickedEvent click(self);
    view->sendEventTo(self, &click);
    return true;
}
