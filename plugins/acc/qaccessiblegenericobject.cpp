#include "qaccessiblegenericobject.h"

#include "objectutils.h"
#include "qaccessibleelement.h"

#include <QCoreApplication>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QVariant>
#include <QtMath>

namespace {

QRect rectOf(const QAccessibleInterface *iface)
{
    if (const QAccessibleGenericObject *g = QAccessibleGenericObject::fromInterface(iface))
        return g->rect(0);
    return iface ? iface->rect() : QRect();
}

quint32 stateOf(const QAccessibleInterface *iface)
{
    if (const QAccessibleGenericObject *g = QAccessibleGenericObject::fromInterface(iface))
        return g->state(0);
    return iface && iface->state().invisible ? quint32(Qt4Acc::Invisible) : quint32(Qt4Acc::Normal);
}

int relationOf(const QAccessibleInterface *iface, const QAccessibleInterface *other)
{
    const QAccessibleGenericObject *g = QAccessibleGenericObject::fromInterface(iface);
    return g ? g->relationTo(0, other, 0) : Qt4Acc::Unrelated;
}

// 1-based position of child under parent, -1 when it is none of its children.
int positionUnder(const QAccessibleInterface *parent, const QAccessibleInterface *child)
{
    if (const QAccessibleGenericObject *g = QAccessibleGenericObject::fromInterface(parent))
        return g->childIndexOf(child);
    const int i = parent ? parent->indexOfChild(child) : -1;
    return i < 0 ? -1 : i + 1;
}

struct RoleRow
{
    const char *names[2];
    QAccessible::Role role;
};

const RoleRow roleTable[] = {
    {{"TslTreeWidget", nullptr}, QAccessible::Pane},
    {{"TslTreeView", nullptr}, QAccessible::EditableText},
    {{"TslAbstractItemContainer", nullptr}, QAccessible::Tree},
    {{"TslAbstractViewItem", nullptr}, QAccessible::PushButton},
    {{"TslAnimationWidget", nullptr}, QAccessible::Animation},
    {{"TslApplication", nullptr}, QAccessible::Application},
    {{"TslButtonGroup", nullptr}, QAccessible::Grouping},
    {{"TslCheckBox", nullptr}, QAccessible::CheckBox},
    {{"TslComboBox", nullptr}, QAccessible::ComboBox},
    {{"TslDialog", nullptr}, QAccessible::Dialog},
    {{"TslEditLabel", nullptr}, QAccessible::EditableText},
    {{"TslFrameItem", nullptr}, QAccessible::UserRole},
    {{"TslFrameWindow", nullptr}, QAccessible::Window},
    {{"TslHotkeyWidget", nullptr}, QAccessible::HotkeyField},
    {{"TslImageWidget", nullptr}, QAccessible::PushButton},
    {{"TslLabelWidget", "TslLineEdit"}, QAccessible::EditableText},
    {{"TslListWidget", nullptr}, QAccessible::List},
    {{"TslMenu", nullptr}, QAccessible::PopupMenu},
    {{"TslNativeLineEdit", nullptr}, QAccessible::EditableText},
    {{"TslProgressBar", nullptr}, QAccessible::ProgressBar},
    {{"TslPushButton", "TslRadioButton"}, QAccessible::PushButton},
    {{"TslScrollArea", "TslScrollBar"}, QAccessible::ScrollBar},
    {{"TslSliderWidget", nullptr}, QAccessible::Slider},
    {{"TslSpliterWidget", nullptr}, QAccessible::Splitter},
    {{"TslStackedWidget", nullptr}, QAccessible::Pane},
    {{"TslTab", nullptr}, QAccessible::PageTabList},
    {{"TslTextEdit", nullptr}, QAccessible::EditableText},
    {{"TslTitlebar", nullptr}, QAccessible::TitleBar},
    {{"TslToolBar", nullptr}, QAccessible::ToolBar},
    {{"TslTrayIcon", nullptr}, QAccessible::UserRole},
    {{"TslView", nullptr}, QAccessible::Pane},
    {{"TslHtmlLabelWidget", nullptr}, QAccessible::StaticText},
    {{"TslWebImageWidget", nullptr}, QAccessible::PushButton},
    {{"QGraphicsScene", nullptr}, QAccessible::Pane},
    {{"TabItem", nullptr}, QAccessible::PushButton},
    {{"KeloToolWidget", nullptr}, QAccessible::PushButton},
    {{"QPushButton", nullptr}, QAccessible::PushButton},
};

} // namespace

