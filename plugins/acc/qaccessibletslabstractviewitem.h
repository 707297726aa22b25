#ifndef QACCESSIBLETSLABSTRACTVIEWITEM_H
#define QACCESSIBLETSLABSTRACTVIEWITEM_H

#include "qaccessiblegraphicswidget.h"

class QStandardItem;

// A row item of the framework's lists and trees.
class QAccessibleTslAbstractViewItem : public QAccessibleGraphicsWidget
{
public:
    // Model data roles of the framework's rows.
    enum ModelRole {
        CheckRole = Qt::UserRole + 1,
        DisplayTextRole = Qt::UserRole + 2,
        UnreadCountRole = Qt::UserRole + 13
    };

    explicit QAccessibleTslAbstractViewItem(QObject *object);
    QString valueText(int child) const override;
    int navigateAncestor(int level, QAccessibleInterface **target) const override;

    // "$Checked|" or "$Unchecked|" from the check role, then the display text.
    static QString informItemValue(const QStandardItem *item);
};

#endif // QACCESSIBLETSLABSTRACTVIEWITEM_H
