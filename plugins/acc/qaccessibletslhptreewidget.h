#ifndef QACCESSIBLETSLHPTREEWIDGET_H
#define QACCESSIBLETSLHPTREEWIDGET_H

#include "qaccessiblegraphicswidget.h"

// A tree drawn from a row model; child i >= 1 is row i - 1.
class QAccessibleTslHPTreeWidget : public QAccessibleGraphicsWidget
{
public:
    explicit QAccessibleTslHPTreeWidget(QObject *object);
    using QAccessibleGenericObject::rect;
    using QAccessibleGenericObject::role;
    using QAccessibleGenericObject::state;
    int childCount() const override;
    QRect rect(int child) const override;
    QAccessible::Role role(int child) const override;
    quint32 state(int child) const override;
    QString nameText(int child) const override;
    QString valueText(int child) const override;
    int navigateChild(int index, QAccessibleInterface **target) const override;
    void setValueText(int child, const QString &text) override;
    bool doDefaultAction(int child, const QVariantList &params) override;
};

#endif // QACCESSIBLETSLHPTREEWIDGET_H