QAccessible::State Qt4Acc::toQt5State(quint32 s)
{
    QAccessible::State st;
    st.disabled = (s & Unavailable) != 0;
    st.selected = (s & Selected) != 0;
    st.focused = (s & Focused) != 0;
    st.pressed = (s & Pressed) != 0;
    st.checked = (s & Checked) != 0;
    st.checkStateMixed = (s & Mixed) != 0;
    st.readOnly = (s & ReadOnly) != 0;
    st.hotTracked = (s & HotTracked) != 0;
    st.defaultButton = (s & DefaultButton) != 0;
    st.expanded = (s & Expanded) != 0;
    st.collapsed = (s & Collapsed) != 0;
    st.busy = (s & Busy) != 0;
    st.marqueed = (s & Marqueed) != 0;
    st.animated = (s & Animated) != 0;
    st.invisible = (s & Invisible) != 0;
    st.offscreen = (s & Offscreen) != 0;
    st.sizeable = (s & Sizeable) != 0;
    st.movable = (s & Movable) != 0;
    st.selfVoicing = (s & SelfVoicing) != 0;
    st.focusable = (s & Focusable) != 0;
    st.selectable = (s & Selectable) != 0;
    st.linked = (s & Linked) != 0;
    st.traversed = (s & Traversed) != 0;
    st.multiSelectable = (s & MultiSelectable) != 0;
    st.extSelectable = (s & ExtSelectable) != 0;
    // Qt 5 reports its password flag to MSAA as STATE_SYSTEM_PROTECTED, Qt 4's Protected.
    st.passwordEdit = (s & Protected) != 0;
    return st;
}

QAccessibleGenericObject::QAccessibleGenericObject(QObject *object)
    : QAccessibleObject(object)
{
}

QAccessibleGenericObject::~QAccessibleGenericObject()
{
    for (QAccessible::Id id : qAsConst(m_elements))
        QAccessible::deleteAccessibleInterface(id);
}

void QAccessibleGenericObject::releaseLater()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    m_alive = std::make_shared<bool>(true);
    const std::weak_ptr<bool> alive = m_alive;
    QMetaObject::invokeMethod(
        app,
        [this, alive] {
            if (!alive.expired())
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(this));
        },
        Qt::QueuedConnection);
}

QAccessibleGenericObject *QAccessibleGenericObject::fromInterface(const QAccessibleInterface *iface)
{
    return dynamic_cast<QAccessibleGenericObject *>(const_cast<QAccessibleInterface *>(iface));
}

QAccessibleInterface *QAccessibleGenericObject::interfaceFor(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// ---- Qt 5 interface ------------------------------------------------------------------------

QWindow *QAccessibleGenericObject::window() const
{
    // Qt 5 bridges map coordinates through the native window that shows the object.
    QObject *o = object();
    if (o && o->isWidgetType())
        return static_cast<QWidget *>(o)->window()->windowHandle();
    if (auto *item = qobject_cast<QGraphicsObject *>(o)) {
        QGraphicsScene *scene = item->scene();
        if (!scene || scene->views().isEmpty())
            return nullptr;
        return scene->views().first()->window()->windowHandle();
    }
    const QAccessibleInterface *p = parent();
    return p ? p->window() : nullptr;
}

QAccessibleInterface *QAccessibleGenericObject::parent() const
{
    // Qt 4 navigation makes the application its own ancestor; Qt 5 clients stop at a null parent.
    if (!object() || object() == QCoreApplication::instance())
        return nullptr;
    QAccessibleInterface *target = nullptr;
    navigate(Qt4Acc::Ancestor, 1, &target);
    return target;
}

QAccessibleInterface *QAccessibleGenericObject::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    QAccessibleInterface *target = nullptr;
    const int result = navigate(Qt4Acc::Child, index + 1, &target);
    if (target)
        return target;
    return result > 0 ? element(result) : nullptr;
}

int QAccessibleGenericObject::childCount() const
{
    QObject *o = objectAt(0);
    return o ? o->children().size() : 0;
}

