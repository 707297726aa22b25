#ifndef QACCESSIBLEELEMENT_H
#define QACCESSIBLEELEMENT_H

#include <QAccessibleInterface>

class QAccessibleGenericObject;

// A child that is no QObject (a row, a menu action): Qt 5 wants an interface for it, so it
// forwards every query to its owner with its child index. The owner creates and deletes it.
class QAccessibleElement : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    QAccessibleElement(QAccessibleGenericObject *owner, int index);

    QAccessibleGenericObject *owner() const;
    int index() const;

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QVector<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match
                                                                            = QAccessible::AllRelations) const override;
    QAccessibleInterface *focusChild() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QAccessibleGenericObject *m_owner;
    int m_index;
};

#endif // QACCESSIBLEELEMENT_H
