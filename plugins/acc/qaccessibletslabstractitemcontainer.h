#ifndef QACCESSIBLETSLABSTRACTITEMCONTAINER_H
#define QACCESSIBLETSLABSTRACTITEMCONTAINER_H

#include "qaccessiblegraphicswidget.h"

// The framework's item container: its view items are the children 1..n.
class QAccessibleTslAbstractItemContainer : public QAccessibleGraphicsWidget
{
public:
    explicit QAccessibleTslAbstractItemContainer(QObject *object);
    int childCount() const override;
    QObject *objectAt(int child) const override;
    QString nameText(int child) const override;
    QString valueText(int child) const override;
    int navigateChild(int index, QAccessibleInterface **target) const override;
    // Among the view items, whatever other children the container has.
    int childIndexOf(const QAccessibleInterface *other) const override;
};

#endif // QACCESSIBLETSLABSTRACTITEMCONTAINER_H