int QAccessibleGenericObject::indexOfChild(const QAccessibleInterface *child) const
{
    if (const QAccessibleElement *e = dynamic_cast<const QAccessibleElement *>(child))
        return e->owner() == this ? e->index() - 1 : -1;
    const int position = childIndexOf(child);
    return position > 0 ? position - 1 : -1;
}

QAccessibleInterface *QAccessibleGenericObject::childAt(int x, int y) const
{
    const int index = childIndexAt(x, y);
    return index > 0 ? child(index - 1) : nullptr;
}

QAccessibleInterface *QAccessibleGenericObject::focusChild() const
{
    QAccessibleInterface *target = nullptr;
    navigate(Qt4Acc::FocusChild, 1, &target);
    return target;
}

QVector<QPair<QAccessibleInterface *, QAccessible::Relation>>
QAccessibleGenericObject::relations(QAccessible::Relation match) const
{
    // Qt 4 reports how this object relates to another; Qt 5 lists how others relate to it.
    static const struct
    {
        int qt4;
        QAccessible::Relation qt5;
    } map[] = {
        {Qt4Acc::Labelled, QAccessible::Label},
        {Qt4Acc::Label, QAccessible::Labelled},
        {Qt4Acc::Controlled, QAccessible::Controller},
        {Qt4Acc::Controller, QAccessible::Controlled},
    };
    QVector<QPair<QAccessibleInterface *, QAccessible::Relation>> result;
    const QAccessibleInterface *p = parent();
    for (int i = 0; p && i < p->childCount(); ++i) {
        QAccessibleInterface *sibling = p->child(i);
        if (!sibling || sibling == this)
            continue;
        const int r = relationTo(0, sibling, 0);
        for (const auto &m : map) {
            if ((r & m.qt4) && (match & m.qt5))
                result.append(qMakePair(sibling, m.qt5));
        }
    }
    return result;
}

QString QAccessibleGenericObject::text(QAccessible::Text t) const { return text(t, 0); }
void QAccessibleGenericObject::setText(QAccessible::Text t, const QString &text) { setText(t, 0, text); }
QRect QAccessibleGenericObject::rect() const { return rect(0); }
QAccessible::Role QAccessibleGenericObject::role() const { return role(0); }
QAccessible::State QAccessibleGenericObject::state() const { return Qt4Acc::toQt5State(state(0)); }

void *QAccessibleGenericObject::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return QAccessibleObject::interface_cast(type);
}

QStringList QAccessibleGenericObject::actionNames() const { return {pressAction(), setFocusAction()}; }

void QAccessibleGenericObject::doAction(const QString &actionName) { doNamedAction(actionName, 0); }

void QAccessibleGenericObject::doNamedAction(const QString &actionName, int child)
{
    if (actionName == pressAction())
        doAction(Qt4Acc::DefaultAction, child, QVariantList());
    else if (actionName == setFocusAction())
        doAction(Qt4Acc::SetFocus, child, QVariantList());
}

QStringList QAccessibleGenericObject::keyBindingsForAction(const QString &) const { return {}; }

QAccessibleInterface *QAccessibleGenericObject::element(int index) const
{
    // Qt's cache may have freed an element on its own (at its teardown) and given its id to
    // another interface; then it is made anew.
    auto *known = dynamic_cast<QAccessibleElement *>(QAccessible::accessibleInterface(m_elements.value(index)));
    if (known && known->owner() == this && known->index() == index)
        return known;
    auto *e = new QAccessibleElement(const_cast<QAccessibleGenericObject *>(this), index);
    m_elements.insert(index, QAccessible::registerAccessibleInterface(e));
    return e;
}

// ---- Qt 4 operations -----------------------------------------------------------------------

int QAccessibleGenericObject::childIndexOf(const QAccessibleInterface *other) const
{
    QObject *o = objectAt(0);
    QObject *otherObject = other ? other->object() : nullptr;
    if (!o || !otherObject)
        return -1;
    const int i = o->children().indexOf(otherObject);
    return i < 0 ? -1 : i + 1;
}

