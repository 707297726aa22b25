#include "qaccessibleelement.h"

#include "qaccessiblegenericobject.h"

QAccessibleElement::QAccessibleElement(QAccessibleGenericObject *owner, int index)
    : m_owner(owner)
    , m_index(index)
{
}

QAccessibleGenericObject *QAccessibleElement::owner() const { return m_owner; }
int QAccessibleElement::index() const { return m_index; }

bool QAccessibleElement::isValid() const { return m_owner->isValid() && m_index <= m_owner->childCount(); }

QObject *QAccessibleElement::object() const { return nullptr; }
QWindow *QAccessibleElement::window() const { return m_owner->window(); }

QVector<QPair<QAccessibleInterface *, QAccessible::Relation>> QAccessibleElement::relations(QAccessible::Relation) const
{
    return {};
}

QAccessibleInterface *QAccessibleElement::focusChild() const { return nullptr; }
QAccessibleInterface *QAccessibleElement::childAt(int, int) const { return nullptr; }
QAccessibleInterface *QAccessibleElement::parent() const { return m_owner; }
QAccessibleInterface *QAccessibleElement::child(int) const { return nullptr; }
int QAccessibleElement::childCount() const { return 0; }
int QAccessibleElement::indexOfChild(const QAccessibleInterface *) const { return -1; }

QString QAccessibleElement::text(QAccessible::Text t) const { return m_owner->text(t, m_index); }

void QAccessibleElement::setText(QAccessible::Text t, const QString &text) { m_owner->setText(t, m_index, text); }

QRect QAccessibleElement::rect() const { return m_owner->rect(m_index); }
QAccessible::Role QAccessibleElement::role() const { return m_owner->role(m_index); }
QAccessible::State QAccessibleElement::state() const { return Qt4Acc::toQt5State(m_owner->state(m_index)); }

void *QAccessibleElement::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList QAccessibleElement::actionNames() const { return m_owner->actionNames(); }

void QAccessibleElement::doAction(const QString &actionName) { m_owner->doNamedAction(actionName, m_index); }

QStringList QAccessibleElement::keyBindingsForAction(const QString &) const { return {}; }
