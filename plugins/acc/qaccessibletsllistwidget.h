#ifndef QACCESSIBLETSLLISTWIDGET_H
#define QACCESSIBLETSLLISTWIDGET_H

#include "qaccessiblegraphicswidget.h"

// A list widget; child i >= 1 is the view item of row i - 1.
class QAccessibleTslListWidget : public QAccessibleGraphicsWidget
{
public:
    explicit QAccessibleTslListWidget(QObject *object);
    using QAccessibleGenericObject::rect;
    using QAccessibleGenericObject::role;
    int childCount() const override;
    QRect rect(int child) const override;
    QAccessible::Role role(int child) const override;
    QObject *objectAt(int child) const override;
    QString nameText(int child) const override;
    QString valueText(int child) const override;
    int navigateChild(int index, QAccessibleInterface **target) const override;
};

#endif // QACCESSIBLETSLLISTWIDGET_H