int QAccessibleGenericObject::relationTo(int child, const QAccessibleInterface *other, int otherChild) const
{
    if (m_relationGuard)
        return Qt4Acc::Unrelated;
    QObject *o = other ? other->object() : nullptr;
    QObject *self = object();
    if (!o || !self)
        return Qt4Acc::Unrelated;

    int result = Qt4Acc::Unrelated;
    if (const QAccessibleGenericObject *g = fromInterface(other)) {
        m_relationGuard = true;
        const int inverse = g->relationTo(otherChild, this, child);
        m_relationGuard = false;
        if (inverse & Qt4Acc::Label)
            result = Qt4Acc::Labelled;
    }

    if (o == self) {
        if (child == 0 && otherChild == 0)
            return result | Qt4Acc::Self;
        if (child == 0)
            return result | Qt4Acc::Ancestor;
        if (otherChild == 0)
            return result | Qt4Acc::Child;
    }

    QObject *p = self->parent();
    if (o == p)
        return result | Qt4Acc::Child;

    if (o->parent() == p) {
        result |= Qt4Acc::Sibling;
        QAccessibleInterface *sibling = interfaceFor(o);
        if (!sibling)
            return result;
        const QRect mine = rect(0);
        const QRect theirs = rectOf(sibling);
        if (mine.intersects(theirs)) {
            QAccessibleInterface *parentIface = nullptr;
            if (const QAccessibleGenericObject *gs = fromInterface(sibling))
                gs->navigate(Qt4Acc::Ancestor, 1, &parentIface);
            else
                parentIface = sibling->parent();
            if (parentIface && !(state(0) & Qt4Acc::Invisible) && !(stateOf(sibling) & Qt4Acc::Invisible)) {
                const int wi = positionUnder(parentIface, this);
                const int si = positionUnder(parentIface, sibling);
                result |= wi > si ? Qt4Acc::Covers : Qt4Acc::Covered;
            }
        } else {
            const QPoint a = mine.center();
            const QPoint b = theirs.center();
            if (a.x() < b.x())
                result |= Qt4Acc::Left;
            else if (a.x() > b.x())
                result |= Qt4Acc::Right;
            if (a.y() < b.y())
                result |= Qt4Acc::Up;
            else if (a.y() > b.y())
                result |= Qt4Acc::Down;
        }
        return result;
    }

    if (isAncestorOrSelf(o, self))
        result |= Qt4Acc::Descendent;
    else if (isAncestorOrSelf(self, o))
        result |= Qt4Acc::Ancestor;
    return result;
}

int QAccessibleGenericObject::withFocusChild(int relation, const QObject *focus,
                                             const QAccessibleInterface *other) const
{
    QObject *o = other ? other->object() : nullptr;
    if (o && focus && focus == object() && isAncestorOrSelf(o, focus))
        relation |= Qt4Acc::FocusChild;
    return relation;
}

int QAccessibleGenericObject::childIndexAt(int x, int y) const
{
    const QPoint point(x, y);
    if (!rect(0).contains(point))
        return -1;
    QObject *o = objectAt(0);
    const int count = o ? o->children().size() : 0;
    for (int i = 1; i <= count; ++i) {
        if (rect(i).contains(point))
            return i;
    }
    return 0;
}

int QAccessibleGenericObject::navigate(int relation, int index, QAccessibleInterface **target) const
{
    if (!target)
        return -1;
    *target = nullptr;
    switch (relation) {
    case Qt4Acc::Self: return navigateSelf(index, target);
    case Qt4Acc::Ancestor: return navigateAncestor(index, target);
    case Qt4Acc::Child: return navigateChild(index, target);
    case Qt4Acc::Sibling: return navigateSibling(index, target);
    case Qt4Acc::FocusChild: return navigateFocusChild(index, target);
    case Qt4Acc::Controller: return navigateController(index, target);
    case Qt4Acc::Up:
    case Qt4Acc::Down:
    case Qt4Acc::Left:
    case Qt4Acc::Right: return navigateGeometric(relation, target);
    case Qt4Acc::Covers:
    case Qt4Acc::Covered: return navigateOverlap(relation, index, target);
    case Qt4Acc::Label: return navigateLabel(index, target);
    default: return -1;
    }
}

