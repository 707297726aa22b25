#ifndef QACCESSIBLEGENERICOBJECT_H
#define QACCESSIBLEGENERICOBJECT_H

#include <QAccessibleObject>
#include <QHash>
#include <QPointer>
#include <QVariantList>

#include <memory>

// The protocol's clients read Qt 4's relation, state and action numbers; the interfaces keep
// them and translate to Qt 5's types only at the Qt 5 boundary.
namespace Qt4Acc {
enum Relation : int {
    Unrelated = 0,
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
enum StateFlag : quint32 {
    Normal = 0,
    Unavailable = 0x1,
    Selected = 0x2,
    Focused = 0x4,
    Pressed = 0x8,
    Checked = 0x10,
    Mixed = 0x20,
    ReadOnly = 0x40,
    HotTracked = 0x80,
    DefaultButton = 0x100,
    Expanded = 0x200,
    Collapsed = 0x400,
    Busy = 0x800,
    Marqueed = 0x2000,
    Animated = 0x4000,
    Invisible = 0x8000,
    Offscreen = 0x10000,
    Sizeable = 0x20000,
    Movable = 0x40000,
    SelfVoicing = 0x80000,
    Focusable = 0x100000,
    Selectable = 0x200000,
    Linked = 0x400000,
    Traversed = 0x800000,
    MultiSelectable = 0x1000000,
    ExtSelectable = 0x2000000,
    Protected = 0x20000000
};
enum Action : int { DefaultAction = 0, SetFocus = -2 };

QAccessible::State toQt5State(quint32 state);
} // namespace Qt4Acc

class QAccessibleElement;

// Root of the plug-in's interfaces. The behaviour lives in Qt 4's child-indexed operations
// (child 0 is the object, a positive index a child in the subclass's numbering); the Qt 5
// interface is answered from them, with children that are no QObject exposed as elements.
class QAccessibleGenericObject : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    explicit QAccessibleGenericObject(QObject *object);
    ~QAccessibleGenericObject() override;

    // For an interface around no object (made for a widget in its destructor): Qt's cache cannot
    // tie it to an object, so it is handed back once the current event has been handled.
    void releaseLater();

    // Qt 5 interface.
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QVector<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match
                                                                            = QAccessible::AllRelations) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // Qt 4 operations.
    // 1-based position of other among the children child() hands out; -1 when it is none.
    virtual int childIndexOf(const QAccessibleInterface *other) const;
    virtual int relationTo(int child, const QAccessibleInterface *other, int otherChild) const;
    int childIndexAt(int x, int y) const;
    int navigate(int relation, int index, QAccessibleInterface **target) const;
    QString text(QAccessible::Text t, int child) const;
    void setText(QAccessible::Text t, int child, const QString &text);
    virtual QRect rect(int child) const;
    virtual QAccessible::Role role(int child) const;
    virtual quint32 state(int child) const;
    bool doAction(int action, int child, const QVariantList &params);
    // Qt 5's named actions on a child: press is the default action.
    void doNamedAction(const QString &actionName, int child);

    // The plug-in's own operations.
    virtual QObject *objectAt(int child) const;
    virtual QString nameText(int child) const;
    virtual QString descriptionText(int child) const;
    virtual QString helpText(int child) const;
    virtual QString valueText(int child) const;
    virtual int navigateSelf(int index, QAccessibleInterface **target) const;
    virtual int navigateChild(int index, QAccessibleInterface **target) const;
    virtual int navigateAncestor(int level, QAccessibleInterface **target) const;
    virtual int navigateSibling(int index, QAccessibleInterface **target) const;
    virtual int navigateFocusChild(int index, QAccessibleInterface **target) const;
    virtual int navigateController(int index, QAccessibleInterface **target) const;
    virtual void setNameText(int child, const QString &text);
    virtual void setValueText(int child, const QString &text);
    virtual bool doDefaultAction(int child, const QVariantList &params);
    virtual bool doSetFocusAction(int child, const QVariantList &params);

    // The container this object was reached through as a row. Qt 5 keeps one interface per
    // object for good, so it is set by the container alone and not handed on along navigation
    // paths, where it would stick to unrelated interfaces.
    void setLogicalParent(QObject *parent);
    QObject *logicalParent() const;
    QObject *parentObject() const;

    // The plug-in's interface behind a Qt interface, or null.
    static QAccessibleGenericObject *fromInterface(const QAccessibleInterface *iface);
    static QAccessibleInterface *interfaceFor(QObject *object);

protected:
    // relation plus FocusChild when focus is the wrapped object itself and other's object is it
    // or one of its ancestors.
    int withFocusChild(int relation, const QObject *focus, const QAccessibleInterface *other) const;

private:
    int navigateGeometric(int relation, QAccessibleInterface **target) const;
    int navigateOverlap(int relation, int index, QAccessibleInterface **target) const;
    int navigateLabel(int index, QAccessibleInterface **target) const;
    QAccessibleInterface *element(int index) const;

    QPointer<QObject> m_logicalParent;
    mutable bool m_relationGuard = false;
    mutable QHash<int, QAccessible::Id> m_elements;
    std::shared_ptr<bool> m_alive;
};

#endif // QACCESSIBLEGENERICOBJECT_H
