#ifndef QACCESSIBLETSLTREEITEMCONTAINER_H
#define QACCESSIBLETSLTREEITEMCONTAINER_H

#include "qaccessiblegraphicswidget.h"

// A tree kept as row items; child i >= 1 is row i - 1.
class QAccessibleTslTreeItemContainer : public QAccessibleGraphicsWidget
{
public:
    explicit QAccessibleTslTreeItemContainer(QObject *object);
    using QAccessibleGenericObject::rect;
    using QAccessibleGenericObject::role;
    using QAccessibleGenericObject::state;
    int childCount() const override;
    QRect rect(int child) const override;
    QAccessible::Role role(int child) const override;
    quint32 state(int child) const override;
    QObject *objectAt(int child) const override;
    QString nameText(int child) const override;
    QString valueText(int child) const override;
    int navigateChild(int index, QAccessibleInterface **target) const override;
    void setValueText(int child, const QString &text) override;
    bool doDefaultAction(int child, const QVariantList &params) override;

    // Clicks every folder row whose state differs through the container's own row slot.
    void setFoldersExpanded(bool expanded);
};

#endif // QACCESSIBLETSLTREEITEMCONTAINER_H