int QAccessibleGenericObject::navigateGeometric(int relation, QAccessibleInterface **target) const
{
    const QAccessibleGenericObject *p = fromInterface(interfaceFor(parentObject()));
    if (!p)
        return -1;
    const QRect mine = rect(0);
    const QPoint centre = mine.center();
    QPoint start;
    switch (relation) {
    case Qt4Acc::Up: start = QPoint(mine.left() + mine.width() / 2, mine.top()); break;
    case Qt4Acc::Down: start = QPoint(mine.left() + mine.width() / 2, mine.bottom()); break;
    case Qt4Acc::Left: start = QPoint(mine.left(), mine.top() + mine.height() / 2); break;
    default: start = QPoint(mine.right(), mine.top() + mine.height() / 2); break;
    }
    int best = 100000;
    for (int i = 1; i <= p->childCount(); ++i) {
        QAccessibleInterface *sibling = nullptr;
        p->navigate(Qt4Acc::Child, i, &sibling);
        if (!sibling || (relationTo(0, sibling, 0) & Qt4Acc::Self) || (stateOf(sibling) & Qt4Acc::Invisible))
            continue;
        const QRect r = rectOf(sibling);
        const QPoint d = r.center() - centre;
        QPoint end;
        bool inDirection = false;
        switch (relation) {
        case Qt4Acc::Up:
            end = QPoint(r.left() + r.width() / 2, r.bottom());
            inDirection = d.y() < 0;
            break;
        case Qt4Acc::Down:
            end = QPoint(r.left() + r.width() / 2, r.top());
            inDirection = d.y() > 0;
            break;
        case Qt4Acc::Left:
            end = QPoint(r.right(), r.top() + r.height() / 2);
            inDirection = d.x() < 0;
            break;
        default:
            end = QPoint(r.left(), r.top() + r.height() / 2);
            inDirection = d.x() > 0;
            break;
        }
        if (!inDirection)
            continue;
        const QPoint v = end - start;
        const int distance = int(qSqrt(qreal(v.x()) * v.x() + qreal(v.y()) * v.y()));
        if (distance < best) {
            best = distance;
            *target = sibling;
        }
    }
    return *target ? 0 : -1;
}

int QAccessibleGenericObject::navigateOverlap(int relation, int index, QAccessibleInterface **target) const
{
    const QAccessibleGenericObject *p = fromInterface(interfaceFor(parentObject()));
    if (index <= 0 || !p)
        return -1;
    const int me = p->childIndexOf(this);
    const int first = relation == Qt4Acc::Covers ? me + 1 : 1;
    const int last = relation == Qt4Acc::Covers ? p->childCount() : me - 1;
    const QRect mine = rect(0);
    for (int i = first; i <= last; ++i) {
        QAccessibleInterface *sibling = nullptr;
        p->navigate(Qt4Acc::Child, i, &sibling);
        if (!sibling || (stateOf(sibling) & Qt4Acc::Invisible))
            continue;
        if (mine.intersects(rectOf(sibling)) && --index == 0) {
            *target = sibling;
            return 0;
        }
    }
    return -1;
}

int QAccessibleGenericObject::navigateLabel(int index, QAccessibleInterface **target) const
{
    QAccessibleInterface *parentIface = interfaceFor(parentObject());
    const QAccessibleGenericObject *p = fromInterface(parentIface);
    if (index <= 0 || !p)
        return -1;
    for (int i = 1; i <= p->childCount(); ++i) {
        QAccessibleInterface *sibling = nullptr;
        p->navigate(Qt4Acc::Child, i, &sibling);
        if (sibling && (relationOf(sibling, this) & Qt4Acc::Label) && --index == 0) {
            *target = sibling;
            return 0;
        }
    }
    if ((p->relationTo(0, this, 0) & Qt4Acc::Label) && --index == 0) {
        *target = parentIface;
        return 0;
    }
    return -1;
}

QString QAccessibleGenericObject::text(QAccessible::Text t, int child) const
{
    if (child < 0)
        return QString();
    switch (t) {
    case QAccessible::Name: return nameText(child);
    case QAccessible::Description: return descriptionText(child);
    case QAccessible::Value: return valueText(child);
    case QAccessible::Help: return helpText(child);
    default: return QString();
    }
}

void QAccessibleGenericObject::setText(QAccessible::Text t, int child, const QString &text)
{
    if (child < 0)
        return;
    if (t == QAccessible::Name)
        setNameText(child, text);
    else if (t == QAccessible::Value)
        setValueText(child, text);
}

QRect QAccessibleGenericObject::rect(int) const
{
    QObject *o = object();
    if (!inheritsClass(o, "KeloToolWidget"))
        return QRect();
    QAccessibleInterface *ancestor = nullptr;
    navigateAncestor(1, &ancestor);
    if (!ancestor)
        return QRect();
    return o->property("geometry").toRect().translated(rectOf(ancestor).topLeft());
}

QAccessible::Role QAccessibleGenericObject::role(int child) const
{
    QObject *o = objectAt(0);
    if (child != 0) {
        const QObjectList children = o ? o->children() : QObjectList();
        QObject *c = child >= 1 && child <= children.size() ? children.at(child - 1) : objectAt(child);
        QAccessibleInterface *iface = interfaceFor(c);
        if (const QAccessibleGenericObject *g = fromInterface(iface))
            return g->role(0);
        return iface ? iface->role() : QAccessible::UserRole;
    }
    for (const RoleRow &row : roleTable) {
        for (const char *name : row.names) {
            if (name && inheritsClass(o, name))
                return row.role;
        }
    }
    return QAccessible::UserRole;
}

quint32 QAccessibleGenericObject::state(int) const { return Qt4Acc::Normal; }

bool QAccessibleGenericObject::doAction(int action, int child, const QVariantList &params)
{
    if (action == Qt4Acc::DefaultAction)
        return doDefaultAction(child, params);
    if (action == Qt4Acc::SetFocus)
        return doSetFocusAction(child, params);
    return false;
}

// ---- Own operations ------------------------------------------------------------------------

QObject *QAccessibleGenericObject::objectAt(int) const { return object(); }

QString QAccessibleGenericObject::nameText(int child) const
{
    QObject *o = objectAt(child);
    return o ? o->objectName() : QString();
}

QString QAccessibleGenericObject::descriptionText(int child) const
{
    QObject *o = objectAt(child);
    return o ? QString::fromLatin1(o->metaObject()->className()) : QString();
}

QString QAccessibleGenericObject::helpText(int child) const { return descriptionText(child); }

QString QAccessibleGenericObject::valueText(int) const
{
    QObject *o = object();
    if (inheritsClass(o, "KeloCanvas"))
        return o->property("elementsStringData").toString();
    if (inheritsClass(o, "KeloPageItem"))
        return QStringLiteral("$BackImage:") + o->property("backgroundImageInfo").toString();
    return QString();
}

int QAccessibleGenericObject::navigateSelf(int, QAccessibleInterface **target) const
{
    *target = interfaceFor(objectAt(0));
    return 0;
}

int QAccessibleGenericObject::navigateChild(int index, QAccessibleInterface **target) const
{
    QObject *o = objectAt(0);
    const QObjectList children = o ? o->children() : QObjectList();
    if (children.size() >= childCount()) {
        *target = index >= 1 && index <= children.size() ? interfaceFor(children.at(index - 1)) : nullptr;
        return 0;
    }
    return index >= 1 && index <= childCount() ? index : -1;
}

int QAccessibleGenericObject::navigateAncestor(int level, QAccessibleInterface **target) const
{
    if (level < 1)
        return -1;
    QObject *o = objectAt(0);
    for (int step = 1; step <= level && o; ++step) {
        QObject *p = o->parent();
        if (!p && step == level)
            p = QCoreApplication::instance();
        o = p;
    }
    *target = interfaceFor(o);
    return 0;
}

int QAccessibleGenericObject::navigateSibling(int index, QAccessibleInterface **target) const
{
    const QAccessibleGenericObject *p = fromInterface(interfaceFor(parentObject()));
    if (!p)
        return -1;
    p->navigate(Qt4Acc::Child, index, target);
    return *target ? 0 : -1;
}

int QAccessibleGenericObject::navigateFocusChild(int, QAccessibleInterface **) const { return -1; }
int QAccessibleGenericObject::navigateController(int, QAccessibleInterface **) const { return -1; }
void QAccessibleGenericObject::setNameText(int, const QString &) { }
void QAccessibleGenericObject::setValueText(int, const QString &) { }
bool QAccessibleGenericObject::doDefaultAction(int, const QVariantList &) { return true; }
bool QAccessibleGenericObject::doSetFocusAction(int, const QVariantList &) { return true; }

void QAccessibleGenericObject::setLogicalParent(QObject *parent) { m_logicalParent = parent; }
QObject *QAccessibleGenericObject::logicalParent() const { return m_logicalParent; }

QObject *QAccessibleGenericObject::parentObject() const
{
    QObject *o = object();
    QObject *p = o ? o->parent() : nullptr;
    return p ? p : QCoreApplication::instance();
}
